/*
 * Builds ready-set Qt controls for windows to place. The parent passed in owns the result and
 * deletes it with itself; with a null parent the caller owns it.
 */
#include "app/window_controls.h"

#include "platform/clock.h"

#include <QDateEdit>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QDateEdit* datePicker(QWidget* parent, const QString& name) {
    auto* picker = new QDateEdit(platform::now().date(), parent);
    picker->setObjectName(name);
    picker->setDisplayFormat(u"dd/MM/yyyy"_s);
    picker->setCalendarPopup(true);
    return picker;
}

QWidget* labelled(QWidget* parent, const QString& caption, QWidget* control) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    // Zero margins let the box line up with controls that have none around them.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption, box));
    layout->addWidget(control);
    control->setParent(box);
    return box;
}

QToolButton* speedButton(QWidget* parent, const QString& name, const QString& caption,
                         const QString& hint, const QIcon& icon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // A minimum only: short captions give buttons at least 80 pixels wide, and a longer one can
    // still widen its button.
    button->setMinimumWidth(80);
    return button;
}
