/*
 * Builds the database error from its message, code and SQLSTATE, storing both codes.
 */
#include "db/error.h"

#include <utility>

namespace db {

Error::Error(const QString& text, long iscCode, QString sqlState)
    : platform::Error(platform::ErrorKind::Database, text), iscCode_(iscCode),
      sqlState_(std::move(sqlState)) {}

} // namespace db
