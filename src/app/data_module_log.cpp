/*
 * Writes an activity log line through the data module's local connection, passing every field on
 * unchanged.
 */
#include "app/data_module.h"
#include "requests/activity_log.h"

void Tdm::GerarLog(const QString& Tela, const QDate& Data, const QTime& Hora,
                   const QString& Descricao, const QString& Usuario, const QString& Maquina) {
    requests::GerarLog(FDCertidao_, Tela, Data, Hora, Descricao, Usuario, Maquina);
}
