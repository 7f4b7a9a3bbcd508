// The toolkit's reading operations: statements, generators, single values, versions, columns.

#include "db/schema_lookup.h"
#include "db/schema_toolkit.h"
#include "db/schema_toolkit_support.h"
#include "db/sql_names.h"

#include "platform/dialogs.h"

namespace db::TGeral {

using db::checkedIdentifier;
using namespace db::toolkit;

namespace {

// NUMERIC values come back exact; the numeric kinds read them through double like other numbers.
QVariant numericView(const QVariant& value) {
    // A QVariant has no built-in conversion from this type to int or double, so it is converted
    // here; values of other types pass through unchanged.
    if (value.metaType() == QMetaType::fromType<db::Decimal>())
        return value.value<db::Decimal>().toDouble();
    return value;
}

QVariant asKind(QChar kind, const QVariant& value) {
    switch (kind.toUpper().unicode()) {
    case u'I':
        // A null is answered before any conversion. Both arms are int, so the caller gets a
        // QVariant holding an int in either case.
        return value.isNull() ? 0 : numericView(value).toInt();
    case u'A': // the program's text is Unicode throughout, so "ANSI" text reads like any other
    case u'S':
        if (value.isNull())
            return QString();
        // The text comes from the exact decimal, without the detour through double that the
        // numeric kinds take.
        if (value.metaType() == QMetaType::fromType<db::Decimal>())
            return value.value<db::Decimal>().toString();
        return value.toString();
    case u'F':
        return value.isNull() ? 0.0 : numericView(value).toDouble();
    default:
        return {};
    }
}

} // namespace

void ExecutarSQL(const QString& sql, db::Connection& conexao) {
    conexao.execute(sql);
}

namespace {

// RDB$DATABASE has exactly one row, so GEN_ID is evaluated once and the generator moves by 1. The
// generator's name cannot be a parameter there, hence the check.
QString nextIdSql(const QString& generator) {
    return QStringLiteral("SELECT GEN_ID(") + checkedIdentifier(generator) +
           QStringLiteral(",1) AS ID_ATUAL FROM RDB$DATABASE");
}

} // namespace

int ProximoId(const QString& generator, db::Connection& conexao) {
    const auto value = firstValue(conexao, nextIdSql(generator));
    return static_cast<int>(value.value_or(QVariant()).toLongLong());
}

// The same generator gives the same SQL text, and PreparedStatements keeps its statements by that
// text: the second draw of a run reuses the statement prepared for the first.
int ProximoId(const QString& generator, db::PreparedStatements& transacao) {
    const auto value = db::scalar(transacao, nextIdSql(generator));
    return static_cast<int>(value.value_or(QVariant()).toLongLong());
}

// campoResultado is needed when campo is an expression: with campo "MAX(ID) AS ULTIMO" the value
// must be read from "ULTIMO".
QVariant LerValor(const QString& tabela, const QString& campo, QChar tipo, db::Connection& conexao,
                  const QString& filtro, const QString& prefixo, const QString& campoResultado) {
    QString sql = QStringLiteral("SELECT ") + prefixo + campo + QStringLiteral(" FROM ") +
                  checkedIdentifier(tabela) + u' ';
    if (!filtro.isEmpty())
        sql += QStringLiteral(" WHERE ") + filtro;

    // Stays invalid when no row comes; asKind sees an invalid QVariant as null and gives the
    // kind's 0 or empty text.
    QVariant value;
    db::Transaction transaction(conexao);
    {
        // The inner block ends the statement before its transaction is committed.
        db::Statement statement(transaction, sql);
        statement.execute();
        if (statement.next())
            value = statement.value(campoResultado.isEmpty() ? campo : campoResultado);
    }
    transaction.commit();
    return asKind(tipo, value);
}

int VersaoFirebird(db::Connection& conexao) {
    try {
        return conexao.engineMajorVersion();
    } catch (const db::Error& e) {
        throw failure(QStringLiteral("Não foi possível retornar a versão do Firebird!\r\rErro: ") +
                          e.text(),
                      e);
    }
}

QString DominioDoCampo(const QString& tabela, const QString& campo, db::Connection& conexao) {
    const auto domain =
        firstValue(conexao,
                   QStringLiteral("SELECT RDB$FIELD_SOURCE FROM RDB$RELATION_FIELDS "
                                  "WHERE RDB$FIELD_NAME=:CAMPO AND RDB$RELATION_NAME=:TABELA"),
                   {{QStringLiteral("CAMPO"), campo}, {QStringLiteral("TABELA"), tabela}});
    // Firebird pads system names with blanks, which would spoil a comparison with the plain domain
    // name.
    return domain ? domain->toString().trimmed() : QString();
}

bool CampoExisteDAC(const QString& campo, const QString& tabela, db::Connection& conexao) {
    try {
        return columnExists(conexao, campo, tabela);
    } catch (const db::Error& e) {
        throw methodFailure(QStringLiteral("Não foi possível verificar se o campo existe: "), campo,
                            QStringLiteral("CampoExisteDAC"), e);
    }
}

// CriarGenerator calls generatorExists directly instead, so a failed check ends its work there and
// is not taken for an absent generator.
bool GeneratorExiste(const QString& generator, db::Connection& conexao) {
    try {
        return generatorExists(conexao, generator);
    } catch (const db::Error& e) {
        platform::TGeral::Aviso(QStringLiteral("Erro na Verificação da Existência do Generator: ") +
                                generator + QStringLiteral("\r\rMensagem: ") + e.text());
        return false;
    }
}

} // namespace db::TGeral
