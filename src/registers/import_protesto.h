#pragma once
// The protest registry's import: one order becomes one certificate request (CERTIDOES) of the
// protest system, found again by its ID_PEDIDO so that a second import writes nothing. A charged
// certificate gets the fee items of the certificate act (4022) of the central protest database
// as its fee lines (CUSTAS), and its amounts are calculated from those lines.

#include "db/dataset.h"
#include "registers/import_context.h"

namespace registers {

void ImportarProtesto(ImportContext& context, db::Dataset& pDataSet, bool pReenvio);

} // namespace registers
