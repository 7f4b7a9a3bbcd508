/*
 * Builds controls that windows share and steers focus and keys around a date-range search. The
 * builders create widgets under a given parent, which then owns them through Qt's parent chain. In
 * a search window, the key handler moves from first date to second and then clicks the search
 * button; once the rows are in, focus goes to the grid or back to the first date.
 */
#include "ui/window_controls.h"

#include "platform/clock.h"
#include "ui/button_keys.h"
#include "ui/dataset_model.h"
#include "ui/date_field.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ui {

QDateEdit* datePicker(QWidget* parent, const QString& name) {
    QDateEdit* picker = dateField(parent, platform::now().date());
    picker->setObjectName(name);
    return picker;
}

// Each picker starts as a child of the bar and then moves into its caption box; a recursive
// findChild from the bar still finds it by name.
void addDateRange(QWidget* bar, QBoxLayout* row, QDateEdit*& first, QDateEdit*& second) {
    first = datePicker(bar, u"pkData1"_s);
    second = datePicker(bar, u"pkData2"_s);
    row->addWidget(labelled(bar, u"Início"_s, first));
    row->addWidget(labelled(bar, u"Fim"_s, second));
}

QWidget* labelled(QWidget* parent, const QString& caption, QWidget* control) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption, box));
    layout->addWidget(control);
    control->setParent(box);
    return box;
}

QToolButton* speedButton(QWidget* parent, const QString& name, const QString& caption,
                         const QString& hint, const QIcon& icon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumWidth(80);
    pressOnEnter(*button);
    return button;
}

QStatusBar* countStatusBar(QWidget* parent, QLabel*& count, const DatasetModel& shown) {
    auto* bar = new QStatusBar(parent);
    bar->setObjectName(QStringLiteral("Barra"));
    bar->setSizeGripEnabled(false);
    auto* caption = new QLabel(QStringLiteral("Quantidade"), bar);
    caption->setFixedWidth(70);
    bar->addWidget(caption);
    count = new QLabel(QStringLiteral("0"), bar);
    count->setObjectName(QStringLiteral("pnQuantidade"));
    count->setFixedWidth(50);
    bar->addWidget(count);
    // The label pointer is captured by value, so the caller's variable may change later. The label
    // is also the connection's context: when it is destroyed, the connection ends and the pointer
    // is not used again.
    const auto recount = [count, &shown] {
        if (!shown.suspended())
            count->setText(QString::number(shown.rowCount()));
    };
    // Shows the count of a model that was filled before this bar existed.
    recount();
    // The model changes its rows only by resetting.
    QObject::connect(&shown, &QAbstractItemModel::modelReset, count, recount);
    return bar;
}

// A row that is already current is kept. The grid's own row count is checked as well as the
// search's, since an empty model has no index (0, 0).
void showFound(int rows, QAbstractItemView* grid, QWidget* firstDate) {
    if (rows <= 0) {
        firstDate->setFocus();
        return;
    }
    grid->setFocus();
    if (!grid->currentIndex().isValid() && grid->model()->rowCount() > 0)
        grid->setCurrentIndex(grid->model()->index(0, 0));
}

// Escape closes the window whichever object is watched; Enter on anything but the two dates
// returns false and is left to the caller.
bool dateRangeKey(QWidget* window, QObject* watched, const QKeyEvent& event, QWidget* firstDate,
                  QWidget* secondDate, QAbstractButton* search) {
    const int key = event.key();
    if (key == Qt::Key_Escape) {
        window->close();
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && watched == firstDate) {
        secondDate->setFocus();
        return true;
    }
    if (enter && watched == secondDate) {
        search->click();
        return true;
    }
    return false;
}

} // namespace ui
