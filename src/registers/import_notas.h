#pragma once
// The notary system's import: one order becomes one certificate (CERTIDAO) of the notary
// system and, when it is charged, one fee line (CUSTAS); found again by its ID_PEDIDO so that a
// second import writes nothing. Texts go in as the central sent them.

#include "db/dataset.h"
#include "registers/import_context.h"

#include <QString>

namespace registers {

void ImportarNotas(ImportContext& context, db::Dataset& pDataSet, bool pReenvio);

// The notary act type of a request type, compared exactly (case and accents count): "RE" for a
// certificate of a deed, "RP" for one of a power of attorney (each also with "Visto - " before
// it), "RT" for anything else.
QString TipoAtoNotas(const QString& tipoPedido);

} // namespace registers
