#pragma once
// "Reenviar" of the consultation: the act of every marked order is written again into the
// register system of its kind, the import told that it is a re-send. Nothing is sent to the
// central and PEDIDOS is not changed.

#include "db/dataset.h"
#include "registers/import_context.h"
#include "registers/import_kinds.h"

#include <QString>

#include <functional>

namespace requests {

// The statement that reads a stored order (parameter ID_PEDIDO) with the columns the re-send of
// its kind hands to the import.
QString comandoReenvio(const registers::ImportKind& kind);

// Re-sends every marked row of eConsulta whose kind has an import; rows of any other kind, and
// orders no longer stored, are passed over. Each order is claimed for this workstation (vMaquina)
// while its act is written; an order another workstation holds is left to it with a notice.
// Texts cut to fit a register column end the run with one warning, each also given to
// registrarLog (may be empty). On success every mark is cleared and true returned; on failure
// the error has been shown, the marks stay and false is returned (acts written for earlier rows
// stay in their systems).
bool Reenviar(registers::ImportContext& context, db::Dataset& eConsulta, const QString& vMaquina,
              const std::function<void(const QString&)>& registrarLog = {});

} // namespace requests
