#pragma once
// The benchmark's workload: rows of a real-estate act (about 40 columns of the kinds the imports
// write), the same rows for our layer and for isql-fb.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace bench {

using Row = std::vector<QVariant>;

// CREATE TABLE for the act table.
QString createActTable();
// The column names, in the table's order.
QStringList actColumns();
// "INSERT INTO ATO (...) VALUES (:ID_ATO, ...)": one named parameter per column.
QString insertAct();
// Deterministic rows; ids start at 1.
std::vector<Row> actRows(int count);
// The same inserts as an isql script in one transaction, in Latin-1.
QByteArray isqlScript(const std::vector<Row>& rows);

} // namespace bench
