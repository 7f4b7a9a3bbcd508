#pragma once
// The fee table (TABELA_CUSTAS): one row of amounts per request type, found by its DESCRICAO. The
// parameters window edits a row, the imports copy the row of the order's request type into the
// act, and the surcharges are calculated from the emoluments as of a date.

#include "db/dataset.h"
#include "db/firebird.h"

#include <QDate>
#include <QString>

#include <array>
#include <map>

namespace registers {

// The fee components, in the order used everywhere.
inline constexpr std::array<const char*, 12> kComponentesCustas = {
    "EMOLUMENTOS", "FETJ",   "FUNDPERJ",      "FUNPERJ", "FUNARPEN",   "PMCMV",
    "FUNPGALERJ",  "FUNPGT", "FUNDAC_PGUERJ", "ISS",     "VALOR_SELO", "TOTAL"};

// The amount a fee column holds (NUMERIC as db::Decimal, or any number); 0 when empty.
double valorCusta(const QVariant& value);

// The amounts of the request type's fee row (DESCRICAO compared exactly). A request type without
// a row reads 0 in every amount.
class Custas {
public:
    double valor(const QString& componente) const; // one of kComponentesCustas
    bool encontrada = false;                       // the request type has a row

private:
    friend Custas LerCustas(db::Connection& local, const QString& descricao);

    std::array<double, kComponentesCustas.size()> valores_{};
};

Custas LerCustas(db::Connection& local, const QString& descricao);

// The fee rows one run of imports uses: a request type's row is read for its first order and kept
// for the rest of the run, so that a listing of a thousand orders of one type reads it once.
class CustasLidas {
public:
    const Custas& ler(db::Connection& local, const QString& descricao);

private:
    std::map<QString, Custas> lidas_;
};

// --- Rows being edited: a dataset of "SELECT * FROM TABELA_CUSTAS", current row ---------------

// The rows of the request type (the lookup of the parameters window).
db::Dataset AbrirTabelaCustas(db::Connection& local, const QString& descricao);

// Surcharges, ISS and TOTAL of the current row as of the date, from its EMOLUMENTOS; the ISS rate
// is ALIQUOTA_ISS in percent, cut to whole percent. EMOLUMENTOS and VALOR_SELO stay as they are.
void CalcularCustas(db::Dataset& row, const QDate& data, double aliquotaIss);

// TOTAL := the sum of the other eleven amounts, nothing else recalculated.
void SomarCustas(db::Dataset& row);

// The rule run before a fee row is stored: EMOLUMENTOS, FETJ, FUNDPERJ, FUNPERJ, FUNARPEN, PMCMV,
// ISS and TOTAL become 0 when empty; the other four are left as they are.
void eTabCustasBeforePost(db::Dataset& row);

// Stores the current row (the rule above first), committed on its own.
void GravarTabelaCustas(db::Connection& local, db::Dataset& row);

// A new row for the request type, every amount 0, committed; returns it as the current row.
db::Dataset CriarTabelaCustas(db::Connection& local, int idTipoPedido, const QString& descricao);

// Recalculates every row as of the date and stores each on its own.
void ReCalcularTabelas(db::Connection& local, double aliquotaIss, const QDate& pData);

} // namespace registers
