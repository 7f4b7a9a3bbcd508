/*
 * Exercises the re-sending of stored orders to the registry database, checking that it writes acts
 * there while the local orders stay as they were. A test stores its orders, calls search to list
 * them in eConsulta, marks rows in the Check column and calls resend, which hands that data set to
 * requests::Reenviar. The order matters: marks are set on listed rows, so search has to run after
 * the storing and before the marking. Outcomes are read from the ATO table, the Check column and
 * the recorded messages.
 */
#include "platform/scripted_interaction.h"
#include "registers/rgi_fixture.h"
#include "requests/consultation.h"
#include "requests/reenvio.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

const QString kCertidao = u"CERTIDÃO DE ÔNUS REAIS"_s;
const QDate kDay(2017, 5, 10);

class Resend : public import_test::RgiTest {
protected:
    void SetUp() override {
        RgiTest::SetUp();
        useRgi(standins::RgiLayout::Newer);
        addFee(kCertidao, 80.25);
    }

    // Stores an order of the day; returns its ID_CERP.
    QString storeOrder(const QString& kind, const QVariantMap& values = {}) {
        QVariantMap all{{u"DS_PD_TIPO_ATO_EXT"_s, kind},
                        {u"DS_PD_DS_TIPO_PEDIDO_EXT"_s, kCertidao},
                        {u"ATO_GRATUITO"_s, u"N"_s},
                        {u"DT_PEDIDO"_s, kDay},
                        {u"ID_ATO"_s, 9}};
        // Values given by the test replace the defaults under the same key, which is how one test
        // swaps in a bad NM_LIVRO.
        all.insert(values);
        const db::Dataset row = order(all);
        resendRow(row, {u"ID_PEDIDO"_s});
        return row.field(u"ID_CERP"_s).toString();
    }
    void search() {
        // A failed ASSERT leaves only this helper, not the calling test. The sort fixes row
        // positions, because tests address rows by index.
        ASSERT_TRUE(requests::Consultar(local, kDay, kDay, eConsulta));
        eConsulta.sortBy(u"ID_PEDIDO"_s);
    }
    void markAll() { requests::Marcar(eConsulta, true); }
    bool resend() {
        auto context = rgiContext();
        return requests::Reenviar(context, eConsulta, u"ESTACAO-1"_s);
    }
    QStringList marks() const {
        QStringList made;
        for (int row = 0; row < eConsulta.rowCount(); ++row)
            made << eConsulta.value(row, u"Check"_s).toString();
        return made;
    }
    int acts() { return count(systems.FDRGI, u"SELECT COUNT(*) FROM ATO"_s); }
    // Every stored column of every order, to see that nothing local changes.
    QStringList pedidos() {
        const db::Dataset rows = query(local, u"SELECT * FROM PEDIDOS ORDER BY ID_PEDIDO"_s);
        QStringList made;
        for (int row = 0; row < rows.rowCount(); ++row)
            for (int column = 0; column < rows.columns().size(); ++column)
                made << rows.value(row, column).toString();
        return made;
    }

    // Declared before seam, which is built from it and is therefore destroyed first.
    platform::ScriptedInteraction ui;
    platform::ScopedInteraction seam{ui};
    db::Dataset eConsulta;
};

TEST_F(Resend, AnExistingActWritesNothingAndADeletedOneIsWrittenAgain) {
    const QString cerp = storeOrder(u"IMÓVEIS"_s);
    search();
    const QStringList before = pedidos();
    const struct {
        const char* step;
        bool deleteFirst;
    } steps[] = {{"first re-send writes the act", false},
                 {"the act exists: nothing is written", false},
                 {"the act was deleted: it is written again", true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        if (step.deleteFirst)
            systems.FDRGI.execute(u"DELETE FROM ATO"_s);
        // A successful re-send clears the mark, so each pass has to set it again; without that the
        // third pass would send nothing and leave ATO empty.
        markAll();
        ui.clear();
        EXPECT_TRUE(resend());
        EXPECT_EQ(act(cerp).rowCount(), 1);
        EXPECT_EQ(acts(), 1);
        EXPECT_EQ(pedidos(), before); // not even ID_ATO
        EXPECT_EQ(marks(), QStringList{u"false"_s});
        EXPECT_TRUE(ui.messages().isEmpty());
        EXPECT_EQ(ui.processingTexts(), QStringList{u"Aguarde..."_s});
        EXPECT_FALSE(ui.processingVisible());
    }
}

// Three orders become rows 0, 1 and 2. Row 0 stays unmarked, row 1 shows that the kind matches in
// lower case, and row 2 lacks the accent and so has no import, which is passed over without a
// message.
TEST_F(Resend, OnlyMarkedRowsOfAKindWithAnImportAreResent) {
    storeOrder(u"IMÓVEIS"_s);
    const QString marked = storeOrder(u"imóveis"_s);
    storeOrder(u"IMOVEIS"_s);
    search();
    EXPECT_TRUE(resend()); // no mark: nothing at all
    EXPECT_EQ(acts(), 0);
    EXPECT_TRUE(ui.messages().isEmpty());

    eConsulta.setValue(1, u"Check"_s, true);
    eConsulta.setValue(2, u"Check"_s, true); // a kind without an import
    EXPECT_TRUE(resend());
    EXPECT_EQ(acts(), 1);
    EXPECT_EQ(act(marked).rowCount(), 1);
    EXPECT_TRUE(ui.messages().isEmpty());
}

// The first act survives the second order's failure, and the third order is never reached. All
// three marks stay, so the clerk can repeat the run; the first order's existing act is then left
// alone.
TEST_F(Resend, AFailureStopsThereKeepsEarlierActsAndTheMarks) {
    const QString first = storeOrder(u"IMÓVEIS"_s);
    // A book number no integer column can hold.
    storeOrder(u"IMÓVEIS"_s, {{u"NM_LIVRO"_s, u"9999999999"_s}});
    const QString third = storeOrder(u"IMÓVEIS"_s);
    search();
    const QStringList before = pedidos();
    markAll();
    EXPECT_FALSE(resend());
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(ui.messageTexts()[0].startsWith(u"ERRO: "_s));
    EXPECT_TRUE(ui.messageTexts()[0].contains(u"9999999999"_s));
    EXPECT_EQ(act(first).rowCount(), 1);
    EXPECT_EQ(act(third).rowCount(), 0);
    EXPECT_EQ(marks(), (QStringList{u"true"_s, u"true"_s, u"true"_s}));
    EXPECT_EQ(pedidos(), before);
    EXPECT_FALSE(ui.processingVisible());
}

// One NOTAS order serves for all kinds: each statement has to find it by ID_PEDIDO alone, whatever
// kind it was written for.
TEST_F(Resend, EveryKindsStatementReadsItsOrderByParameter) {
    storeOrder(u"NOTAS"_s);
    search();
    for (const auto& kind : registers::importKinds()) {
        SCOPED_TRACE(kind.system);
        const QString sql = requests::comandoReenvio(kind);
        EXPECT_TRUE(sql.endsWith(u"WHERE ID_PEDIDO = :ID_PEDIDO"_s));
        const db::Dataset row =
            query(local, sql, {{u"ID_PEDIDO"_s, eConsulta.value(0, u"ID_PEDIDO"_s)}});
        ASSERT_EQ(row.rowCount(), 1);
        EXPECT_EQ(row.value(0, u"ID_PEDIDO"_s), eConsulta.value(0, u"ID_PEDIDO"_s));
    }
}

} // namespace
