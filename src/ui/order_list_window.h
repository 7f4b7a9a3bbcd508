#pragma once
// What the order list windows (the listing and the consultation) share: a maximised window with
// its bar of controls on top, the grid of orders (Enter opens the current one) and the bar that
// counts them below.

#include <QDialog>

#include <functional>

class QDateEdit;
class QLabel;
class QStatusBar;
class QTableView;
class QToolButton;

namespace ui {

class DatasetModel;

class OrderListWindow : public QDialog {
public:
    QDateEdit* pkData1 = nullptr;
    QDateEdit* pkData2 = nullptr;
    QToolButton* SbConsultar = nullptr;
    QTableView* Grid = nullptr;
    QStatusBar* Barra = nullptr;
    QLabel* pnQuantidade = nullptr; // the second panel of Barra: the number of rows listed

protected:
    // `name` is the window's object name, under which grid widths are kept.
    OrderListWindow(const QString& name, QWidget* parent);

    // Lays out `topBar`, the grid over `model` with its widths kept for `user`, and the count bar.
    void layOut(QWidget* topBar, DatasetModel& model, const QString& user,
                std::function<void()> openRow);
};

} // namespace ui
