#include "ui/amount_field.h"

#include "platform/locale.h"
#include "ui/key_filter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace ui {

namespace {

// Digits, thousands dots and one decimal comma with at most two digits after it; an optional
// leading minus. A text on its way to an amount ("", "-", "12,") is let through unfinished.
class AmountValidator : public QValidator {
public:
    AmountValidator(bool negatives, QObject* parent) : QValidator(parent), negatives_(negatives) {}

    State validate(QString& input, int&) const override {
        constexpr int kLargestWholeDigits = 16;
        const QString unsigned_ = negatives_ && input.startsWith(u'-') ? input.mid(1) : input;
        for (const QChar c : unsigned_)
            if (!c.isDigit() && c != u'.' && c != u',')
                return Invalid;
        const qsizetype comma = unsigned_.indexOf(u',');
        if (comma >= 0 && (unsigned_.indexOf(u',', comma + 1) >= 0 ||
                           unsigned_.size() - comma - 1 > 2 || unsigned_.indexOf(u'.', comma) >= 0))
            return Invalid;
        const QString whole = comma >= 0 ? unsigned_.left(comma) : unsigned_;
        if (std::count_if(whole.begin(), whole.end(), [](QChar c) { return c.isDigit(); }) >
            kLargestWholeDigits)
            return Invalid;
        return platform::readAmount(input) ? Acceptable : Intermediate;
    }

private:
    bool negatives_;
};

} // namespace

void acceptOnlyAmounts(QLineEdit& edit, bool negatives) {
    edit.setValidator(new AmountValidator(negatives, &edit));
    // The keypad's decimal key sends "." or "," by layout; in an amount it always means the comma.
    onKeyPress(edit, [&edit](const QKeyEvent& key) {
        const bool decimalKey = key.key() == Qt::Key_Period || key.key() == Qt::Key_Comma;
        if (!decimalKey || !(key.modifiers() & Qt::KeypadModifier))
            return false;
        edit.insert(QStringLiteral(","));
        return true;
    });
}

} // namespace ui
