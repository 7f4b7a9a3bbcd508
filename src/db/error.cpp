#include "db/error.h"

#include <utility>

namespace db {

Error::Error(const QString& text, long iscCode, QString sqlState)
    : std::runtime_error(text.toStdString()), text_(text), iscCode_(iscCode),
      sqlState_(std::move(sqlState)) {}

} // namespace db
