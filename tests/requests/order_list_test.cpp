/*
 * Checks how one order from the central becomes a row of the order list, without any call to a
 * central. orderRow builds the row from a Pedido, mPedidosBeforePost empties placeholder values in
 * it, and filterPaidOrFree limits what the list shows. The first test compares the list's layout
 * with the PEDIDOS table of a newly created database, since both must keep the same columns in the
 * same order.
 */
#include "db/local_schema.h"
#include "requests/order_list.h"
#include "testkit/firebird.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;
using requests::orderRow;

const QDateTime kNow(QDate(2017, 5, 12), QTime(8, 0), QTimeZone(-3 * 3600));

// Only the CERP and the request number are filled in, the two values that identify the order in an
// error text. Each test sets the one field it is about.
central::Pedido pedido(int nuRequisicao = 77) {
    central::Pedido p;
    p.set_id_cerp(u"bbbbbbbb-0000-4000-8000-000000000077"_s);
    p.set_nu_requisicao(nuRequisicao);
    return p;
}

// Reads the value back by name through a real list, so tests do not depend on column positions.
// The call to first makes the appended row the current one, which field reads from.
QVariant column(const db::Dataset::Row& row, const char* name) {
    db::Dataset list = requests::newOrderList();
    list.append(row);
    list.first();
    return list.field(QString::fromLatin1(name));
}

TEST(OrderList, HasTheColumnsOfPedidosInOrderWithTheirWidths) {
    // Declared first and so destroyed last: the statement, transaction and connection are closed
    // before the directory with the database file goes away.
    testkit::TempDir dir;
    const auto params = testkit::embeddedParams(dir.filePath(u"SONDRELIA.FDB"_s));
    db::createLocalDatabase(params);
    db::Connection local(params);
    local.connect();
    db::Transaction read(local);
    // Firebird pads its system names with blanks, hence TRIM. Columns that are not text have no
    // character length and read as 0, so a date column must be listed with width 0 as well.
    db::Statement fields(read,
                         u"SELECT TRIM(RF.RDB$FIELD_NAME), COALESCE(F.RDB$CHARACTER_LENGTH, 0) "
                         u"FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
                         u"RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = 'PEDIDOS' "
                         u"ORDER BY RF.RDB$FIELD_POSITION"_s);
    fields.execute();
    QStringList stored;
    while (fields.next())
        stored << fields.value(0).toString() + u':' + fields.value(1).toString();
    QStringList listed;
    for (const auto& c : requests::orderColumns())
        listed << QString(c.name) + u':' + QString::number(c.width);
    // Comparing the joined name:width texts catches a renamed, resized, missing or moved column at
    // once.
    EXPECT_EQ(listed, stored);
    EXPECT_EQ(requests::newOrderList().columns().size(), stored.size());
}

TEST(OrderList, FreeActOnlyForTheExactStatus) {
    // Only the exact text gives S. Other case, a trailing blank or an accented Í is enough for N,
    // and so is an empty status.
    const struct {
        const char* status;
        const char* flag;
    } cases[] = {{"ATO GRATUITO", "S"},  {"PAGAMENTO REALIZADO", "N"}, {"ato gratuito", "N"},
                 {"ATO GRATUITO ", "N"}, {"ATO GRATUÍTO", "N"},        {"", "N"}};
    for (const auto& c : cases) {
        auto p = pedido();
        p.set_ds_pd_status_pedido_ext(QString::fromUtf8(c.status));
        EXPECT_EQ(column(orderRow(p, 0, kNow), "ATO_GRATUITO"), QString::fromLatin1(c.flag))
            << c.status;
    }
}

TEST(OrderList, TextsLongerThanTheirColumnAreListedWhole) {
    using Setter = std::function<void(central::Pedido&, const QString&)>;
    // The widths in orderColumns describe the table and do not limit the list: each value must
    // come back uncut, such as the 27 characters of ESCRITURA DE COMPRA E VENDA.
    const struct {
        const char* column;
        const char* value;
        Setter set;
    } cases[] = {
        // Real values: the central's seal numbers and the nature of an act spelt out.
        {"NU_SELO_ORIGINAL", "EDSA 31877 QHT XY12345",
         [](auto& p, const auto& t) { p.set_nu_selo_original(t); }},
        {"NM_NATUREZA_ATO", "ESCRITURA DE COMPRA E VENDA",
         [](auto& p, const auto& t) { p.set_nm_natureza_ato(t); }},
        {"NU_NUMERO_A", "1203 BLOCO 2", [](auto& p, const auto& t) { p.set_nu_numero_a(t); }},
        {"TP_LOGRADOURO", "ESTRADA MUNICIPAL",
         [](auto& p, const auto& t) { p.set_tp_logradouro(t); }},
    };
    for (const auto& c : cases) {
        auto p = pedido();
        c.set(p, QString::fromUtf8(c.value));
        EXPECT_EQ(column(orderRow(p, 0, kNow), c.column), QString::fromUtf8(c.value)) << c.column;
    }
}

