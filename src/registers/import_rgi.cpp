/*
 * Each import runs through one transaction unit on the RGI database: it looks for an act already
 * stored for the order, and if there is none it builds the act's values, inserts the act and then
 * its fee line. The helpers above the import only fill the shared Values map: one settles the
 * registration and the remarks, the other the amounts for the layout in use. The new act number
 * ties the steps together, because the act, the fee line and finally the order row carry it. The
 * order row receives it after the commit.
 */
#include "registers/import_rgi.h"

#include "db/schema_toolkit.h"
#include "platform/text.h"
#include "registers/act_rows.h"
#include "registers/fee_table.h"

#include <limits>

namespace registers {

namespace {

// "Matrícula" in the act only when the typed registration is one plain 32-bit number (dots and
// dashes aside); anything else is kept word for word in the remarks.
void registration(const db::Dataset& order, Values& values) {
    // "12.345" gives 12345 and goes to MATRICULA, while 3000000000 exceeds the 32-bit limit of
    // 2147483647 and goes to the remarks with MATRICULA null. An empty NU_RGI fails the conversion
    // and leaves MATRICULA null too.
    const QString nuRgi = text(order, "NU_RGI");
    const QString digits = platform::TGeral::SoNumeros(nuRgi, QLatin1Char(' '));
    bool number = false;
    const qlonglong read = digits.toLongLong(&number);
    // The space is tested separately because toLongLong ignores whitespace at either end and would
    // accept such text as a number.
    const bool valid =
        number && !digits.contains(QLatin1Char(' ')) && read <= std::numeric_limits<int>::max();
    QString obs;
    if (valid)
        set(values, "MATRICULA", platform::TGeral::ExtrairInteiro(nuRgi, 0));
    else {
        set(values, "MATRICULA", QVariant());
        obs = QStringLiteral("Matrícula informada no e-Cartório: ") + nuRgi;
    }
    // The order's own remarks are kept in both cases; a rejected registration is put on a line
    // before them.
    const QString remarks = text(order, "DS_OBS_ATO");
    set(values, "OBS", obs.trimmed().isEmpty() ? remarks : obs + QStringLiteral("\r\n") + remarks);
}

// The older layout names five of its amounts differently and has no column for the other four.
const std::pair<const char*, const char*> kOlderAmounts[] = {
    {"EMOL", "EMOLUMENTOS"}, {"FETJ", "FETJ"},   {"FUND", "FUNDPERJ"}, {"FUNP", "FUNPERJ"},
    {"FUNA", "FUNARPEN"},    {"PMCMV", "PMCMV"}, {"ISS", "ISS"},       {"TOTAL", "TOTAL"}};

// A free act gets 0.0 in each amount column instead of leaving it unset. The component names must
// be ones that custas knows, since they are looked up as text.
void amounts(const ImportContext& context, const Custas& custas, bool charged, Values& values) {
    auto amount = [&](const char* component) {
        return charged ? custas.valor(QString::fromLatin1(component)) : 0.0;
    };
    // In the newer layout a component's name is also its column name, so one list serves both the
    // lookup and the insert.
    if (context.vNewRgi) {
        for (const char* component : kComponentesCustas)
            set(values, component, amount(component));
    } else {
        for (const auto& [older, component] : kOlderAmounts)
            set(values, older, amount(component));
    }
}

} // namespace

// An empty column adds neither its text nor its separator. "Rua", "das Flores", "10", "Apto" and
// "201" in the first five columns give "RUA DAS FLORES , Nº 10, Apto, 201": just the street type
// and name are put in capitals.
QString MontarEndereco(const db::Dataset& pDataSet) {
    QString endereco;
    auto part = [&](const char* column, const QString& before, const QString& after, bool upper) {
        const QString source = text(pDataSet, column);
        if (!source.isEmpty())
            endereco += before + (upper ? platform::TGeral::Maiusculas(source) : source) + after;
    };
    const QString comma = QStringLiteral(", ");
    part("TP_LOGRADOURO", {}, QStringLiteral(" "), true);
    part("DS_LOGRADOURO", {}, QStringLiteral(" "), true);
    part("NU_LOGRADOURO", QStringLiteral(", Nº "), {}, false);
    part("DS_COMPLEMENTO_A", comma, {}, false);
    part("NU_NUMERO_A", comma, {}, false);
    part("DS_COMPLEMENTO_B", comma, {}, false);
    part("NU_NUMERO_B", comma, {}, false);
    return endereco;
}

void ImportarRGI(ImportContext& context, db::Dataset& pDataSet, bool pReenvio) {
    db::RunTransaction::Unit unit(context.atos.de(context.systems.FDRGI));
    db::PreparedStatements& ato = unit.statements();
    // This check comes before any number is drawn, so a repeated import uses up no identifier. The
    // unit is committed although nothing was written, and a first sending still gets the number of
    // the act found.
    if (const auto existing = existingAct(ato, "ATO", "ID_ATO", pDataSet)) {
        unit.commit();
        if (!pReenvio)
            pDataSet.setField(QStringLiteral("ID_ATO"), *existing);
        return;
    }

    const QDate protocolo = dataDoRepasse(pDataSet);
    const QString tipoPedido = text(pDataSet, "DS_PD_DS_TIPO_PEDIDO_EXT");
    // Only the exact value "N" charges the act; any other value, an empty one included, makes it
    // free, with TIPO_COBRANCA "JG" and zero amounts.
    const bool charged = text(pDataSet, "ATO_GRATUITO") == QStringLiteral("N");
    const QString& cidade = context.officeCity;
    // Drawn before the insert because the act, its fee line and the order all need the same
    // number.
    const int idAto = db::TGeral::ProximoId(QStringLiteral("ID_ATO"), ato);

    Values act;
    set(act, "ID_ATO", idAto);
    set(act, "DATA_PROTOCOLO", protocolo);
    set(act, "CODIGO_ADICIONAL", 5213);
    // Sets MATRICULA and OBS together, since a registration that does not fit the first ends up in
    // the second.
    registration(pDataSet, act);
    set(act, "DESC_NATUREZA", tipoPedido);
    set(act, "CONCLUIDO", QStringLiteral("N"));
    set(act, "ENVIADO", QStringLiteral("N"));
    set(act, "LIVRO", platform::TGeral::ExtrairInteiro(text(pDataSet, "NM_LIVRO"), 0));
    set(act, "LETRA_LIVRO", value(pDataSet, "NU_FOLHA"));
    set(act, "NOME_APRESENTANTE", platform::TGeral::Maiusculas(text(pDataSet, "DS_REQUERENTE")));
    set(act, "ENDERECO_IMOVEL", MontarEndereco(pDataSet));
    set(act, "TIPO_COBRANCA", charged ? QStringLiteral("CC") : QStringLiteral("JG"));
    set(act, "SISTEMA_ENTRADA", QStringLiteral("E"));
    set(act, "STATUS", QStringLiteral("E"));
    set(act, "CAMPO1", value(pDataSet, "TP_LOGRADOURO"));
    set(act, "TEXTO1", value(pDataSet, "DS_LOGRADOURO"));
    set(act, "CAMPO2", value(pDataSet, "DS_COMPLEMENTO_A"));
    set(act, "TEXTO2", value(pDataSet, "NU_NUMERO_A"));
    set(act, "CAMPO3", value(pDataSet, "DS_COMPLEMENTO_B"));
    set(act, "TEXTO3", value(pDataSet, "NU_NUMERO_B"));
    set(act, "CIDADE", cidade);
    set(act, "BAIRRO", value(pDataSet, "DS_BAIRRO"));
    set(act, "NUMERO", value(pDataSet, "NU_LOGRADOURO"));
    // Read for free acts too, because the fee line below takes its VALOR from here whatever the
    // act is charged.
    const Custas custas = context.custas.ler(context.local, tipoPedido);
    amounts(context, custas, charged, act);
    if (!context.vNewRgi)
        set(act, "DISTRIBUIR", QStringLiteral("S"));
    set(act, "TIPO_CERTIDAO", 5);
    set(act, "ID_PEDIDO", value(pDataSet, "ID_PEDIDO"));
    set(act, "ID_CERP", value(pDataSet, "ID_CERP"));
    insert(ato, "ATO", act, context.cuts);

    // Keeps an act to one fee line: nothing is added when a line with this ID_ATO is already
    // there.
    if (!exists(ato, QStringLiteral("SELECT ID_CUSTA FROM ATO_CUSTAS WHERE ID_ATO=:ID_ATO"),
                QStringLiteral("ID_ATO"), idAto)) {
        Values line;
        set(line, "ID_CUSTA", db::TGeral::ProximoId(QStringLiteral("ID_CUSTA"), ato));
        set(line, "ID_ATO", idAto);
        set(line, "TABELA", QStringLiteral("20.4"));
        set(line, "ITEM", QStringLiteral("6"));
        set(line, "SUBITEM", QStringLiteral("*"));
        set(line, "QTD", 1);
        // The line carries the table's emoluments even for a free act.
        set(line, "VALOR", custas.valor(QStringLiteral("EMOLUMENTOS")));
        set(line, "TEXTO", QStringLiteral("CERTIDÃO ELETRÔNICA"));
        insert(ato, "ATO_CUSTAS", line, context.cuts);
    }
    unit.commit();

    // Done after the commit, so that an import which fails earlier does not leave the order naming
    // an act that was not stored.
    if (!pReenvio)
        pDataSet.setField(QStringLiteral("ID_ATO"), idAto);
}

} // namespace registers
