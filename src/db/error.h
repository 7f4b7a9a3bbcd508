#pragma once

#include "platform/error.h"

namespace db {

// A failure of a Firebird database: the server's own message when it comes from the server, with
// the ISC code and SQLSTATE kept apart when there are any.
class Error : public platform::Error {
public:
    explicit Error(const QString& text, long iscCode = 0, QString sqlState = {});

    long iscCode() const { return iscCode_; }
    const QString& sqlState() const { return sqlState_; }

private:
    long iscCode_;
    QString sqlState_;
};

} // namespace db
