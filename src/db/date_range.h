#pragma once

#include <QDate>

namespace db {

// True for the dates a DATE or TIMESTAMP column can hold: 01/01/0001 to 31/12/9999.
inline bool storableDate(const QDate& date) {
    return date >= QDate(1, 1, 1) && date <= QDate(9999, 12, 31);
}

} // namespace db
