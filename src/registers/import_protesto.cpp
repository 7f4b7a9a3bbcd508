#include "registers/import_protesto.h"

#include "db/decimal.h"
#include "db/error.h"
#include "platform/text.h"
#include "registers/act_rows.h"
#include "registers/fee_rates.h"
#include "registers/fee_table.h"
#include "registers/protest_delivery.h"
#include "registers/protest_ids.h"

#include <QStringList>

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
    db::Transaction read(protesto);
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
    db::Transaction read(central);
    db::Statement statement(read, QStringLiteral("SELECT * FROM TABCUS WHERE COD = :COD"));
    statement.bind(QStringLiteral("COD"), kCodigoCertidao);
    statement.execute();
    auto items = db::Dataset::fromStatement(statement);
    read.commit();
    return items;
}

db::Dataset linhasDeCustas(db::Connection& protesto, int idCertidao) {
    db::Transaction read(protesto);
    db::Statement statement(read, QStringLiteral("SELECT TABELA, TOTAL FROM CUSTAS "
                                                 "WHERE ID_ATO = :ID_ATO ORDER BY ID_CUSTA"));
    statement.bind(QStringLiteral("ID_ATO"), idCertidao);
    statement.execute();
    auto lines = db::Dataset::fromStatement(statement);
    read.commit();
    return lines;
}

// One CUSTAS line per fee item, each committed on its own.
void copiarItens(db::Connection& protesto, const db::Dataset& items, int idCertidao) {
    if (items.isEmpty())
        throw db::Error(QStringLiteral("O BANCO DE DADOS DA CENTRAL DE PROTESTO NÃO TEM AS CUSTAS "
                                       "DO ATO %1!")
                            .arg(kCodigoCertidao));
    for (int row = 0; row < items.rowCount(); ++row) {
        auto item = [&](const char* column) {
            return items.value(row, QString::fromLatin1(column));
        };
        Values line;
        set(line, "ID_CUSTA", IdAtualProtesto(protesto, QStringLiteral("ID_CUSTA")));
        set(line, "ID_ATO", idCertidao);
        set(line, "TABELA", item("TAB"));
        set(line, "ITEM", item("ITEM"));
        set(line, "SUBITEM", item("SUB"));
        set(line, "VALOR", item("VALOR"));
        set(line, "QTD", item("QTD"));
        set(line, "TOTAL", item("TOTAL"));
        set(line, "DESCRICAO", item("DESCR"));
        insert(protesto, "CUSTAS", line);
    }
}

std::int64_t units(double amount) {
    return db::Decimal::fromDouble(amount, kScale).units();
}

double amountOf(std::int64_t sum) {
    return db::Decimal(sum, kScale).toDouble();
}

// The amounts of the certificate from its fee lines: S, the sum of every line, is the
// emoluments; the lines of tables "1" and "16" (S1) carry no PMCMV. A free certificate keeps
// only its emoluments. The seal is stored but is not part of TOTAL.
Values valores(const db::Dataset& lines, const QDate& d, bool charged, double aliquotaIss,
               double valorSelo) {
    std::int64_t s = 0;
    std::int64_t s1 = 0;
    for (int row = 0; row < lines.rowCount(); ++row) {
        const std::int64_t total = units(valorCusta(lines.value(row, QStringLiteral("TOTAL"))));
        s += total;
        const QString tabela = lines.value(row, QStringLiteral("TABELA")).toString();
        if (tabela == QStringLiteral("1") || tabela == QStringLiteral("16"))
            s1 += total;
    }
    const double emolumentos = amountOf(s);
    auto charge = [charged](double amount) { return charged ? amount : 0.0; };
    const std::pair<const char*, double> parts[] = {
        {"EMOLUMENTOS", emolumentos},
        {"FETJ", charge(TGeral::CalcularFetj(emolumentos))},
        {"FUNDPERJ", charge(TGeral::CalcularFundperj(d, emolumentos))},
        {"FUNPERJ", charge(TGeral::CalcularFunperj(d, emolumentos))},
        {"FUNARPEN", charge(TGeral::CalcularFunarpen(d, emolumentos))},
        {"PMCMV", charge(TGeral::CalcularPmcmv(amountOf(s - s1)))},
        {"FUNPGALERJ", charge(TGeral::CalcularFunpgalerj(d, emolumentos))},
        {"FUNPGT", charge(TGeral::CalcularFunpgt(d, emolumentos))},
        {"FUNDAC_PGUERJ", charge(TGeral::CalcularFundacPguerj(d, emolumentos))},
        // The office's rate as it is, not cut to whole percent as the fee table does.
        {"ISS", charge(TGeral::Truncar(2, emolumentos * aliquotaIss))},
    };
    Values amounts;
    std::int64_t total = 0;
    for (const auto& [column, amount] : parts) {
        set(amounts, column, amount);
        total += units(amount);
    }
    for (const char* column : {"MUTUA", "ACOTERJ", "DISTRIBUICAO", "APONTAMENTO", "CAPA"})
        set(amounts, column, 0.0);
    set(amounts, "VALOR_SELO", charge(valorSelo));
    set(amounts, "TOTAL", amountOf(total));
    return amounts;
}

