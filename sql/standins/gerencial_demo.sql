-- Demo rows of the management stand-in, run after gerencial_schema.sql.

UPDATE PARAMETROS SET ALIQUOTA_ISS = 5, SONDRELIA = 'S';

INSERT INTO SERVENTIA (CODIGO, DESCRICAO, RESPONSAVEL, ENDERECO, BAIRRO, CIDADE, UF, CEP)
VALUES (123, 'CARTÓRIO DO 1º OFÍCIO DE SÃO JORGE DA SERRA', 'HELENA MARQUES DE ALBUQUERQUE',
        'RUA DOUTOR PAULO DE FRONTIN, 218', 'CENTRO', 'SÃO JORGE DA SERRA', 'RJ', '27600-000');

-- SENHA holds the plain demo password here; the demo builder rewrites every SENHA into the
-- shifted form with the installation's offset right after running this file.
INSERT INTO USUARIOS (ID_USUARIO, LOGIN, SENHA, SONDRELIA) VALUES (1, 'ANA', 'ana2026', 'S');
INSERT INTO USUARIOS (ID_USUARIO, LOGIN, SENHA, SONDRELIA) VALUES (2, 'BRUNO', 'bruno2026', 'S');
INSERT INTO USUARIOS (ID_USUARIO, LOGIN, SENHA, SONDRELIA) VALUES (3, 'CARLOS', 'carlos2026', 'N');
