#pragma once
// The real-estate registry's import: one order becomes one act (ATO) with one fee line
// (ATO_CUSTAS) in the RGI database, found again by its ID_CERP so that a second import writes
// nothing. The newer RGI layout takes the twelve fee amounts under their own names; the older one
// (no generator VERSAO) takes eight under short names and the distribution flag.

#include "db/dataset.h"
#include "registers/import_context.h"

#include <QString>

namespace registers {

void ImportarRGI(ImportContext& context, db::Dataset& pDataSet, bool pReenvio);

// The property's address from the order's street columns.
QString MontarEndereco(const db::Dataset& pDataSet);

} // namespace registers
