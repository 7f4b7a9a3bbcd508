-- Demo fee items of the protest certificate, act 4022: the certificate itself, the search in
-- the books, and the electronic processing. Lines of tables 1 and 16 carry no PMCMV.

INSERT INTO TABCUS (COD, TAB, ITEM, SUB, DESCR, VALOR, QTD, TOTAL)
VALUES (4022, '4', '13', '*', 'CERTIDÃO EXTRAÍDA DE LIVROS DE PROTESTO', 28.86, 1, 28.86);
INSERT INTO TABCUS (COD, TAB, ITEM, SUB, DESCR, VALOR, QTD, TOTAL)
VALUES (4022, '16', '2', '*', 'BUSCA EM LIVROS E ARQUIVOS, POR PERÍODO DE 5 ANOS', 4.13, 1, 4.13);
INSERT INTO TABCUS (COD, TAB, ITEM, SUB, DESCR, VALOR, QTD, TOTAL)
VALUES (4022, '1', '4', '*', 'PROCESSAMENTO ELETRÔNICO DE DADOS', 6.78, 1, 6.78);
