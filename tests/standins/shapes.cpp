#include "shapes.h"

namespace standins_test {

namespace {

// Keeps the order of the items, which the comparison depends on. The text is read as Latin-1,
// which is enough for the unaccented names and types used here.
QStringList list(std::initializer_list<const char*> items) {
    QStringList result;
    for (const char* item : items)
        result << QString::fromLatin1(item);
    return result;
}

// The 27 leading columns of ATO that both RGI layouts have in common. A column added here appears
// in both, ahead of the fee columns; one that belongs to a single layout goes into that layout's
// function instead.
QStringList rgiActColumns() {
    return list({"ID_ATO INTEGER",
                 "DATA_PROTOCOLO DATE",
                 "CODIGO_ADICIONAL INTEGER",
                 "MATRICULA INTEGER",
                 "DESC_NATUREZA VARCHAR(200)",
                 "OBS BLOB SUB_TYPE TEXT",
                 "CONCLUIDO CHAR(1)",
                 "ENVIADO CHAR(1)",
                 "LIVRO INTEGER",
                 "LETRA_LIVRO VARCHAR(5)",
                 "NOME_APRESENTANTE VARCHAR(100)",
                 "ENDERECO_IMOVEL VARCHAR(100)",
                 "TIPO_COBRANCA CHAR(2)",
                 "SISTEMA_ENTRADA CHAR(1)",
                 "STATUS CHAR(1)",
                 "TIPO_CERTIDAO INTEGER",
                 "CAMPO1 VARCHAR(30)",
                 "TEXTO1 VARCHAR(100)",
                 "CAMPO2 VARCHAR(30)",
                 "TEXTO2 VARCHAR(100)",
                 "CAMPO3 VARCHAR(30)",
                 "TEXTO3 VARCHAR(100)",
                 "CIDADE VARCHAR(100)",
                 "BAIRRO VARCHAR(100)",
                 "NUMERO VARCHAR(100)",
                 "ID_PEDIDO INTEGER",
                 "ID_CERP VARCHAR(36)"});
}

// The fee lines are the same in both RGI layouts. They differ from the CUSTAS tables further down:
// the quantity is an INTEGER called QTD, the text column is TEXTO, and there is no TOTAL, so the
// lists cannot be exchanged.
TableShape rgiFeeLines() {
    return {"ATO_CUSTAS", list({"ID_CUSTA INTEGER", "ID_ATO INTEGER", "TABELA VARCHAR(10)",
                                "ITEM VARCHAR(10)", "SUBITEM VARCHAR(10)", "QTD INTEGER",
                                "VALOR DOUBLE PRECISION", "TEXTO VARCHAR(100)"})};
}

} // namespace

// Amounts in CERTIDAO are NUMERIC(18,2) except VALOR_SELO, which is DOUBLE PRECISION; the probe
// tells the two apart, so the mixture has to be kept. PARAMETROS is one wide row with a column per
// setting, unlike the table of the same name in the protesto shape. SENHA holds the shifted form
// of a password, which the password test reads back.
DatabaseShape managementShape() {
    // The empty second member is an expectation too: this database must have no user generators,
    // and one that turned up would fail the comparison.
    return {
        {{"CERTIDAO", list({"ID_ATO INTEGER",
                            "ID_PEDIDO INTEGER",
                            "DT_PEDIDO DATE",
                            "TP_ATO CHAR(3)",
                            "EMOLUMENTOS NUMERIC(18,2)",
                            "FETJ NUMERIC(18,2)",
                            "FUNDPERJ NUMERIC(18,2)",
                            "FUNPERJ NUMERIC(18,2)",
                            "FUNARPEN NUMERIC(18,2)",
                            "PMCMV NUMERIC(18,2)",
                            "ISS NUMERIC(18,2)",
                            "TOTAL NUMERIC(18,2)",
                            "FUNPGALERJ NUMERIC(18,2)",
                            "FUNPGT NUMERIC(18,2)",
                            "FUNDAC_PGUERJ NUMERIC(18,2)",
                            "VALOR_SELO DOUBLE PRECISION",
                            "ID_CERP VARCHAR(36)",
                            "DATA_ATO DATE",
                            "LIVRO VARCHAR(10)",
                            "FL_INI VARCHAR(10)",
                            "FL_FIM VARCHAR(10)",
                            "NUM_ATO VARCHAR(10)",
                            "NATUREZA VARCHAR(100)",
                            "REQUERENTE VARCHAR(100)",
                            "CPF_CGC VARCHAR(14)",
                            "OBS_ATO BLOB SUB_TYPE TEXT",
                            "REGISTRO INTEGER",
                            "NEGATIVA CHAR(1)",
                            "TIPO CHAR(2)"})},
         {"PARAMETROS",
          list({"PATH_RGI VARCHAR(255)", "PATH_NOTAS VARCHAR(255)", "PATH_PROTESTO VARCHAR(255)",
                "SERVER_MAS VARCHAR(100)", "PATH_MAS VARCHAR(255)", "PATH_SONDRELIA VARCHAR(255)",
                "ALIQUOTA_ISS NUMERIC(5,2)", "SONDRELIA CHAR(1)"})},
         {"SERVENTIA", list({"CODIGO INTEGER", "DESCRICAO VARCHAR(100)", "RESPONSAVEL VARCHAR(100)",
                             "ENDERECO VARCHAR(100)", "BAIRRO VARCHAR(60)", "CIDADE VARCHAR(100)",
                             "UF CHAR(2)", "CEP VARCHAR(9)"})},
         {"USUARIOS", list({"ID_USUARIO INTEGER", "LOGIN VARCHAR(20)", "SENHA VARCHAR(30)",
                            "SONDRELIA CHAR(1)"})}},
        {}};
}

// Extends the common columns with twelve amounts, giving ATO 39 columns in all. Every amount is
// DOUBLE PRECISION here, where the management database uses NUMERIC(18,2) for most of the same
// names.
DatabaseShape rgiNewerShape() {
    QStringList act = rgiActColumns();
    // Appending a list adds its items one by one at the end, so the amounts are expected directly
    // after ID_CERP. Moving one of them means moving the column in the built table as well.
    act << list(
        {"EMOLUMENTOS DOUBLE PRECISION", "FETJ DOUBLE PRECISION", "FUNDPERJ DOUBLE PRECISION",
         "FUNPERJ DOUBLE PRECISION", "FUNARPEN DOUBLE PRECISION", "PMCMV DOUBLE PRECISION",
         "FUNPGALERJ DOUBLE PRECISION", "FUNPGT DOUBLE PRECISION", "FUNDAC_PGUERJ DOUBLE PRECISION",
         "ISS DOUBLE PRECISION", "VALOR_SELO DOUBLE PRECISION", "TOTAL DOUBLE PRECISION"});
    // ATO comes before ATO_CUSTAS, as the sorted query returns them. VERSAO is a generator that
    // only this layout has.
    return {{{"ATO", act}, rgiFeeLines()}, list({"ID_ATO", "ID_CUSTA", "VERSAO"})};
}

// Adds nine columns to the common 27, for 36 in all. Some amounts have shorter names than in the
// newer layout, such as EMOL and FUND, while FETJ, PMCMV, ISS and TOTAL are named alike in both.
// There is no FUNPGALERJ, FUNPGT, FUNDAC_PGUERJ or VALOR_SELO, and the list ends with DISTRIBUIR,
// so a query written for one layout may not run on the other.
DatabaseShape rgiOlderShape() {
    QStringList act = rgiActColumns();
    act << list({"EMOL DOUBLE PRECISION", "FETJ DOUBLE PRECISION", "FUND DOUBLE PRECISION",
                 "FUNP DOUBLE PRECISION", "FUNA DOUBLE PRECISION", "PMCMV DOUBLE PRECISION",
                 "ISS DOUBLE PRECISION", "TOTAL DOUBLE PRECISION", "DISTRIBUIR CHAR(1)"});
    // Without VERSAO, the generator list also tells this layout from the newer one.
    return {{{"ATO", act}, rgiFeeLines()}, list({"ID_ATO", "ID_CUSTA"})};
}

// CERTIDAO has the same name as the management table but is a separate list. TP_ATO is CHAR(2)
// here and CHAR(3) there, VALOR_SELO stands before FUNPGALERJ, and FUNPGALERJ, FUNPGT and
// FUNDAC_PGUERJ are DOUBLE PRECISION rather than NUMERIC(18,2). In CUSTAS the quantity is text,
// QUANTIDADE VARCHAR(10), where the other fee tables use an INTEGER.
DatabaseShape notasShape() {
    return {{{"CERTIDAO", list({"ID_ATO INTEGER",
                                "ID_PEDIDO INTEGER",
                                "DT_PEDIDO DATE",
                                "TP_ATO CHAR(2)",
                                "EMOLUMENTOS NUMERIC(18,2)",
                                "FETJ NUMERIC(18,2)",
                                "FUNDPERJ NUMERIC(18,2)",
                                "FUNPERJ NUMERIC(18,2)",
                                "FUNARPEN NUMERIC(18,2)",
                                "PMCMV NUMERIC(18,2)",
                                "ISS NUMERIC(18,2)",
                                "TOTAL NUMERIC(18,2)",
                                "VALOR_SELO DOUBLE PRECISION",
                                "FUNPGALERJ DOUBLE PRECISION",
                                "FUNPGT DOUBLE PRECISION",
                                "FUNDAC_PGUERJ DOUBLE PRECISION",
                                "ID_CERP VARCHAR(36)",
                                "LIVRO VARCHAR(10)",
                                "FL_INI VARCHAR(10)",
                                "FL_FIM VARCHAR(10)",
                                "NUM_ATO VARCHAR(10)",
                                "NOME_BUSCA VARCHAR(100)",
                                "REQUERENTE VARCHAR(100)",
                                "PAI VARCHAR(100)",
                                "MAE VARCHAR(100)",
                                "CPF_CGC VARCHAR(14)",
                                "OBS_ATO BLOB SUB_TYPE TEXT",
                                "ELETRONICA CHAR(1)"})},
             {"CUSTAS",
              list({"ID_ATO INTEGER", "ID_CUSTA INTEGER", "TABELA VARCHAR(10)", "ITEM VARCHAR(10)",
                    "SUBITEM VARCHAR(10)", "QUANTIDADE VARCHAR(10)", "VALOR DOUBLE PRECISION",
                    "TOTAL DOUBLE PRECISION", "DESCRICAO VARCHAR(100)"})}},
            list({"ID_ATO", "ID_CUSTA"})};
}

// Numbering is kept in rows of the IDS table, a name in CAMPO and a number in VALOR, so the
// generator list is empty. PARAMETROS holds one setting per row, found by ID_PARAMETRO, and VALOR
// is always text, whether it carries a number or a file location. Two widths are easy to level by
// mistake: ID_CERP is VARCHAR(50) here and 36 elsewhere, and CPF_CNPJ_REQUERIDO is 15 while
// CPF_CNPJ_REQUERENTE is 14.
DatabaseShape protestoShape() {
    return {{{"CERTIDOES", list({"ID_CERTIDAO INTEGER",
                                 "ID_ATO INTEGER",
                                 "DT_PEDIDO DATE",
                                 "DT_ENTREGA DATE",
                                 "TIPO_CERTIDAO CHAR(1)",
                                 "ANOS INTEGER",
                                 "CONVENIO CHAR(1)",
                                 "CODIGO INTEGER",
                                 "REQUERIDO VARCHAR(100)",
                                 "TIPO_REQUERIDO CHAR(1)",
                                 "CPF_CNPJ_REQUERIDO VARCHAR(15)",
                                 "REQUERENTE VARCHAR(100)",
                                 "CPF_CNPJ_REQUERENTE VARCHAR(14)",
                                 "COBRANCA CHAR(2)",
                                 "EMOLUMENTOS DOUBLE PRECISION",
                                 "FETJ DOUBLE PRECISION",
                                 "FUNDPERJ DOUBLE PRECISION",
                                 "FUNPERJ DOUBLE PRECISION",
                                 "FUNARPEN DOUBLE PRECISION",
                                 "PMCMV DOUBLE PRECISION",
                                 "FUNPGALERJ DOUBLE PRECISION",
                                 "FUNPGT DOUBLE PRECISION",
                                 "FUNDAC_PGUERJ DOUBLE PRECISION",
                                 "ISS DOUBLE PRECISION",
                                 "MUTUA DOUBLE PRECISION",
                                 "ACOTERJ DOUBLE PRECISION",
                                 "DISTRIBUICAO DOUBLE PRECISION",
                                 "APONTAMENTO DOUBLE PRECISION",
                                 "CAPA DOUBLE PRECISION",
                                 "VALOR_SELO DOUBLE PRECISION",
                                 "TOTAL DOUBLE PRECISION",
                                 "OBSERVACAO BLOB SUB_TYPE TEXT",
                                 "ID_PEDIDO INTEGER",
                                 "ID_CERP VARCHAR(50)",
                                 "ELETRONICA CHAR(1)"})},
             {"CUSTAS", list({"ID_CUSTA INTEGER", "ID_ATO INTEGER", "TABELA VARCHAR(10)",
                              "ITEM VARCHAR(10)", "SUBITEM VARCHAR(10)", "VALOR DOUBLE PRECISION",
                              "QTD INTEGER", "TOTAL DOUBLE PRECISION", "DESCRICAO VARCHAR(100)"})},
             {"FERIADOS", list({"ID_FERIADO INTEGER", "DIA INTEGER", "MES INTEGER",
                                "DESCRICAO VARCHAR(50)", "ATIVO CHAR(1)"})},
             {"IDS", list({"CAMPO VARCHAR(20)", "VALOR INTEGER"})},
             {"PARAMETROS",
              list({"ID_PARAMETRO INTEGER", "DESCRICAO VARCHAR(100)", "VALOR VARCHAR(255)"})}},
            {}};
}

// A single table of fee items and no generators. VALOR and TOTAL are NUMERIC(18,2), unlike the
// DOUBLE PRECISION of CUSTAS in the protesto shape, so an amount turned into text by SQL keeps two
// decimals, such as 6.78.
DatabaseShape protestoCentralShape() {
    return {{{"TABCUS", list({"COD INTEGER", "TAB VARCHAR(10)", "ITEM VARCHAR(10)",
                              "SUB VARCHAR(10)", "DESCR VARCHAR(100)", "VALOR NUMERIC(18,2)",
                              "QTD INTEGER", "TOTAL NUMERIC(18,2)"})}},
            {}};
}

} // namespace standins_test
