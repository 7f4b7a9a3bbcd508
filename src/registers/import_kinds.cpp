/*
 * Ties each order kind to its import, its setup condition, its re-send columns and the place of
 * its acts, all in one constant table. A caller looks up the row with findImportKind, tests it
 * with preconditionHolds and then calls its import; atoExiste uses the same row to search the
 * register. A new kind needs a row here and, if its setup is told by another setting, a new
 * Precondition case.
 */
#include "registers/import_kinds.h"

#include "platform/text.h"
#include "registers/import_notas.h"
#include "registers/import_protesto.h"
#include "registers/import_rgi.h"
#include "registers/import_rtd_pj.h"

namespace registers {

namespace {

// The re-send's columns of each system. Each list ends with the dates the act's date falls back
// on when the transfer date is empty.
constexpr const char* kColunasRgi =
    "DT_PAGAMENTO, NU_RGI, DS_PD_DS_TIPO_PEDIDO_EXT, DS_OBS_ATO, NM_LIVRO, NU_FOLHA, "
    "DS_REQUERENTE, TP_LOGRADOURO, DS_LOGRADOURO, DS_COMPLEMENTO_A, NU_NUMERO_A, "
    "DS_COMPLEMENTO_B, NU_NUMERO_B, DS_BAIRRO, NU_LOGRADOURO, ID_PEDIDO, ID_CERP, DT_REPASSE, "
    "ATO_GRATUITO, DT_PEDIDO";
// Covers every column ImportarNotas names; one it starts to read must be added here too, or a
// re-send would not supply it.
constexpr const char* kColunasNotas =
    "ID_PEDIDO, DT_PEDIDO, DS_PD_DS_TIPO_PEDIDO_EXT, ID_CERP, NU_FOLHA, NU_ATO, NM_BUSCA, "
    "DS_REQUERENTE, NM_PAI, NM_MAE, NU_CPF_CNPJ_BUSCA, DS_OBS_ATO, DT_REPASSE, NM_LIVRO, "
    "ATO_GRATUITO, DT_PAGAMENTO";
// Both document columns are needed: NU_CPF_CNPJ_BUSCA is the searched person's, NU_CPF_CNPJ the
// requester's.
constexpr const char* kColunasProtesto =
    "DT_PAGAMENTO, DS_PD_DS_TIPO_PEDIDO_EXT, NM_BUSCA, NU_CPF_CNPJ_BUSCA, DS_REQUERENTE, "
    "NU_CPF_CNPJ, DS_OBS_ATO, ID_PEDIDO, ID_CERP, DT_REPASSE, ATO_GRATUITO, DT_PEDIDO";
// The titles-and-documents and legal-entity registers share one statement.
constexpr const char* kColunasRtdPj =
    "ID_PEDIDO, DS_PD_DS_TIPO_PEDIDO_EXT, ID_CERP, DT_ATO, NM_LIVRO, NU_FOLHA, NU_ATO, "
    "NU_ATO_ORIGEM, DT_PAGAMENTO, DS_REQUERENTE, NU_CPF_CNPJ_BUSCA, DS_OBS_ATO, DT_REPASSE, "
    "DT_PEDIDO";

// The table is constant while connections belong to a run's context, so each row holds a function
// that picks the connection when called.
db::Connection& rgi(ImportContext& context) {
    return context.systems.FDRGI;
}
db::Connection& notas(ImportContext& context) {
    return context.systems.FDNotas;
}
db::Connection& protesto(ImportContext& context) {
    return context.systems.FDProtesto;
}
// Serves both RTD and PJ, whose acts also share the table CERTIDAO; a search by CERP alone does
// not tell the two apart.
db::Connection& gerencial(ImportContext& context) {
    return context.gerencial;
}

// One row per kind. "TITULOS" is written without its accent, as the central sends it.
constexpr ImportKind kKinds[] = {
    {"IMÓVEIS", "RGI", &ImportarRGI, Precondition::PathRgi, kColunasRgi, &rgi, "ATO"},
    {"NOTAS", "NOTAS", &ImportarNotas, Precondition::PathNotas, kColunasNotas, &notas, "CERTIDAO"},
    {"PROTESTO", "PROTESTO", &ImportarProtesto, Precondition::PathProtesto, kColunasProtesto,
     &protesto, "CERTIDOES"},
    {"TITULOS E DOCUMENTOS", "RTD", &ImportarRTD, Precondition::LocalRtd, kColunasRtdPj, &gerencial,
     "CERTIDAO"},
    {"PESSOA JURÍDICA", "PJ", &ImportarPJ, Precondition::LocalRtd, kColunasRtdPj, &gerencial,
     "CERTIDAO"},
};

} // namespace

// The span views static storage, so it and pointers to its entries stay valid for the whole
// program.
std::span<const ImportKind> importKinds() {
    return kKinds;
}

// "Imóveis" becomes "IMÓVEIS" and matches, while "Imoveis" gives nullptr. importOrder then still
// stores the order, but writes no act.
const ImportKind* findImportKind(const QString& dsPdTipoAtoExt) {
    const QString kind = platform::TGeral::Maiusculas(dsPdTipoAtoExt);
    for (const auto& entry : kKinds)
        if (kind == QString::fromUtf8(entry.kind))
            return &entry;
    return nullptr;
}

// Paths are only tested for being non-empty, not for existing on disk. RTD must be exactly "S": a
// lower-case "s" or an empty value counts as not set up.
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

bool atoExiste(ImportContext& context, const ImportKind& kind, const ImportSettings& settings,
               const QString& idCerp) {
    // Tested before the register's connection is touched, so a system that is not set up is never
    // queried.
    if (!preconditionHolds(kind, settings))
        return false;
    db::Transaction read(kind.registro(context), db::Transaction::Access::ReadOnly);
    // Only the presence of a row matters, not the selected 1. The table name cannot be a bound
    // parameter, so it is put into the text from the constant table; the CERP is bound.
    const bool found =
        db::scalar(read,
                   QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE ID_CERP = :ID_CERP")
                       .arg(QString::fromLatin1(kind.tabelaAtos)),
                   {{QStringLiteral("ID_CERP"), idCerp}})
            .has_value();
    read.commit();
    return found;
}

} // namespace registers
