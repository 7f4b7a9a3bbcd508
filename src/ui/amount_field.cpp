#include "ui/amount_field.h"

#include "platform/locale.h"

#include <QDoubleValidator>
#include <QLineEdit>

namespace ui {

void acceptOnlyAmounts(QLineEdit& edit, bool negatives) {
    constexpr double kLargest = 9999999999999999.99;
    auto* validator = new QDoubleValidator(negatives ? -kLargest : 0, kLargest, 2, &edit);
    validator->setLocale(platform::brazil());
    validator->setNotation(QDoubleValidator::StandardNotation);
    edit.setValidator(validator);
}

} // namespace ui
