/*
 * Presents a data set as a flat, read-only table and ties a grid to it. Cells are read from the
 * data set on demand, with no copy kept here, so sorting and refilling are wrapped in model resets
 * that make the view read again. setupGrid links the current row both ways: selecting a row moves
 * the data set, and a reset selects the data set's row again. The data set is held by reference
 * and must outlive the model.
 */
#include "ui/dataset_model.h"

#include "db/decimal.h"
#include "platform/locale.h"
#include "platform/text.h"
#include "ui/grid_widths.h"

#include <QHeaderView>
#include <QTableView>

namespace ui {

namespace {

QString shown(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate:
        return platform::TGeral::DataTexto(value.toDate());
    case QMetaType::QTime:
        return platform::TGeral::HoraTexto(value.toTime(), true);
    case QMetaType::Double:
        return platform::formatAmount(value.toDouble());
    default:
        // Decimal is not a built-in Qt type and gets its type id at run time, so it cannot be a
        // case label and is compared here.
        if (value.metaType() == QMetaType::fromType<db::Decimal>())
            return platform::formatAmount(value.value<db::Decimal>().toDouble());
        return value.toString();
    }
}

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    // Integers are aligned like amounts but shown through toString, so 1234 appears without a
    // thousands dot.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:
        return value.metaType() == QMetaType::fromType<db::Decimal>();
    }
}

} // namespace

DatasetModel::DatasetModel(db::Dataset& data, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), data_(data), columns_(std::move(columns)) {}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    // Table cells have no children, hence 0 for a valid parent. Suspension empties the rows only;
    // columnCount is unaffected, so the titles stay visible.
    return parent.isValid() || suspended_ ? 0 : data_.rowCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    // The row is checked against the data set's present size, as an index may have been made
    // before the rows changed.
    if (!index.isValid() || suspended_ || index.row() >= data_.rowCount())
        return {};
    const QVariant value = data_.value(index.row(), columns_.at(index.column()).field);
    if (role == Qt::DisplayRole)
        return shown(value);
    if (role == Qt::TextAlignmentRole && isNumber(value))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < columns_.size())
        return columns_.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

void DatasetModel::suspend() {
    // A repeated call does nothing, so nested guards cause no extra reset.
    if (suspended_)
        return;
    beginResetModel();
    suspended_ = true;
    endResetModel();
}

void DatasetModel::resume() {
    beginResetModel();
    suspended_ = false;
    endResetModel();
}

void DatasetModel::sortByColumn(int column) {
    if (column < 0 || column >= columns_.size())
        return;
    // The reset drops the view's indexes, which would point at different records once the rows
    // have moved.
    beginResetModel();
    data_.sortBy(columns_.at(column).field);
    endResetModel();
}

void setupGrid(QTableView& grid, DatasetModel& model, const QString& rememberAs) {
    grid.setModel(&model);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the next control; the arrows move between its rows.
    grid.setTabKeyNavigation(false);
    grid.verticalHeader()->hide();
    auto* titles = grid.horizontalHeader();
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    const int letter = grid.fontMetrics().averageCharWidth();
    // Width is in characters plus two for padding: 10 characters at 7 pixels each give 70 + 14 =
    // 84 pixels.
    for (int i = 0; i < model.columns().size(); ++i)
        grid.setColumnWidth(i, model.columns().at(i).width * letter + 2 * letter);
    new GridWidths(grid, model, rememberAs);
    QObject::connect(titles, &QHeaderView::sectionClicked, &model,
                     [&model](int section) { model.sortByColumn(section); });
    // Must follow setModel, which gives the grid a new selection model. An invalid index means no
    // row is current, and the data set then keeps its position.
    QObject::connect(grid.selectionModel(), &QItemSelectionModel::currentRowChanged, &model,
                     [&model](const QModelIndex& current) {
                         if (current.isValid())
                             model.dataset().setCurrent(current.row());
                     });
    // The view connected its own reset in setModel, so it runs first and clears the current index
    // before this restores it. While suspended rowCount() is 0, so no row is selected; the check
    // also covers an empty data set.
    QObject::connect(&model, &QAbstractItemModel::modelReset, &grid, [&grid, &model] {
        const int row = model.dataset().current();
        if (row >= 0 && row < model.rowCount())
            grid.setCurrentIndex(model.index(row, 0));
    });
}

} // namespace ui
