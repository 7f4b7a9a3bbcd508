/*
 * Stores rows in rows_ and shows them through view_, a list of indices into rows_ that
 * rebuildView() filters and sorts. Row numbers given to the public methods are positions in that
 * view, translated by storeIndex(). Adding or removing rows and changing the sort or filter
 * rebuild the view, so a position may then show a different row.
 */
#include "db/dataset.h"

#include "db/error.h"
#include "db/firebird.h"

#include <algorithm>
#include <numeric>

namespace db {

Dataset::Dataset(QStringList columns) : columns_(std::move(columns)) {}

Dataset Dataset::fromStatement(Statement& statement) {
    QStringList names;
    for (const auto& column : statement.columns())
        names << column.name;
    Dataset data(names);
    const auto count = names.size();
    while (statement.next()) {
        Row row;
        row.reserve(count);
        for (int i = 0; i < count; ++i)
            row.append(statement.value(i));
        data.rows_.append(std::move(row));
    }
    // The rows went straight into rows_, so none is visible until the view is built.
    data.rebuildView();
    return data;
}

int Dataset::columnIndex(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Dataset::storeIndex(int row) const {
    // Also catches field access with no current row, since current_ is then -1 or past the end.
    if (row < 0 || row >= rowCount())
        throw Error(QStringLiteral("Linha %1 fora do conjunto de dados.").arg(row));
    return view_.at(row);
}

QVariant Dataset::value(int row, int column) const {
    if (column < 0 || column >= columns_.size())
        throw Error(QStringLiteral("Coluna %1 fora do conjunto de dados.").arg(column));
    return rows_.at(storeIndex(row)).at(column);
}

QVariant Dataset::value(int row, const QString& column) const {
    const int index = columnIndex(column);
    if (index < 0)
        throw Error(QStringLiteral("Campo '%1' não encontrado.").arg(column));
    return value(row, index);
}

void Dataset::setValue(int row, const QString& column, const QVariant& value) {
    const int index = columnIndex(column);
    if (index < 0)
        throw Error(QStringLiteral("Campo '%1' não encontrado.").arg(column));
    // The view is not rebuilt here: an edited row keeps its place, even against the sort or
    // filter, until the next rebuild.
    rows_[storeIndex(row)][index] = value;
}

void Dataset::setCurrent(int row) {
    current_ = (row >= 0 && row < rowCount()) ? row : -1;
}

bool Dataset::first() {
    setCurrent(0);
    return !eof();
}

bool Dataset::next() {
    // Stepping past the last row leaves current_ at rowCount(), where eof() is true; an empty view
    // stays at -1.
    if (current_ >= 0)
        ++current_;
    return !eof();
}

QVariant Dataset::field(const QString& column) const {
    return value(current_, column);
}

void Dataset::setField(const QString& column, const QVariant& value) {
    setValue(current_, column, value);
}

bool Dataset::locate(const QString& column, const QVariant& value) {
    const int index = columnIndex(column);
    if (index < 0)
        throw Error(QStringLiteral("Campo '%1' não encontrado.").arg(column));
    for (int row = 0; row < rowCount(); ++row)
        if (rows_.at(view_.at(row)).at(index) == value) {
            current_ = row;
            return true;
        }
    return false;
}

int Dataset::append() {
    return append(Row(columns_.size()));
}

int Dataset::append(const Row& values) {
    Row row = values;
    // A short row is filled up with invalid variants and a long one is cut to the column count.
    row.resize(columns_.size());
    rows_.append(row);
    const int stored = static_cast<int>(rows_.size()) - 1;
    rebuildView();
    // Sorting can put the new row anywhere and the filter can hide it. With 10 and 30 stored and
    // sorted ascending, appending 20 gives the view 0, 2, 1, so the result is position 1; a hidden
    // row gives -1 and leaves no row current.
    const auto at = std::find(view_.cbegin(), view_.cend(), stored);
    current_ = at == view_.cend() ? -1 : static_cast<int>(at - view_.cbegin());
    return current_;
}

void Dataset::removeCurrent() {
    if (eof())
        return;
    const int row = current_;
    // Removal shifts the indices of the later rows, so view_ is stale until rebuilt. The saved
    // position then shows the following row, or the new last one: removing position 2 of three
    // rows leaves 1 current.
    rows_.remove(view_.at(row));
    rebuildView();
    setCurrent(std::min(row, rowCount() - 1));
}

void Dataset::clear() {
    rows_.clear();
    rebuildView();
}

void Dataset::sortBy(const QString& column, bool ascending) {
    // An unknown column gives -1, which means no sorting and brings back the stored order.
    sortColumn_ = columnIndex(column);
    sortAscending_ = ascending;
    rebuildView();
}

void Dataset::setFilter(Filter filter) {
    filter_ = std::move(filter);
    rebuildView();
}

void Dataset::rebuildView() {
    view_.clear();
    // The filter sees stored rows; give it a view of all rows while it decides.
    QVector<int> all(rows_.size());
    std::iota(all.begin(), all.end(), 0);
    if (filter_) {
        view_ = all;
        // Survivors are gathered apart, because shrinking view_ during the loop would renumber the
        // rows the filter has yet to see.
        QVector<int> kept;
        for (int row = 0; row < view_.size(); ++row)
            if (filter_(*this, row))
                kept.append(view_.at(row));
        view_ = kept;
    } else {
        view_ = all;
    }
    if (sortColumn_ >= 0) {
        const int column = sortColumn_;
        const bool ascending = sortAscending_;
        // Rows with equal keys keep their stored order in both directions, since descending swaps
        // the test instead of reversing the result.
        std::stable_sort(view_.begin(), view_.end(), [&](int a, int b) {
            const auto order = QVariant::compare(rows_.at(a).at(column), rows_.at(b).at(column));
            return ascending ? order == QPartialOrdering::Less : order == QPartialOrdering::Greater;
        });
    }
    // Keeps the position, not the row, within the new bounds; -1 becomes 0 as soon as there is a
    // row to show.
    current_ = view_.isEmpty() ? -1 : std::clamp(current_, 0, rowCount() - 1);
}

Dataset query(Transaction& transaction, const QString& sql, const QVariantMap& params) {
    Statement statement(transaction, sql);
    statement.bindAll(params).execute();
    Dataset rows = Dataset::fromStatement(statement);
    rows.first();
    return rows;
}

Dataset query(Connection& connection, const QString& sql, const QVariantMap& params) {
    Transaction read(connection, Transaction::Access::ReadOnly);
    Dataset rows = query(read, sql, params);
    // The rows are all in memory by now, so nothing remains to be fetched when the transaction
    // ends.
    read.commit();
    return rows;
}

} // namespace db
