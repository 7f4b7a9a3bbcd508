-- Stand-in for the real-estate registry's database (RGI), the part both of its layouts share: the
-- acts without their amounts, the fee lines and the two generators. Run rgi_newer_schema.sql or
-- rgi_older_schema.sql after it. Create the database with DEFAULT CHARACTER SET ISO8859_1.

CREATE TABLE ATO (
    ID_ATO             INTEGER NOT NULL,
    DATA_PROTOCOLO     DATE,
    CODIGO_ADICIONAL   INTEGER,
    MATRICULA          INTEGER,
    DESC_NATUREZA      VARCHAR(200),
    OBS                BLOB SUB_TYPE TEXT,
    CONCLUIDO          CHAR(1),
    ENVIADO            CHAR(1),
    LIVRO              INTEGER,
    LETRA_LIVRO        VARCHAR(5),
    NOME_APRESENTANTE  VARCHAR(100),
    ENDERECO_IMOVEL    VARCHAR(100),
    TIPO_COBRANCA      CHAR(2),
    SISTEMA_ENTRADA    CHAR(1),
    STATUS             CHAR(1),
    TIPO_CERTIDAO      INTEGER,
    CAMPO1             VARCHAR(30),
    TEXTO1             VARCHAR(100),
    CAMPO2             VARCHAR(30),
    TEXTO2             VARCHAR(100),
    CAMPO3             VARCHAR(30),
    TEXTO3             VARCHAR(100),
    CIDADE             VARCHAR(100),
    BAIRRO             VARCHAR(100),
    NUMERO             VARCHAR(100),
    ID_PEDIDO          INTEGER,
    ID_CERP            VARCHAR(36),
    CONSTRAINT PK_ATO PRIMARY KEY (ID_ATO)
);

CREATE INDEX IX_ATO_ID_CERP ON ATO (ID_CERP);

CREATE TABLE ATO_CUSTAS (
    ID_CUSTA  INTEGER NOT NULL,
    ID_ATO    INTEGER,
    TABELA    VARCHAR(10),
    ITEM      VARCHAR(10),
    SUBITEM   VARCHAR(10),
    QTD       INTEGER,
    VALOR     DOUBLE PRECISION,
    TEXTO     VARCHAR(100),
    CONSTRAINT PK_ATO_CUSTAS PRIMARY KEY (ID_CUSTA)
);

CREATE INDEX IX_ATO_CUSTAS_ID_ATO ON ATO_CUSTAS (ID_ATO);

-- Read by adding 1 and using the new value.
CREATE GENERATOR ID_ATO;
CREATE GENERATOR ID_CUSTA;
