-- Stand-in for the office's management database ("GERENCIAL"): only the tables and columns that
-- Sondrelia reads or writes, in the management system's own names. Create the database with
-- DEFAULT CHARACTER SET ISO8859_1, then run these statements in order (no SET TERM, no
-- procedural blocks).

-- One row: where the register systems' databases, the transmission module and our certificate
-- files are, and the municipal service-tax rate in percent. The demo builder fills the locations.
CREATE TABLE PARAMETROS (
    PATH_RGI        VARCHAR(255),
    PATH_NOTAS      VARCHAR(255),
    PATH_PROTESTO   VARCHAR(255),
    SERVER_MAS      VARCHAR(100),
    PATH_MAS        VARCHAR(255),
    PATH_SONDRELIA  VARCHAR(255),
    ALIQUOTA_ISS    NUMERIC(5,2),
    SONDRELIA       CHAR(1) DEFAULT 'N'
);

-- The office. CODIGO is its code at the central; the support function may change it.
CREATE TABLE SERVENTIA (
    CODIGO       INTEGER NOT NULL,
    DESCRICAO    VARCHAR(100),
    RESPONSAVEL  VARCHAR(100),
    ENDERECO     VARCHAR(100),
    BAIRRO       VARCHAR(60),
    CIDADE       VARCHAR(100),
    UF           CHAR(2),
    CEP          VARCHAR(9),
    CONSTRAINT PK_SERVENTIA PRIMARY KEY (CODIGO)
);

-- The management system's users. SENHA holds the shifted form, whose bytes may take any value
-- from 0 to 255: ISO8859_1 text keeps every one of them. SONDRELIA "S" lets the user log in here.
CREATE TABLE USUARIOS (
    ID_USUARIO  INTEGER NOT NULL,
    LOGIN       VARCHAR(20) NOT NULL,
    SENHA       VARCHAR(30) CHARACTER SET ISO8859_1,
    SONDRELIA   CHAR(1) DEFAULT 'N',
    CONSTRAINT PK_USUARIOS PRIMARY KEY (ID_USUARIO)
);

-- Certificates of the titles-and-documents and legal-entities registers. ID_ATO is numbered by
-- the management system later, so rows written by Sondrelia leave it empty.
CREATE TABLE CERTIDAO (
    ID_ATO         INTEGER,
    ID_PEDIDO      INTEGER,
    DT_PEDIDO      DATE,
    TP_ATO         CHAR(3),
    EMOLUMENTOS    NUMERIC(18,2),
    FETJ           NUMERIC(18,2),
    FUNDPERJ       NUMERIC(18,2),
    FUNPERJ        NUMERIC(18,2),
    FUNARPEN       NUMERIC(18,2),
    PMCMV          NUMERIC(18,2),
    ISS            NUMERIC(18,2),
    TOTAL          NUMERIC(18,2),
    FUNPGALERJ     NUMERIC(18,2),
    FUNPGT         NUMERIC(18,2),
    FUNDAC_PGUERJ  NUMERIC(18,2),
    VALOR_SELO     DOUBLE PRECISION,
    ID_CERP        VARCHAR(36),
    DATA_ATO       DATE,
    LIVRO          VARCHAR(10),
    FL_INI         VARCHAR(10),
    FL_FIM         VARCHAR(10),
    NUM_ATO        VARCHAR(10),
    NATUREZA       VARCHAR(100),
    REQUERENTE     VARCHAR(100),
    CPF_CGC        VARCHAR(14),
    OBS_ATO        BLOB SUB_TYPE TEXT,
    REGISTRO       INTEGER,
    NEGATIVA       CHAR(1),
    TIPO           CHAR(2)
);

CREATE INDEX IX_CERTIDAO_ID_PEDIDO ON CERTIDAO (ID_PEDIDO);

-- The single parameters row exists from the management system's installation on.
INSERT INTO PARAMETROS (SONDRELIA) VALUES ('N');
