#pragma once
// What the imports into the register systems receive from the data module. Every import has the
// same shape: Import*(context, pDataSet, pReenvio), where pDataSet is positioned on the order's
// row (the stored PEDIDOS row on the first import, the re-send's query row otherwise).
//
// On the first import (pReenvio false) an import that creates an act writes the act's identifier
// into pDataSet's ID_ATO; the caller then stores that row in PEDIDOS within its own transaction.
// With pReenvio true nothing local is touched. An import handles no error: failures reach the
// caller as db::Error. Each row written to a register-system database is committed there at once.

#include "db/dataset.h"
#include "db/firebird.h"
#include "registers/register_systems.h"

namespace registers {

struct ImportContext {
    db::Connection& local;         // FDCertidao: the fee table
    db::Connection& gerencial;     // FDGerencial: certificates of RTD and PJ
    RegisterSystems& systems;      // FDRGI, FDNotas, FDProtesto, FDProtestoCentral and their state
    const db::Dataset& gServentia; // the office (its CIDADE)
    double vAliquotaISS = 0;       // ISS rate as a fraction
    bool vNewRgi = false;          // the RGI database has the newer layout
};

} // namespace registers
