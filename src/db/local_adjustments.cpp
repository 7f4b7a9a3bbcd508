/*
 * Widens columns of PEDIDOS, then creates two tables and a set of indices, all through one
 * function that works on the connection it is given. Two constant lists drive it, one for the
 * columns and one for the indices. The column list is also handed out to callers, so both uses
 * read the same widths.
 */
#include "db/local_adjustments.h"

#include "db/schema_lookup.h"
#include "db/schema_toolkit.h"

namespace db {

using namespace Qt::StringLiterals;

namespace {

// A CNPJ has 14 digits and 4 punctuation marks, as in 00.000.000/0000-00, hence 18.
constexpr ColumnWidth kWidened[] = {
    {"NM_NATUREZA_ATO"_L1, 100},
    {"NU_CPF_CNPJ"_L1, 18},
    {"NU_CPF_CNPJ_BUSCA"_L1, 18},
    {"NU_SELO_ORIGINAL"_L1, 20},
};

struct LookupIndex {
    const char* name;
    const char* table;
    const char* column;
};

// The import finds an order by its CERP and each synchronisation an order's requirements and
// their messages: without these every lookup reads the whole table, a cost that grows with the
// office's history.
constexpr LookupIndex kLookupIndices[] = {
    {"IX_PEDIDOS_ID_CERP", "PEDIDOS", "ID_CERP"},
    {"IX_EXIGENCIAS_ID_CERP", "EXIGENCIAS", "ID_CERP"},
    {"IX_MENSAGENS_ID_EXIGENCIA", "MENSAGENS", "ID_EXIGENCIA"},
};

} // namespace

std::span<const ColumnWidth> widenedOrderColumns() {
    return kWidened;
}

void AjustarBancoLocal(Connection& local) {
    for (const auto& [column, width] : kWidened)
        db::TGeral::AmpliarCampoDAC(QString(column), u"PEDIDOS"_s, width, local);
    db::TGeral::CriarTabela(
        QString::fromLatin1(kClaimTable),
        u"ID_CERP VARCHAR(36) NOT NULL, MAQUINA VARCHAR(%1), "
        "DT_IMPORTACAO DATE, HR_IMPORTACAO TIME, "
        "CONSTRAINT PK_IMPORTACOES PRIMARY KEY (ID_CERP)"_s.arg(kClaimMachineWidth),
        local);
    // This key pairs the order with the attachment, so an order can have rows from several runs;
    // the claim table's key allows one row per order.
    db::TGeral::CriarTabela(
        QString::fromLatin1(kJournalTable),
        u"ID_CERP VARCHAR(36) NOT NULL, ID_CONEXAO BIGINT NOT NULL, "
        "MAQUINA VARCHAR(%1), DT_REGISTRO DATE, HR_REGISTRO TIME, "
        "NU_REQUISICAO VARCHAR(20), ATO_GRATUITO CHAR(1), "
        "CONSTRAINT PK_DIARIO_IMPORTACAO PRIMARY KEY (ID_CERP, ID_CONEXAO)"_s.arg(
            kClaimMachineWidth),
        local);
    for (const auto& [name, table, column] : kLookupIndices) {
        // CREATE INDEX fails on a name already in use, so this check is what lets the function run
        // again.
        if (!toolkit::indexExists(local, QString::fromLatin1(name)))
            local.execute(u"CREATE INDEX %1 ON %2 (%3)"_s.arg(
                QLatin1StringView(name), QLatin1StringView(table), QLatin1StringView(column)));
    }
}

} // namespace db
