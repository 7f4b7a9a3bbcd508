#pragma once
// What the imports into the register systems receive from the data module. Every import has the
// same shape: Import*(context, pDataSet, pReenvio), where pDataSet is positioned on the order's
// row (the stored PEDIDOS row on the first import, the re-send's query row otherwise).
//
// An import first looks for the order's act in its register table, by the order's ID_PEDIDO or
// its ID_CERP; when one exists it writes nothing. Otherwise it writes the act whole (its row, its
// fee lines, its amounts) in one transaction of the register database and commits it.
//
// On the first import (pReenvio false) the RGI, notary and protest imports write the act's
// identifier, new or found, into pDataSet's ID_ATO; the caller then stores that row in PEDIDOS
// within its own transaction. With pReenvio true nothing local is touched. An import handles no
// error: failures reach the caller as db::Error, and the act's transaction is rolled back.

#include "db/dataset.h"
#include "db/firebird.h"
#include "db/prepared_statements.h"
#include "registers/fee_table.h"
#include "registers/register_systems.h"

#include <map>
#include <memory>
#include <vector>

namespace registers {

// The run's transactions on the register databases, one per database: each act is written in a
// unit of its database's (started for the act, committed with it), whose statements are prepared
// once for the run.
class TransacoesDosAtos {
public:
    db::RunTransaction& de(db::Connection& registro) {
        auto& run = porBanco_[&registro];
        if (!run)
            run = std::make_unique<db::RunTransaction>(registro);
        return *run;
    }

private:
    std::map<const db::Connection*, std::unique_ptr<db::RunTransaction>> porBanco_;
};

struct ImportContext {
    db::Connection& local;     // FDCertidao: the fee table
    db::Connection& gerencial; // FDGerencial: certificates of RTD and PJ
    RegisterSystems& systems;  // FDRGI, FDNotas, FDProtesto, FDProtestoCentral and their state
    QString officeCity;        // the office's CIDADE
    double vAliquotaISS = 0;   // ISS rate as a fraction
    bool vNewRgi = false;      // the RGI database has the newer layout
    // Texts cut to fit a register column, added to by each import; the caller reports them.
    std::vector<db::TextCut> cuts;
    // The fee rows of the run's request types, each read once (a context serves one run).
    CustasLidas custas = {};
    // Each act is written whole in a unit of its register database's run transaction.
    TransacoesDosAtos atos = {};
};

} // namespace registers
