-- The older RGI layout: eight amounts under their short names, the distribution flag, and no
-- generator VERSAO.

ALTER TABLE ATO
    ADD EMOL        DOUBLE PRECISION,
    ADD FETJ        DOUBLE PRECISION,
    ADD FUND        DOUBLE PRECISION,
    ADD FUNP        DOUBLE PRECISION,
    ADD FUNA        DOUBLE PRECISION,
    ADD PMCMV       DOUBLE PRECISION,
    ADD ISS         DOUBLE PRECISION,
    ADD TOTAL       DOUBLE PRECISION,
    ADD DISTRIBUIR  CHAR(1);
