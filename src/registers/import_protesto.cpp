#include "registers/import_protesto.h"

#include "db/decimal.h"
#include "db/error.h"
#include "platform/text.h"
#include "registers/act_rows.h"
#include "registers/fee_rates.h"
#include "registers/fee_table.h"
#include "registers/protest_delivery.h"
#include "registers/protest_ids.h"

#include <vector>

namespace registers {

namespace {

// The protest system's code of the certificate act.
constexpr int kCodigoCertidao = 4022;
// The protest PARAMETROS row holding the certificate term in business days.
constexpr int kParametroDiasUteis = 12;
// Fee lines are added up exactly to this many decimals, then carried as floating point.
constexpr int kScale = 6;

// The certificate term, read when the certificate is made so that a protest system without the
// parameter stops the import before anything is written.
int diasUteis(db::Connection& protesto) {
    db::Transaction read(protesto, db::Transaction::Access::ReadOnly);
    const auto valor =
        db::scalar(read, QStringLiteral("SELECT VALOR FROM PARAMETROS WHERE ID_PARAMETRO = :ID"),
                   {{QStringLiteral("ID"), kParametroDiasUteis}});
    read.commit();
    bool ok = false;
    const int dias = valor ? valor->toString().trimmed().toInt(&ok) : 0;
    if (!ok)
        throw db::Error(QStringLiteral("O SISTEMA DE PROTESTO NÃO TEM O PRAZO DA CERTIDÃO EM DIAS "
                                       "ÚTEIS (PARÂMETRO %1)!")
                            .arg(kParametroDiasUteis));
    return dias;
}

// The certificate's fee items in the central protest database, as it returns them.
db::Dataset itensDeCustas(db::Connection& central) {
    if (!central.connected())
        throw db::Error(
            QStringLiteral("NÃO HÁ CONEXÃO COM O BANCO DE DADOS DA CENTRAL DE PROTESTO \"%1\"!")
                .arg(central.params().connectionString()));
    return db::query(central, QStringLiteral("SELECT * FROM TABCUS WHERE COD = :COD"),
                     {{QStringLiteral("COD"), kCodigoCertidao}});
}

// One CUSTAS line per fee item, in the certificate's transaction.
void copiarItens(db::PreparedStatements& ato, const db::Dataset& items, int idCertidao,
                 std::vector<db::TextCut>& cuts) {
    for (int row = 0; row < items.rowCount(); ++row) {
        auto item = [&](const char* column) {
            return items.value(row, QString::fromLatin1(column));
        };
        Values line;
        set(line, "ID_CUSTA",
            IdAtualProtesto(ato.transaction().connection(), QStringLiteral("ID_CUSTA")));
        set(line, "ID_ATO", idCertidao);
        set(line, "TABELA", item("TAB"));
        set(line, "ITEM", item("ITEM"));
        set(line, "SUBITEM", item("SUB"));
        set(line, "VALOR", item("VALOR"));
        set(line, "QTD", item("QTD"));
        set(line, "TOTAL", item("TOTAL"));
        set(line, "DESCRICAO", item("DESCR"));
        insert(ato, "CUSTAS", line, cuts);
    }
}

std::int64_t units(double amount) {
    return db::Decimal::fromDouble(amount, kScale).units();
}

double amountOf(std::int64_t sum) {
    return db::Decimal(sum, kScale).toDouble();
}

// The amounts of the certificate from its fee lines (the items copied for it): S, the sum of
// every line, is the emoluments; the lines of tables "1" and "16" (S1) carry no PMCMV. A free
// certificate has no lines. The seal is stored but is not part of TOTAL.
void valores(const db::Dataset& items, const QDate& d, bool charged, double aliquotaIss,
             double valorSelo, Values& certidao) {
    std::int64_t s = 0;
    std::int64_t s1 = 0;
    for (int row = 0; charged && row < items.rowCount(); ++row) {
        const std::int64_t total = units(valorCusta(items.value(row, QStringLiteral("TOTAL"))));
        s += total;
        const QString tabela = items.value(row, QStringLiteral("TAB")).toString();
        if (tabela == QStringLiteral("1") || tabela == QStringLiteral("16"))
            s1 += total;
    }
    const double emolumentos = amountOf(s);
    auto charge = [charged](double amount) { return charged ? amount : 0.0; };
    const std::pair<const char*, double> parts[] = {
        {"EMOLUMENTOS", emolumentos},
        {"FETJ", charge(registers::TGeral::CalcularFetj(emolumentos))},
        {"FUNDPERJ", charge(registers::TGeral::CalcularFundperj(d, emolumentos))},
        {"FUNPERJ", charge(registers::TGeral::CalcularFunperj(d, emolumentos))},
        {"FUNARPEN", charge(registers::TGeral::CalcularFunarpen(d, emolumentos))},
        {"PMCMV", charge(registers::TGeral::CalcularPmcmv(amountOf(s - s1)))},
        {"FUNPGALERJ", charge(registers::TGeral::CalcularFunpgalerj(d, emolumentos))},
        {"FUNPGT", charge(registers::TGeral::CalcularFunpgt(d, emolumentos))},
        {"FUNDAC_PGUERJ", charge(registers::TGeral::CalcularFundacPguerj(d, emolumentos))},
        // The office's rate as it is, not cut to whole percent as the fee table does.
        {"ISS", charge(platform::TGeral::Truncar(2, emolumentos * aliquotaIss))},
    };
    std::int64_t total = 0;
    for (const auto& [column, amount] : parts) {
        set(certidao, column, amount);
        total += units(amount);
    }
    for (const char* column : {"MUTUA", "ACOTERJ", "DISTRIBUICAO", "APONTAMENTO", "CAPA"})
        set(certidao, column, 0.0);
    set(certidao, "VALOR_SELO", charge(valorSelo));
    set(certidao, "TOTAL", amountOf(total));
}

} // namespace

void ImportarProtesto(ImportContext& context, db::Dataset& pDataSet, bool pReenvio) {
    auto& protesto = context.systems.FDProtesto;
    db::RunTransaction::Unit unit(context.atos.de(protesto));
    db::PreparedStatements& ato = unit.statements();
    if (const auto existing = existingAct(ato, "CERTIDOES", "ID_CERTIDAO", pDataSet)) {
        unit.commit();
        if (!pReenvio)
            pDataSet.setField(QStringLiteral("ID_ATO"), *existing);
        return;
    }

    // Everything the certificate needs, the fee items of the central protest database included,
    // is read before a counter value is taken or a row written.
    const int dias = diasUteis(protesto);
    const db::Dataset items = itensDeCustas(context.systems.FDProtestoCentral);
    const QString tipoPedido = text(pDataSet, "DS_PD_DS_TIPO_PEDIDO_EXT");
    const QDate dtPedido = dataDoRepasse(pDataSet);
    const QString documento = text(pDataSet, "NU_CPF_CNPJ_BUSCA");
    const bool charged = text(pDataSet, "ATO_GRATUITO") == QStringLiteral("N");
    if (charged && items.isEmpty())
        throw db::Error(QStringLiteral("O BANCO DE DADOS DA CENTRAL DE PROTESTO NÃO TEM AS CUSTAS "
                                       "DO ATO %1!")
                            .arg(kCodigoCertidao));
    const int anos = platform::TGeral::ExtrairInteiro(tipoPedido, 0);
    const Custas custas = context.custas.ler(context.local, tipoPedido);
    const QDate entrega =
        DataFinalFeriadosProtesto(protesto, QDateTime(dtPedido, QTime(0, 0)), dias).date();

    const int idCertidao = IdAtualProtesto(protesto, QStringLiteral("ID_ATO"));
    Values certidao;
    set(certidao, "ID_CERTIDAO", idCertidao);
    set(certidao, "DT_PEDIDO", dtPedido);
    set(certidao, "DT_ENTREGA", entrega);
    set(certidao, "TIPO_CERTIDAO", QStringLiteral("N"));
    set(certidao, "ANOS", anos);
    set(certidao, "CONVENIO", QStringLiteral("N"));
    set(certidao, "CODIGO", kCodigoCertidao);
    set(certidao, "REQUERIDO", platform::TGeral::Maiusculas(text(pDataSet, "NM_BUSCA")));
    set(certidao, "TIPO_REQUERIDO", platform::TGeral::TipoPessoa(documento, QStringLiteral("F")));
    set(certidao, "CPF_CNPJ_REQUERIDO", platform::TGeral::SoNumeros(documento, QLatin1Char(' ')));
    set(certidao, "REQUERENTE", platform::TGeral::Maiusculas(text(pDataSet, "DS_REQUERENTE")));
    set(certidao, "CPF_CNPJ_REQUERENTE",
        platform::TGeral::SoNumeros(text(pDataSet, "NU_CPF_CNPJ"), QLatin1Char(' ')));
    set(certidao, "COBRANCA", charged ? QStringLiteral("CC") : QStringLiteral("JG"));
    // The amounts go in with the row, already reckoned from the lines copied below.
    valores(items, dtPedido, charged, context.vAliquotaISS,
            custas.valor(QStringLiteral("VALOR_SELO")), certidao);
    set(certidao, "OBSERVACAO", value(pDataSet, "DS_OBS_ATO"));
    set(certidao, "ID_PEDIDO", value(pDataSet, "ID_PEDIDO"));
    set(certidao, "ID_CERP", value(pDataSet, "ID_CERP"));
    set(certidao, "ELETRONICA", QStringLiteral("S"));
    insert(ato, "CERTIDOES", certidao, context.cuts);
    if (charged)
        copiarItens(ato, items, idCertidao, context.cuts);
    unit.commit();

    if (!pReenvio)
        pDataSet.setField(QStringLiteral("ID_ATO"), idCertidao);
}

} // namespace registers
