#pragma once

#include <QString>

#include <stdexcept>

namespace db {

// The one failure type of the program: a text meant for the user (Firebird's own message when it
// comes from the server), with the ISC code and SQLSTATE kept apart when there are any.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text, long iscCode = 0, QString sqlState = {});

    const QString& text() const { return text_; }
    long iscCode() const { return iscCode_; }
    const QString& sqlState() const { return sqlState_; }

private:
    QString text_;
    long iscCode_;
    QString sqlState_;
};

} // namespace db
