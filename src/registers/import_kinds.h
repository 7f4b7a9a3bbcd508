#pragma once
// The kind of an order (its DS_PD_TIPO_ATO_EXT) selects the register system that receives its act
// and the import that writes it. The "Importar" path imports only when the kind's system is set
// up; the re-send imports without asking, from the columns its kind names.

#include "db/dataset.h"
#include "registers/import_context.h"

#include <QString>

#include <span>

namespace registers {

// Every import has this shape; see import_context.h for what it promises.
using ImportFunction = void (*)(ImportContext& context, db::Dataset& pDataSet, bool pReenvio);

// What tells, on the "Importar" path, that the kind's system is set up.
enum class Precondition {
    PathRgi,      // the management PATH_RGI is not empty
    PathNotas,    // PATH_NOTAS is not empty
    PathProtesto, // PATH_PROTESTO is not empty
    LocalRtd,     // the local PARAMETROS.RTD is "S"
};

// The settings the preconditions read.
struct ImportSettings {
    QString pathRgi;
    QString pathNotas;
    QString pathProtesto;
    QString rtd; // the local PARAMETROS.RTD
};

struct ImportKind {
    const char* kind;   // UTF-8, upper case with accents, as platform::TGeral::Maiusculas writes it
    const char* system; // the register system's name
    ImportFunction import;
    Precondition precondition;
    // The columns of PEDIDOS, comma-separated, that a re-send reads and hands to the import.
    const char* colunasReenvio;
    // Where the kind's acts lie: the register's connection in the run's context, and its table.
    db::Connection& (*registro)(ImportContext& context);
    const char* tabelaAtos;
};

// Every kind that has an import, in the order they are tested.
std::span<const ImportKind> importKinds();

// The entry of the order's DS_PD_TIPO_ATO_EXT: the text goes through platform::TGeral::Maiusculas
// and is compared exactly (accents included) with the kinds; nullptr for any other kind.
const ImportKind* findImportKind(const QString& dsPdTipoAtoExt);

bool preconditionHolds(const ImportKind& kind, const ImportSettings& settings);

// Whether the kind's register holds an act carrying the order's CERP; false when the kind's
// system is not set up.
bool atoExiste(ImportContext& context, const ImportKind& kind, const ImportSettings& settings,
               const QString& idCerp);

} // namespace registers
