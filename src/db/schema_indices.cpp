// Switching a table's ordinary indices off and on around a key rebuild.

#include "db/schema_toolkit.h"
#include "db/schema_toolkit_support.h"
#include "db/sql_names.h"

#include "platform/error_report.h"

namespace db::TGeral {

namespace {

// Every index of the table except the system-named ones and the keys, told apart by their name
// prefixes.
const QString kSelectedIndices =
    QStringLiteral(" WHERE RDB$INDEX_NAME NOT LIKE 'RDB$%' AND RDB$INDEX_NAME NOT LIKE 'PK%' "
                   "AND RDB$INDEX_NAME NOT LIKE 'FK%' AND RDB$RELATION_NAME = :TABELA");

// Servers before 3 take the flag in the system table; later ones refuse writes there and take
// ALTER INDEX, index by index.
void switchIndices(const QString& tabela, db::Connection& conexao, bool active) {
    const QVariantMap params{{QStringLiteral("TABELA"), tabela}};
    if (VersaoFirebird(conexao) < 3) {
        conexao.execute(QStringLiteral("UPDATE RDB$INDICES SET RDB$INDEX_INACTIVE=") +
                            (active ? u'0' : u'1') + kSelectedIndices,
                        params);
        return;
    }
    const QStringList indices = db::toolkit::textColumn(
        conexao, QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES") + kSelectedIndices,
        params);
    for (const QString& index : indices)
        conexao.execute(QStringLiteral("ALTER INDEX ") + db::sqlIdentifier(index) +
                        (active ? QStringLiteral(" ACTIVE") : QStringLiteral(" INACTIVE")));
}

} // namespace

void DesativarIndices(const QString& tabela, db::Connection& conexao) {
    try {
        switchIndices(tabela, conexao, false);
    } catch (const db::Error& e) {
        platform::avisarErro(QStringLiteral("ERRO AO DESATIVAR ÍNDICES!"), e);
    }
}

void AtivarIndices(const QString& tabela, db::Connection& conexao) {
    try {
        switchIndices(tabela, conexao, true);
    } catch (const db::Error& e) {
        platform::avisarErro(QStringLiteral("ERRO AO ATIVAR ÍNDICES!"), e);
    }
}

} // namespace db::TGeral
