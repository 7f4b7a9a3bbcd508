#pragma once
// The titles-and-documents and legal-entities imports: these registers keep their certificates
// in the management database's CERTIDAO. One order becomes one row there, found again by its
// ID_PEDIDO so that a second import writes nothing. The row always carries the fee row's
// amounts, its ID_ATO is left to the management system, and nothing local is touched (pReenvio
// changes nothing).

#include "db/dataset.h"
#include "registers/import_context.h"

namespace registers {

void ImportarRTD(ImportContext& context, db::Dataset& pDataSet, bool pReenvio);
void ImportarPJ(ImportContext& context, db::Dataset& pDataSet, bool pReenvio);

} // namespace registers
