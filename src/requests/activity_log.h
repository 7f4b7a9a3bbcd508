#pragma once
// The activity log (LOG): one row per logged action, each written and committed on its own.

#include "db/firebird.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace requests {

// Inserts one LOG row, its ID_LOG the next value of generator ID_LOG, in a transaction of its
// own, committed. Errors reach the caller.
void GerarLog(db::Connection& local, const QString& Tela, const QDate& Data, const QTime& Hora,
              const QString& Descricao, const QString& Usuario, const QString& Maquina);

} // namespace requests
