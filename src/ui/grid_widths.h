#pragma once
// Column widths a clerk can read and keeps: a column starts at least as wide as its title, is
// widened to its widest date, time, status or kind when rows arrive, and the widths the clerk
// leaves are remembered per window and user in the program's settings.

#include <QObject>
#include <QSet>
#include <QString>

class QTableView;

namespace ui {

class DatasetModel;

class GridWidths : public QObject {
public:
    // `key` names the window and the user ("FPedidos/ANA"); empty keeps nothing between runs.
    GridWidths(QTableView& grid, DatasetModel& model, QString key);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setWidth(int column, int width);
    void fitTitles();
    bool holdsMoments(int column) const;
    void fitValues();
    void restore();
    void save() const;
    QString settingKey(int column) const;

    QTableView& grid_;
    DatasetModel& model_;
    QString key_;
    QSet<int> kept_;         // columns whose width came from the clerk
    bool adjusting_ = false; // the widths being set are ours, not the clerk's
};

} // namespace ui
