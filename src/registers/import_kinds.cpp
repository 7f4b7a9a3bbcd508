#include "registers/import_kinds.h"

#include "platform/text.h"
#include "registers/import_notas.h"
#include "registers/import_protesto.h"
#include "registers/import_rgi.h"
#include "registers/import_rtd_pj.h"

namespace registers {

namespace {

// One row per kind. "TITULOS" is written without its accent, as the central sends it.
constexpr ImportKind kKinds[] = {
    {"IMÓVEIS", "RGI", &ImportarRGI, Precondition::PathRgi},
    {"NOTAS", "NOTAS", &ImportarNotas, Precondition::PathNotas},
    {"PROTESTO", "PROTESTO", &ImportarProtesto, Precondition::PathProtesto},
    {"TITULOS E DOCUMENTOS", "RTD", &ImportarRTD, Precondition::LocalRtd},
    {"PESSOA JURÍDICA", "PJ", &ImportarPJ, Precondition::LocalRtd},
};

} // namespace

std::span<const ImportKind> importKinds() {
    return kKinds;
}

const ImportKind* findImportKind(const QString& dsPdTipoAtoExt) {
    const QString kind = TGeral::Maiusculas(dsPdTipoAtoExt);
    for (const auto& entry : kKinds)
        if (kind == QString::fromUtf8(entry.kind))
            return &entry;
    return nullptr;
}

bool preconditionHolds(const ImportKind& kind, const ImportSettings& settings) {
    switch (kind.precondition) {
    case Precondition::PathRgi:
        return !settings.pathRgi.isEmpty();
    case Precondition::PathNotas:
        return !settings.pathNotas.isEmpty();
    case Precondition::PathProtesto:
        return !settings.pathProtesto.isEmpty();
    case Precondition::LocalRtd:
        return settings.rtd == QStringLiteral("S");
    }
    return false;
}

} // namespace registers
