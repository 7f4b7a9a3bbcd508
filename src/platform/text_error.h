#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

// A helper's refusal of its input (a text that is not a number, an integer out of range); the
// text is meant for the user.
class TextError : public std::runtime_error {
public:
    explicit TextError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

} // namespace platform
