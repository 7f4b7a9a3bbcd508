/*
 * Checks the order detail window on datasets held in memory, with no database or central behind
 * it. The tests build a one-row order list through oneOrder, hand it to TFDetalhes and read the
 * boxes back by caption. The window does its work on construction: the texts are filled and the
 * CERP is on the clipboard before any show(), so only the Escape test shows it.
 */
#include "db/decimal.h"
#include "requests/order_list.h"
#include "requests/windows/detalhes_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

const QString kCerp = u"dddddddd-0000-4000-8000-000000000042"_s;

// One order as the listing or the consultation would hold it, positioned on it.
db::Dataset oneOrder(const QVariantMap& values) {
    db::Dataset order = requests::newOrderList();
    order.append();
    order.setField(u"ID_CERP"_s, kCerp);
    // Written after the CERP, so an ID_CERP among the values would replace kCerp. Fields not named
    // here stay unset.
    for (auto it = values.begin(); it != values.end(); ++it)
        order.setField(it.key(), it.value());
    return order;
}

TEST(DetailWindow, ShowsTheOrderInItsFormatsAndCopiesItsCerp) {
    // Cleared first so that text left by an earlier test cannot satisfy the last check.
    QGuiApplication::clipboard()->clear();
    const db::Dataset order = oneOrder({
        {u"DS_PD_TIPO_ATO_EXT"_s, u"IMÓVEIS"_s},
        {u"DT_PEDIDO"_s, QDate(2017, 5, 10)},
        {u"HR_PEDIDO"_s, QTime(11, 30, 5)},
        {u"DS_COMPLEMENTO_A"_s, u"BLOCO"_s},
        {u"NU_NUMERO_A"_s, u"2"_s},
        {u"DS_COMPLEMENTO_B"_s, u"CASA"_s},
        {u"NU_VALOR_TOTAL"_s, QVariant::fromValue(db::Decimal(123450, 2))},
        {u"NU_REQUISICAO"_s, u"1001"_s},
        {u"ID_PD_TIPO_ATO"_s, 7},
    });
    TFDetalhes window(order);
    EXPECT_EQ(window.windowTitle(), u"DETALHES DO ATO"_s);
    // Decimal(123450, 2) is 1234.50 and shows as "1.234,50". A complement is its two parts joined
    // by one space, which stays when a part is missing: "CASA" alone gives "CASA " and an empty
    // pair gives " ".
    const struct {
        const char* caption;
        const char* text;
    } cases[] = {
        {"Id Cerp", "dddddddd-0000-4000-8000-000000000042"},
        {"Atribuição", "IMÓVEIS"},
        {"Data do Pedido", "10/05/2017 - 11:30:05"},
        {"Data do Ato", ""},
        {"Data do Pagamento", ""},
        {"Nº do Pedido", "1001"},
        {"Tipo do Ato", "7"},
        {"Protocolo", ""},
        {"Valor Total", "1.234,50"},
        {"Complemento 1", "BLOCO 2"},
        {"Complemento 2", "CASA "},
        {"Complemento 6", " "},
    };
    for (const auto& c : cases) {
        const QLineEdit* box = window.box(QString::fromUtf8(c.caption));
        ASSERT_NE(box, nullptr) << c.caption;
        EXPECT_EQ(box->text(), QString::fromUtf8(c.text)) << c.caption;
        EXPECT_FALSE(box->isEnabled()) << c.caption;
    }
    EXPECT_EQ(window.findChildren<QLineEdit*>().size(), 33);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kCerp);
}

TEST(DetailWindow, ActDateAndTotalFormats) {
    // The date decides whether the act is shown: an hour without a date leaves the box empty,
    // while a date without an hour shows midnight. A null total shows as "0,00".
    const struct {
        QVariant actDate;
        QVariant actTime;
        QVariant total;
        const char* act;
        const char* shownTotal;
    } cases[] = {
        {QDate(2017, 5, 9), QTime(8, 0), QVariant::fromValue(db::Decimal(0, 2)),
         "09/05/2017 - 08:00:00", "0,00"},
        {QVariant(), QTime(8, 0), QVariant::fromValue(db::Decimal(8731, 2)), "", "87,31"},
        {QDate(2017, 5, 9), QVariant(), QVariant::fromValue(db::Decimal(123456789, 2)),
         "09/05/2017 - 00:00:00", "1.234.567,89"},
        {QVariant(), QVariant(), QVariant(), "", "0,00"},
    };
    for (const auto& c : cases) {
        // The dataset is a temporary that ends with this statement, so the boxes are read after it
        // is gone.
        TFDetalhes window(oneOrder(
            {{u"DT_ATO"_s, c.actDate}, {u"HR_ATO"_s, c.actTime}, {u"NU_VALOR_TOTAL"_s, c.total}}));
        EXPECT_EQ(window.box(u"Data do Ato"_s)->text(), QString::fromLatin1(c.act));
        EXPECT_EQ(window.box(u"Valor Total"_s)->text(), QString::fromLatin1(c.shownTotal));
    }
}

TEST(DetailWindow, EscapeCloses) {
    TFDetalhes window(oneOrder({}));
    window.show();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
