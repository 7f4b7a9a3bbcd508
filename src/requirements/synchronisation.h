#pragma once
// Bringing the local copy of an order's requirements and their messages up to date with the
// central, which holds the master copy: new ones are inserted, known ones overwritten, nothing
// is deleted.

#include "central/iservice.h"
#include "central/security.h"
#include "db/firebird.h"
#include "db/prepared_statements.h"

#include <QHash>
#include <QList>
#include <QString>

namespace requirements {

// One run over many orders (the consultation's synchronisation) prepares its statements once.
// For each order the central is asked first; then what the office already holds of the answer's
// requirements and of their messages is read in one query each, and only then is anything
// written. Everything is written inside the caller's transaction, which it neither commits nor
// rolls back; the first failure (the central's, an unreadable date, time or amount, the
// database's) reaches the caller as db::Error with nothing caught here.
class SincronizacaoExigencias {
public:
    // `officeCode` is the office's code at the central.
    SincronizacaoExigencias(db::Transaction& local, central::IService& service,
                            const central::CentralAccount& account, QString officeCode);

    void SincronizarExigencias(const QString& pIdCerp);

private:
    // The first row of each ID_EXIGENCIA the order's requirements hold.
    QHash<int, QVariant> exigenciasGravadas(const QString& pIdCerp);
    // The first ID_MENSAGEM of each key the requirements' messages hold.
    QHash<QString, QVariant> mensagensGravadas(const QList<int>& idExigencias);

    central::IService& service_;
    const central::CentralAccount& account_;
    QString officeCode_;
    // The lookups and the blocks that write an order's rows, each prepared once.
    db::PreparedStatements statements_;
};

// The same for one order.
void SincronizarExigencias(db::Transaction& local, central::IService& service,
                           const central::CentralAccount& account, const QString& officeCode,
                           const QString& pIdCerp);

} // namespace requirements