void gravarValores(db::Connection& protesto, int idCertidao, const Values& amounts) {
    QStringList assignments;
    QVariantMap params{{QStringLiteral("ID_CERTIDAO"), idCertidao}};
    for (const auto& [column, amount] : amounts) {
        assignments << QStringLiteral("%1 = :%1").arg(column);
        params.insert(column, amount);
    }
    protesto.execute(QStringLiteral("UPDATE CERTIDOES SET %1 WHERE ID_CERTIDAO = :ID_CERTIDAO")
                         .arg(assignments.join(QStringLiteral(", "))),
                     params);
}

} // namespace

void ImportarProtesto(ImportContext& context, db::Dataset& pDataSet, bool pReenvio) {
    auto& protesto = context.systems.FDProtesto;
    if (exists(protesto,
               QStringLiteral("SELECT ID_CERTIDAO FROM CERTIDOES WHERE ID_PEDIDO=:ID_PEDIDO"),
               QStringLiteral("ID_PEDIDO"), value(pDataSet, "ID_PEDIDO")))
        return;

    // Everything the row needs is read before a counter value is taken.
    const int dias = diasUteis(protesto);
    const QString tipoPedido = text(pDataSet, "DS_PD_DS_TIPO_PEDIDO_EXT");
    const QDate dtPedido = value(pDataSet, "DT_REPASSE").toDate();
    const QString documento = text(pDataSet, "NU_CPF_CNPJ_BUSCA");
    const bool charged = text(pDataSet, "ATO_GRATUITO") == QStringLiteral("N");
    const int anos = TGeral::ExtrairInteiro(tipoPedido, 0);
    const Custas custas = LerCustas(context.local, tipoPedido);

    const int idCertidao = IdAtualProtesto(protesto, QStringLiteral("ID_ATO"));
    Values certidao;
    set(certidao, "ID_CERTIDAO", idCertidao);
    set(certidao, "DT_PEDIDO", dtPedido);
    set(certidao, "DT_ENTREGA",
        DataFinalFeriadosProtesto(protesto, QDateTime(dtPedido, QTime(0, 0)), dias).date());
    set(certidao, "TIPO_CERTIDAO", QStringLiteral("N"));
    set(certidao, "ANOS", anos);
    set(certidao, "CONVENIO", QStringLiteral("N"));
    set(certidao, "CODIGO", kCodigoCertidao);
    set(certidao, "REQUERIDO", TGeral::Maiusculas(text(pDataSet, "NM_BUSCA")));
    set(certidao, "TIPO_REQUERIDO", TGeral::TipoPessoa(documento, QStringLiteral("F")));
    set(certidao, "CPF_CNPJ_REQUERIDO", TGeral::SoNumeros(documento, QLatin1Char(' ')));
    set(certidao, "REQUERENTE", TGeral::Maiusculas(text(pDataSet, "DS_REQUERENTE")));
    set(certidao, "CPF_CNPJ_REQUERENTE",
        TGeral::SoNumeros(text(pDataSet, "NU_CPF_CNPJ"), QLatin1Char(' ')));
    set(certidao, "COBRANCA", charged ? QStringLiteral("CC") : QStringLiteral("JG"));
    for (const char* column : {"EMOLUMENTOS", "FETJ", "FUNDPERJ", "FUNPERJ", "FUNARPEN", "PMCMV",
                               "FUNPGALERJ", "FUNPGT", "FUNDAC_PGUERJ", "ISS", "MUTUA", "ACOTERJ",
                               "DISTRIBUICAO", "APONTAMENTO", "CAPA", "VALOR_SELO", "TOTAL"})
        set(certidao, column, 0.0);
    set(certidao, "OBSERVACAO", value(pDataSet, "DS_OBS_ATO"));
    set(certidao, "ID_PEDIDO", value(pDataSet, "ID_PEDIDO"));
    set(certidao, "ID_CERP", value(pDataSet, "ID_CERP"));
    set(certidao, "ELETRONICA", QStringLiteral("S"));
    insert(protesto, "CERTIDOES", certidao);

    if (!pReenvio)
        pDataSet.setField(QStringLiteral("ID_ATO"), idCertidao);

    // Without the central protest database the certificate stays with zero amounts.
    const db::Dataset items = itensDeCustas(context.systems.FDProtestoCentral);
    if (charged && linhasDeCustas(protesto, idCertidao).isEmpty())
        copiarItens(protesto, items, idCertidao);

    gravarValores(protesto, idCertidao,
                  valores(linhasDeCustas(protesto, idCertidao), dtPedido, charged,
                          context.vAliquotaISS, custas.valor(QStringLiteral("VALOR_SELO"))));
}

} // namespace registers
