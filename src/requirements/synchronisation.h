#pragma once
// Bringing the local copy of an order's requirements and their messages up to date with the
// central, which holds the master copy: new ones are inserted, known ones overwritten, nothing
// is deleted.

#include "central/iservice.h"
#include "central/security.h"
#include "db/firebird.h"

#include <QString>

namespace requirements {

// One run over many orders (the consultation's synchronisation) prepares its statements once.
// Everything is written inside the caller's transaction, which it neither commits nor rolls
// back; the first failure (the central's, an unreadable date, time or amount, the database's)
// reaches the caller as db::Error with nothing caught here.
class SincronizacaoExigencias {
public:
    // `servico` is the office's code at the central.
    SincronizacaoExigencias(db::Transaction& local, central::IService& service,
                            const central::CentralAccount& account, QString servico);

    void SincronizarExigencias(const QString& pIdCerp);

private:
    void gravarMensagens(const central::Exigencia& exigencia, const QString& pIdCerp);

    central::IService& service_;
    const central::CentralAccount& account_;
    QString servico_;
    db::Statement sExigencias_;
    db::Statement incluirExigencia_;
    db::Statement alterarExigencia_;
    db::Statement alterarExigenciaSemValor_;
    db::Statement eMensagens_;
    db::Statement incluirMensagem_;
    db::Statement alterarMensagem_;
};

// The same for one order.
void SincronizarExigencias(db::Transaction& local, central::IService& service,
                           const central::CentralAccount& account, const QString& servico,
                           const QString& pIdCerp);

} // namespace requirements
