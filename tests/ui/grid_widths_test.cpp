/*
 * Opens grids through ui::setupGrid over a small dataset and measures the column widths that
 * result, both against Qt's size hints and against widths set in an earlier grid. The fixture
 * points QSettings at a temporary directory and clears it, so what one test stores does not reach
 * the next. Each test shows a grid first and calls fill() after that, so the widths are judged
 * once a row has arrived.
 */
#include "grid_checks.h"

#include "testkit/temp_dir.h"
#include "ui/dataset_model.h"

#include <QHeaderView>
#include <QSettings>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Columns given too few characters for their titles and values, as the windows' narrow ones.
const QList<ui::GridColumn> kColumns{{u"DT_PEDIDO"_s, 4, u"Data"_s},
                                     {u"HR_PEDIDO"_s, 4, u"Hora"_s},
                                     {u"STATUS"_s, 4, u"Status"_s, true},
                                     {u"SINCRONIA"_s, 4, u"Última Atualização"_s},
                                     {u"NOME"_s, 4, u"Nome"_s}};

class GridWidths : public testing::Test {
protected:
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings().clear();
    }

    void fill() {
        // The model is suspended while its dataset changes and resumed once the row is in.
        // Clearing first keeps repeated calls within one test at a single row.
        model.suspend();
        data.clear();
        data.append({QDate(2026, 3, 3), QTime(14, 40, 5), u"EM EXECUÇÃO CARTÓRIO"_s,
                     u"03/03/2026 - 14:40:05"_s, u"JOSÉ DA CONCEIÇÃO E SILVA PEREIRA"_s});
        model.resume();
    }

    testkit::TempDir settingsDir;
    // Must stay above the model, which is constructed from it.
    db::Dataset data{{u"DT_PEDIDO"_s, u"HR_PEDIDO"_s, u"STATUS"_s, u"SINCRONIA"_s, u"NOME"_s}};
    ui::DatasetModel model{data, kColumns};
};

TEST_F(GridWidths, TitlesDatesTimesAndStatusesAreWhole) {
    QTableView grid;
    ui::setupGrid(grid, model, u"FTeste/ANA"_s);
    grid.show();
    // There are no rows yet, so the empty list limits this check to titles.
    expectReadable(grid, {});
    fill();
    expectReadable(grid, {0, 1, 2});
    // A free text keeps the width it was given.
    EXPECT_LT(grid.columnWidth(4),
              static_cast<const QAbstractItemView&>(grid).sizeHintForColumn(4));
}

TEST_F(GridWidths, TheClerksWidthsAreKeptPerWindowAndUser) {
    // Every call builds a new grid, so a width seen by a later call cannot come from the earlier
    // widget; it has to be restored through the key.
    const auto open = [&](const QString& key, const std::function<void(QTableView&)>& act) {
        QTableView grid;
        ui::setupGrid(grid, model, key);
        grid.show();
        fill();
        act(grid);
        grid.hide(); // as when its window closes
    };
    int defaultWidth = 0;
    open(u"FTeste/ANA"_s, [&](QTableView& grid) {
        defaultWidth = grid.columnWidth(2);
        grid.horizontalHeader()->resizeSection(2, defaultWidth + 70);
        grid.horizontalHeader()->resizeSection(4, 400);
    });
    open(u"FTeste/ANA"_s, [&](QTableView& grid) {
        EXPECT_EQ(grid.columnWidth(2), defaultWidth + 70);
        EXPECT_EQ(grid.columnWidth(4), 400);
        // A width the clerk narrowed stays narrow when rows arrive.
        grid.horizontalHeader()->resizeSection(2, 30);
    });
    open(u"FTeste/ANA"_s, [&](QTableView& grid) { EXPECT_EQ(grid.columnWidth(2), 30); });
    open(u"FTeste/BIA"_s, [&](QTableView& grid) { EXPECT_EQ(grid.columnWidth(2), defaultWidth); });
    open(u"FOutra/ANA"_s, [&](QTableView& grid) { EXPECT_NE(grid.columnWidth(4), 400); });
}

} // namespace
