-- Stand-in for the central protest database: the fee items of each protest act, by act code.
-- Create the database with DEFAULT CHARACTER SET ISO8859_1.

CREATE TABLE TABCUS (
    COD    INTEGER NOT NULL,
    TAB    VARCHAR(10) NOT NULL,
    ITEM   VARCHAR(10) NOT NULL,
    SUB    VARCHAR(10) NOT NULL,
    DESCR  VARCHAR(100),
    VALOR  NUMERIC(18,2),
    QTD    INTEGER,
    TOTAL  NUMERIC(18,2),
    CONSTRAINT PK_TABCUS PRIMARY KEY (COD, TAB, ITEM, SUB)
);
