-- Stand-in for the protest registry's database (PROTESTO): certificate requests, their fee
-- lines, the system's own counters, the yearly holidays and its parameters. Create the database
-- with DEFAULT CHARACTER SET ISO8859_1.

CREATE TABLE CERTIDOES (
    ID_CERTIDAO          INTEGER NOT NULL,
    ID_ATO               INTEGER,
    DT_PEDIDO            DATE,
    DT_ENTREGA           DATE,
    TIPO_CERTIDAO        CHAR(1),
    ANOS                 INTEGER,
    CONVENIO             CHAR(1),
    CODIGO               INTEGER,
    REQUERIDO            VARCHAR(100),
    TIPO_REQUERIDO       CHAR(1),
    CPF_CNPJ_REQUERIDO   VARCHAR(15),
    REQUERENTE           VARCHAR(100),
    CPF_CNPJ_REQUERENTE  VARCHAR(14),
    COBRANCA             CHAR(2),
    EMOLUMENTOS          DOUBLE PRECISION,
    FETJ                 DOUBLE PRECISION,
    FUNDPERJ             DOUBLE PRECISION,
    FUNPERJ              DOUBLE PRECISION,
    FUNARPEN             DOUBLE PRECISION,
    PMCMV                DOUBLE PRECISION,
    FUNPGALERJ           DOUBLE PRECISION,
    FUNPGT               DOUBLE PRECISION,
    FUNDAC_PGUERJ        DOUBLE PRECISION,
    ISS                  DOUBLE PRECISION,
    MUTUA                DOUBLE PRECISION,
    ACOTERJ              DOUBLE PRECISION,
    DISTRIBUICAO         DOUBLE PRECISION,
    APONTAMENTO          DOUBLE PRECISION,
    CAPA                 DOUBLE PRECISION,
    VALOR_SELO           DOUBLE PRECISION,
    TOTAL                DOUBLE PRECISION,
    OBSERVACAO           BLOB SUB_TYPE TEXT,
    ID_PEDIDO            INTEGER,
    ID_CERP              VARCHAR(50),
    ELETRONICA           CHAR(1),
    CONSTRAINT PK_CERTIDOES PRIMARY KEY (ID_CERTIDAO)
);

CREATE INDEX IX_CERTIDOES_ID_PEDIDO ON CERTIDOES (ID_PEDIDO);

CREATE TABLE CUSTAS (
    ID_CUSTA   INTEGER NOT NULL,
    ID_ATO     INTEGER,
    TABELA     VARCHAR(10),
    ITEM       VARCHAR(10),
    SUBITEM    VARCHAR(10),
    VALOR      DOUBLE PRECISION,
    QTD        INTEGER,
    TOTAL      DOUBLE PRECISION,
    DESCRICAO  VARCHAR(100),
    CONSTRAINT PK_CUSTAS PRIMARY KEY (ID_CUSTA)
);

CREATE INDEX IX_CUSTAS_ID_ATO ON CUSTAS (ID_ATO);

-- The protest system numbers its rows from this table instead of generators: VALOR is the next
-- identifier to hand out for the kind named in CAMPO.
CREATE TABLE IDS (
    CAMPO  VARCHAR(20) NOT NULL,
    VALOR  INTEGER NOT NULL,
    CONSTRAINT PK_IDS PRIMARY KEY (CAMPO)
);

-- Yearly holidays by day and month.
CREATE TABLE FERIADOS (
    ID_FERIADO  INTEGER NOT NULL,
    DIA         INTEGER NOT NULL,
    MES         INTEGER NOT NULL,
    DESCRICAO   VARCHAR(50),
    ATIVO       CHAR(1) DEFAULT 'S',
    CONSTRAINT PK_FERIADOS PRIMARY KEY (ID_FERIADO)
);

CREATE INDEX IX_FERIADOS_DIA_MES ON FERIADOS (DIA, MES);

CREATE TABLE PARAMETROS (
    ID_PARAMETRO  INTEGER NOT NULL,
    DESCRICAO     VARCHAR(100),
    VALOR         VARCHAR(255),
    CONSTRAINT PK_PARAMETROS PRIMARY KEY (ID_PARAMETRO)
);

-- What a fresh installation of the protest system holds: its two counters, the certificate term
-- in business days, and the location of the central protest database (set by the installer).
INSERT INTO IDS (CAMPO, VALOR) VALUES ('ID_ATO', 1);
INSERT INTO IDS (CAMPO, VALOR) VALUES ('ID_CUSTA', 1);
INSERT INTO PARAMETROS (ID_PARAMETRO, DESCRICAO, VALOR)
VALUES (12, 'PRAZO PARA ENTREGA DA CERTIDÃO (DIAS ÚTEIS)', '5');
INSERT INTO PARAMETROS (ID_PARAMETRO, DESCRICAO, VALOR)
VALUES (114, 'BANCO DE DADOS DA CENTRAL DE PROTESTO', '');
