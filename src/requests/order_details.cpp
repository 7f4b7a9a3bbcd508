/*
 * Turns the current row of an order list into captioned text boxes for display. orderDetails wraps
 * the dataset in a Reader, whose methods fetch cells by column name and format them as plain text,
 * a date with its time, a complement or an amount. The boxes are then listed in order of their row
 * number, the six complements last.
 */
#include "requests/order_details.h"

#include "db/decimal.h"
#include "platform/locale.h"
#include "platform/text.h"

namespace requests {

using namespace Qt::StringLiterals;

namespace {

// Holds a reference to the dataset, so it must not outlive it; a read follows whatever row is
// current at that moment.
class Reader {
public:
    explicit Reader(const db::Dataset& order) : order_(order) {}

    QString text(const char* column) const { return field(column).toString(); }
    QString moment(const char* date, const char* time) const {
        const QDate day = field(date).toDate();
        if (!day.isValid())
            return {};
        // A date without a valid time reads as midnight, so the box ends in 00:00:00 and the date
        // is not lost.
        const QTime moment = field(time).toTime();
        return platform::TGeral::DataTexto(day) + u" - "_s +
               platform::TGeral::HoraTexto(moment.isValid() ? moment : QTime(0, 0), true);
    }
    QString complement(char letter) const {
        // The letter picks both columns: 'C' reads DS_COMPLEMENTO_C and NU_NUMERO_C. The blank is
        // added even when both are empty.
        const QString suffix(QLatin1Char{letter});
        return order_.field(u"DS_COMPLEMENTO_"_s + suffix).toString() + u' ' +
               order_.field(u"NU_NUMERO_"_s + suffix).toString();
    }
    QString amount(const char* column) const {
        // A Decimal is taken out as its own type first; other values use QVariant's conversion,
        // which gives 0 for an empty cell.
        const QVariant value = field(column);
        return platform::formatAmount(value.metaType() == QMetaType::fromType<db::Decimal>()
                                          ? value.value<db::Decimal>().toDouble()
                                          : value.toDouble());
    }

private:
    QVariant field(const char* column) const { return order_.field(QString::fromLatin1(column)); }

    const db::Dataset& order_;
};

} // namespace

QList<DetailBox> orderDetails(const db::Dataset& order) {
    const Reader r(order);
    QList<DetailBox> boxes{
        {1, u"Id Cerp"_s, r.text("ID_CERP")},
        {1, u"Atribuição"_s, r.text("DS_PD_TIPO_ATO_EXT")},
        {1, u"Data do Pedido"_s, r.moment("DT_PEDIDO", "HR_PEDIDO")},
        {2, u"Tipo do Pedido"_s, r.text("DS_PD_DS_TIPO_PEDIDO_EXT")},
        {2, u"Finalidade"_s, r.text("DS_PD_FINALIDADE_EXT")},
        {2, u"Data do Pagamento"_s, r.moment("DT_PAGAMENTO", "HR_PAGAMENTO")},
        {3, u"Status do Pedido"_s, r.text("DS_PD_STATUS_PEDIDO_EXT")},
        {3, u"Requerente"_s, r.text("DS_REQUERENTE")},
        {3, u"Data do Repasse"_s, r.moment("DT_REPASSE", "HR_REPASSE")},
        {4, u"Logradouro"_s, r.text("TP_LOGRADOURO")},
        {4, u"Endereço"_s, r.text("DS_LOGRADOURO")},
        {4, u"Bairro"_s, r.text("DS_BAIRRO")},
        {5, u"Observação"_s, r.text("DS_OBS_ATO")},
        {6, u"Data do Ato"_s, r.moment("DT_ATO", "HR_ATO")},
        {6, u"Data Prevista de Atendimento"_s, r.moment("DT_SLA", "HR_SLA")},
        {6, u"Data do Status"_s, r.moment("DT_STATUS", "HR_STATUS")},
        {6, u"Data da Sincronia"_s, r.moment("DT_SINCRONIA", "HR_SINCRONIA")},
        {7, u"Id Cerp Original"_s, r.text("ID_CERP_ORIGINAL")},
        {7, u"Protocolo"_s, r.text("NU_ATO_ORIGEM")},
        {7, u"Tipo do Ato"_s, r.text("ID_PD_TIPO_ATO")},
        {7, u"Origem"_s, r.text("CD_ORIGEM")},
        {8, u"Nº do Pedido"_s, r.text("NU_REQUISICAO")},
        {8, u"Nº do Ato"_s, r.text("NU_PEDIDO")},
        {8, u"Livro"_s, r.text("NM_LIVRO")},
        {8, u"Folha"_s, r.text("NU_FOLHA")},
        {8, u"Matrícula"_s, r.text("NU_RGI")},
        {8, u"Valor Total"_s, r.amount("NU_VALOR_TOTAL")},
    };
    const char letters[] = {'A', 'B', 'C', 'D', 'E', 'F'};
    // Each complement has a row to itself: index 0 gives row 9, "Complemento 1" and letter A,
    // index 5 gives row 14, "Complemento 6" and F.
    for (int i = 0; i < 6; ++i)
        boxes.append({9 + i, u"Complemento %1"_s.arg(i + 1), r.complement(letters[i])});
    return boxes;
}

} // namespace requests
