#include "registers/protest_ids.h"

#include "db/error.h"

#include <QDeadlineTimer>
#include <QThread>

#include <optional>

namespace registers {

namespace {

// How long a counter row held by another station is waited for, and the pause between tries.
constexpr int kWaitMs = 5000;
constexpr unsigned long kPauseMs = 5;

// Firebird reports a row changed by a transaction still open elsewhere (lock conflict, update
// conflict, deadlock) as a serialization failure.
bool lockConflict(const db::Error& error) {
    return error.sqlState() == QStringLiteral("40001");
}

std::optional<int> take(db::Connection& protesto, const QString& pCampo) {
    db::Transaction transaction(protesto);
    db::Statement statement(
        transaction,
        QStringLiteral(
            "UPDATE IDS SET VALOR = VALOR + 1 WHERE CAMPO = :CAMPO RETURNING OLD.VALOR"));
    statement.bind(QStringLiteral("CAMPO"), pCampo);
    statement.execute();
    const bool found = statement.affectedRows() > 0;
    const int valor = found && statement.next() ? statement.value(0).toInt() : 0;
    statement.close();
    transaction.commit();
    if (!found)
        return std::nullopt;
    return valor;
}

} // namespace

int IdAtualProtesto(db::Connection& protesto, const QString& pCampo) {
    const QDeadlineTimer deadline(kWaitMs);
    for (;;) {
        try {
            if (const auto valor = take(protesto, pCampo))
                return *valor;
            throw db::Error(
                QStringLiteral("O CONTADOR \"%1\" NÃO EXISTE NA TABELA IDS DO SISTEMA DE PROTESTO!")
                    .arg(pCampo));
        } catch (const db::Error& e) {
            if (!lockConflict(e) || deadline.hasExpired())
                throw;
        }
        QThread::msleep(kPauseMs);
    }
}

} // namespace registers
