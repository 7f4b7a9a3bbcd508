/*
 * Looks up a column's display title in a fixed table, falling back to the field name so that an
 * untitled column still has a heading.
 */
#include "requests/order_columns.h"

#include <QStringView>

namespace requests {

namespace {

struct Title {
    QStringView field;
    QStringView title;
};

constexpr Title kTitles[] = {
    {u"Check", u"#"},
    {u"ID_CERP", u"Cerp"},
    {u"DS_PD_TIPO_ATO_EXT", u"Atribuição"},
    {u"DT_PEDIDO", u"Data"},
    {u"HR_PEDIDO", u"Hora"},
    {u"NU_REQUISICAO", u"Nº Pedido"},
    {u"DS_PD_DS_TIPO_PEDIDO_EXT", u"Tipo do Pedido"},
    {u"DS_PD_FINALIDADE_EXT", u"Finalidade"},
    {u"DS_PD_STATUS_PEDIDO_EXT", u"Status"},
    {u"DS_REQUERENTE", u"Requerente"},
    {u"NU_VALOR_TOTAL", u"Total"},
    {u"Sincronia", u"Última Atualização"},
};

} // namespace

QString columnTitle(const QString& field) {
    // Names are compared exactly, case included: "Sincronia" finds its title, while "SINCRONIA"
    // comes back unchanged.
    for (const Title& entry : kTitles)
        if (entry.field == field)
            return entry.title.toString();
    return field;
}

} // namespace requests
