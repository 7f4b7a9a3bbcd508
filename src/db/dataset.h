#pragma once
// One in-memory table type for every list the program keeps: the orders received from the
// central, the connected systems, query results shown in grids. Columns are named (names compare
// without regard to case), rows hold QVariants, one row is current, and a sort order and a filter
// can be set; the grids show it through one table-model adapter.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <functional>

namespace db {

class Connection;
class Statement;
class Transaction;

class Dataset {
public:
    using Row = QVector<QVariant>;
    using Filter = std::function<bool(const Dataset&, int row)>;

    Dataset() = default;
    explicit Dataset(QStringList columns);

    // Reads every remaining row of an executed statement; the columns are the statement's.
    static Dataset fromStatement(Statement& statement);

    const QStringList& columns() const { return columns_; }
    int columnIndex(const QString& name) const; // -1 when absent

    // Rows as currently seen: after the filter, in the sort order.
    int rowCount() const { return static_cast<int>(view_.size()); }
    bool isEmpty() const { return view_.isEmpty(); }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& column) const;
    void setValue(int row, const QString& column, const QVariant& value);

    // The current row: -1 when the view is empty.
    int current() const { return current_; }
    void setCurrent(int row);
    bool first();
    bool next();
    bool eof() const { return current_ < 0 || current_ >= rowCount(); }
    QVariant field(const QString& column) const; // of the current row
    void setField(const QString& column, const QVariant& value);
    // Positions on the first row whose column equals the value; false (position kept) otherwise.
    bool locate(const QString& column, const QVariant& value);

    // Appends an empty row and makes it current; returns its position in the view.
    int append();
    int append(const Row& values);
    void removeCurrent();
    void clear(); // every row; the columns stay

    void sortBy(const QString& column, bool ascending = true);
    void setFilter(Filter filter);

private:
    int storeIndex(int row) const;
    void rebuildView();

    QStringList columns_;
    QVector<Row> rows_;
    QVector<int> view_; // positions in rows_, filtered and sorted
    int current_ = -1;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    Filter filter_;
};

// Every row of a query with named parameters, the first row current. On a connection it reads in
// a read-only transaction of its own, committed once read; within a transaction it reads what that
// transaction sees and leaves it open.
Dataset query(Connection& connection, const QString& sql, const QVariantMap& params = {});
Dataset query(Transaction& transaction, const QString& sql, const QVariantMap& params = {});

} // namespace db