TEST(OrderList, ADateTheDatabaseCannotHoldFailsNamingTheOrderAndTheField) {
    using Setter = std::function<void(central::Pedido&, const QDateTime&)>;
    struct Case {
        const char* column;
        Setter set;
    } fields[] = {
        {"DT_PEDIDO", [](auto& p, const auto& d) { p.set_dt_pedido(d); }},
        {"DT_SLA", [](auto& p, const auto& d) { p.set_dt_sla(d); }},
        {"DT_PAGAMENTO", [](auto& p, const auto& d) { p.set_dt_pagamento(d); }},
        {"DT_STATUS", [](auto& p, const auto& d) { p.set_dt_status(d); }},
    };
    const QTimeZone zone(-3 * 3600);
    // The two storable days are the limits of the range, 1 January 1 and 31 December 9999, and the
    // other two lie one day outside. QDate has no year 0, so the day before 1 January 1 is in year
    // -1.
    struct Moment {
        QDate date;
        bool storable;
    } moments[] = {
        // 0001-01-01T00:00:00 from the central is the evening before on a machine behind UTC.
        {QDate(-1, 12, 31), false},
        {QDate(10000, 1, 1), false},
        {QDate(1, 1, 1), true},
        {QDate(9999, 12, 31), true},
    };
    for (const auto& field : fields) {
        for (const auto& m : moments) {
            // A new order for each of the 16 combinations keeps the date under test the only one
            // set, so the field named in the error is unambiguous.
            auto p = pedido();
            field.set(p, QDateTime(m.date, QTime(21, 0), zone));
            const QString label = QString::fromLatin1(field.column) + u' ' + m.date.toString();
            if (m.storable) {
                EXPECT_EQ(column(orderRow(p, 0, kNow), field.column), QVariant(m.date))
                    << label.toStdString();
                continue;
            }
            try {
                orderRow(p, 0, kNow);
                // Reached only if orderRow did not throw. The failure is recorded without ending
                // the test, so the remaining combinations still run.
                ADD_FAILURE() << label.toStdString() << " was accepted";
            } catch (const db::Error& e) {
                // Checks the opening of the text only, up to where the refused date begins; the
                // form in which that date is written is left open.
                EXPECT_TRUE(e.text().startsWith(u"O CAMPO %1 DO PEDIDO Nº 77 (CERP bbbbbbbb-0000-"
                                                u"4000-8000-000000000077) TRAZ A DATA "_s.arg(
                                                    QString::fromLatin1(field.column))))
                    << e.text().toStdString();
            }
        }
    }
}

TEST(OrderList, BeforePostEmptiesTheCentralsEmptyDateAndAZeroOrigin) {
    const QDate emptyDate(1899, 12, 31);
    const QTime evening(21, 0);
    const char* const pairs[][2] = {{"DT_ATO", "HR_ATO"},         {"DT_PEDIDO", "HR_PEDIDO"},
                                    {"DT_SLA", "HR_SLA"},         {"DT_PAGAMENTO", "HR_PAGAMENTO"},
                                    {"DT_REPASSE", "HR_REPASSE"}, {"DT_STATUS", "HR_STATUS"}};
    const db::Dataset layout = requests::newOrderList();
    auto index = [&layout](const char* name) {
        return layout.columnIndex(QString::fromLatin1(name));
    };
    for (const auto& [date, time] : pairs) {
        // The day before the empty date and an ordinary day must both survive, so clearing depends
        // on exactly 31/12/1899 and not on a date merely being old.
        for (const QDate day : {emptyDate, QDate(1899, 12, 30), QDate(2017, 5, 10)}) {
            db::Dataset::Row row(layout.columns().size());
            row[index(date)] = day;
            row[index(time)] = evening;
            // Works on the row in place. The time is 21:00 in all three runs, so it is the date
            // that decides whether the pair is cleared, and the time goes with it.
            requests::mPedidosBeforePost(row);
            const bool emptied = day == emptyDate;
            EXPECT_EQ(row[index(date)].isNull(), emptied)
                << date << " " << day.toString().toStdString();
            EXPECT_EQ(row[index(time)].isNull(), emptied) << time;
        }
    }
    // An origin of 0 means none and becomes null, a null stays null, and a real number such as 7
    // is kept.
    const struct {
        QVariant origin;
        QVariant expected;
    } origins[] = {{0, QVariant()}, {QVariant(), QVariant()}, {7, 7}};
    for (const auto& c : origins) {
        db::Dataset::Row row(layout.columns().size());
        row[index("NU_ATO_ORIGEM")] = c.origin;
        requests::mPedidosBeforePost(row);
        EXPECT_EQ(row[index("NU_ATO_ORIGEM")], c.expected) << c.origin.toString().toStdString();
    }
}

TEST(OrderList, StatusFilterKeepsOnlyTheExactPaidAndFreeTexts) {
    const char* const statuses[] = {"PAGAMENTO REALIZADO",
                                    "ATO GRATUITO",
                                    "EM EXECUÇÃO CARTÓRIO",
                                    "pagamento realizado",
                                    "PAGAMENTO REALIZADO ",
                                    "ATO GRATUÍTO",
                                    ""};
    db::Dataset list = requests::newOrderList();
    // The filter is set while the list is still empty, so it has to apply to rows appended
    // afterwards.
    requests::filterPaidOrFree(list);
    for (const char* status : statuses) {
        auto p = pedido();
        p.set_ds_pd_status_pedido_ext(QString::fromUtf8(status));
        list.append(orderRow(p, 0, kNow));
    }
    QStringList shown;
    for (int row = 0; row < list.rowCount(); ++row)
        shown << list.value(row, u"DS_PD_STATUS_PEDIDO_EXT"_s).toString();
    // Two of the seven rows remain, in the order they were appended. Lower case, a trailing blank
    // and an accented Í are each enough to hide a row.
    EXPECT_EQ(shown, (QStringList{u"PAGAMENTO REALIZADO"_s, u"ATO GRATUITO"_s}));
}

} // namespace
