#include "ui/grid_keys.h"

#include <QKeyEvent>
#include <QTableView>

namespace ui {

namespace {

// Runs an action for the watched grid's keys while it stands on a row; other keys pass on.
class RowKeys : public QObject {
public:
    RowKeys(QTableView& grid, QList<int> keys, std::function<void()> action)
        : QObject(&grid), grid_(grid), keys_(std::move(keys)), action_(std::move(action)) {
        grid.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &grid_ || event->type() != QEvent::KeyPress)
            return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (!plain || !keys_.contains(key.key()) || !grid_.currentIndex().isValid())
            return false;
        action_();
        return true;
    }

private:
    QTableView& grid_;
    QList<int> keys_;
    std::function<void()> action_;
};

} // namespace

void openRowOnEnter(QTableView& grid, std::function<void()> open) {
    QObject::connect(&grid, &QTableView::doubleClicked, &grid, [open] { open(); });
    new RowKeys(grid, {Qt::Key_Return, Qt::Key_Enter}, std::move(open));
}

void markRowOnSpace(QTableView& grid, std::function<void()> mark) {
    new RowKeys(grid, {Qt::Key_Space}, std::move(mark));
}

} // namespace ui
