#pragma once
// Texts that went into a column cut to its width: a run (import or re-send) gathers them and ends
// with one warning naming each (order, field, whole value), each also written to the activity log.

#include "db/firebird.h"

#include <QString>

#include <functional>
#include <vector>

namespace registers {

struct OrderTextCut {
    QString idCerp;
    db::TextCut cut;
};

// Moves the cuts into the run's list, naming the order they belong to.
void juntarCortes(const QString& idCerp, std::vector<db::TextCut>& cortes,
                  std::vector<OrderTextCut>& doRun);

// The one warning and the log lines; nothing when no text was cut. registrarLog may be empty.
void AvisarCortes(const std::vector<OrderTextCut>& cortes,
                  const std::function<void(const QString& descricao)>& registrarLog);

} // namespace registers
