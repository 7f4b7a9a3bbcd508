#pragma once
// The one table model behind every grid: shows chosen columns of a db::Dataset with their titles,
// dates as dd/mm/yyyy, times as hh:mm:ss and amounts as 1.234,50. A title click sorts the data
// set ascending by that column; the grid's current row is the data set's current row.

#include "db/dataset.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class QTableView;

namespace ui {

struct GridColumn {
    QString field;
    int width; // in characters of the grid's font
    QString title;
    bool fitValues = false; // widened to its widest value when rows arrive (statuses, kinds)
};

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    DatasetModel(db::Dataset& data, QList<GridColumn> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const QList<GridColumn>& columns() const { return columns_; }
    db::Dataset& dataset() const { return data_; }

    // While the data set is being refilled the grid shows nothing and reads nothing from it;
    // resuming shows it again, on the data set's current row.
    void suspend();
    void resume();
    bool suspended() const { return suspended_; }
    // Sorts the data set ascending by the grid column's field.
    void sortByColumn(int column);

private:
    db::Dataset& data_;
    QList<GridColumn> columns_;
    bool suspended_ = false;
};

// Suspends the model for the guard's life: the grid shows the data set again however the refill
// ends, an error included. A guard inside another leaves the resuming to the outer one.
class SuspendGuard {
public:
    explicit SuspendGuard(DatasetModel& model) : model_(model), outer_(!model.suspended()) {
        model_.suspend();
    }
    ~SuspendGuard() {
        if (outer_)
            model_.resume();
    }
    SuspendGuard(const SuspendGuard&) = delete;
    SuspendGuard& operator=(const SuspendGuard&) = delete;

private:
    DatasetModel& model_;
    bool outer_;
};

// A read-only grid on the model: whole-row selection, the columns' widths (see GridWidths; kept
// under `rememberAs` when given), titles that sort on a click, and the current row kept in step
// with the data set's.
void setupGrid(QTableView& grid, DatasetModel& model, const QString& rememberAs = {});

} // namespace ui
