/*
 * Gives the order list windows their common frame: the constructor sets name and window flags, and
 * layOut, meant to be called once by a subclass with its own top bar, fills the window from top to
 * bottom.
 */
#include "ui/order_list_window.h"

#include "ui/dataset_model.h"
#include "ui/grid_keys.h"
#include "ui/window_controls.h"

#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

using namespace Qt::StringLiterals;

OrderListWindow::OrderListWindow(const QString& name, QWidget* parent) : QDialog(parent) {
    setObjectName(name);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
}

void OrderListWindow::layOut(QWidget* topBar, DatasetModel& model, const QString& user,
                             std::function<void()> openRow) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(topBar);
    Grid = new QTableView(this);
    Grid->setObjectName(u"Grid"_s);
    // The object name set in the constructor is the first half of this key: "FPedidos" and "ANA"
    // give "FPedidos/ANA".
    setupGrid(*Grid, model, objectName() + u'/' + user);
    openRowOnEnter(*Grid, std::move(openRow));
    layout->addWidget(Grid, 1);
    Barra = countStatusBar(this, pnQuantidade, model);
    layout->addWidget(Barra);
}

} // namespace ui
