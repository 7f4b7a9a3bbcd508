#pragma once
// What each stand-in must hold: its tables with their columns in order (name and DDL type), and
// its generators. The columns are the ones Sondrelia reads and writes, with the widths it relies
// on.

#include <QStringList>

#include <vector>

namespace standins_test {

struct TableShape {
    const char* table;
    QStringList columns;
};

struct DatabaseShape {
    std::vector<TableShape> tables;
    QStringList generators;
};

DatabaseShape managementShape();
DatabaseShape rgiNewerShape();
DatabaseShape rgiOlderShape();
DatabaseShape notasShape();
DatabaseShape protestoShape();
DatabaseShape protestoCentralShape();

} // namespace standins_test
