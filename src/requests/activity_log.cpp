/*
 * Appends a row to LOG in two steps: an id is drawn first, then the insert runs in its own
 * transaction.
 */
#include "requests/activity_log.h"

#include "db/schema_toolkit.h"

namespace requests {

using namespace Qt::StringLiterals;

void GerarLog(db::Connection& local, const QString& Tela, const QDate& Data, const QTime& Hora,
              const QString& Descricao, const QString& Usuario, const QString& Maquina) {
    // Firebird generators do not roll back, so an insert that fails after this leaves a gap in
    // ID_LOG. The numbers are unique but not necessarily consecutive.
    const int id = db::TGeral::ProximoId(u"ID_LOG"_s, local);
    db::Transaction write(local);
    db::Statement(write, u"INSERT INTO LOG (ID_LOG, TELA, DATA, HORA, DESCRICAO, USUARIO, MAQUINA) "
                         u"VALUES (:ID_LOG, :TELA, :DATA, :HORA, :DESCRICAO, :USUARIO, :MAQUINA)"_s)
        .bindAll({{u"ID_LOG"_s, id},
                  {u"TELA"_s, Tela},
                  {u"DATA"_s, Data},
                  {u"HORA"_s, Hora},
                  {u"DESCRICAO"_s, Descricao},
                  {u"USUARIO"_s, Usuario},
                  {u"MAQUINA"_s, Maquina}})
        .execute();
    write.commit();
}

} // namespace requests
