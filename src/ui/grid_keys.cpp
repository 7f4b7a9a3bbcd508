#include "ui/grid_keys.h"

#include "ui/key_filter.h"

#include <QKeyEvent>
#include <QTableView>

namespace ui {

namespace {

// Runs the action for the grid's keys while it stands on a row; other keys pass on.
void onRowKeys(QTableView& grid, QList<int> keys, std::function<void()> action) {
    onKeyPress(
        grid, [&grid, keys = std::move(keys), action = std::move(action)](const QKeyEvent& key) {
            if (!plainKey(key) || !keys.contains(key.key()) || !grid.currentIndex().isValid())
                return false;
            action();
            return true;
        });
}

} // namespace

void openRowOnEnter(QTableView& grid, std::function<void()> open) {
    QObject::connect(&grid, &QTableView::doubleClicked, &grid, [open] { open(); });
    onRowKeys(grid, {Qt::Key_Return, Qt::Key_Enter}, std::move(open));
}

void markRowOnSpace(QTableView& grid, std::function<void()> mark) {
    onRowKeys(grid, {Qt::Key_Space}, std::move(mark));
}

} // namespace ui
