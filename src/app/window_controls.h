#pragma once
// The controls the order windows share: date pickers starting at today, a caption over a control,
// and the large flat speed buttons of their top bars.

#include <QIcon>
#include <QString>

class QDateEdit;
class QToolButton;
class QWidget;

QDateEdit* datePicker(QWidget* parent, const QString& name);
// A box with the caption over the control; the control moves into it.
QWidget* labelled(QWidget* parent, const QString& caption, QWidget* control);
QToolButton* speedButton(QWidget* parent, const QString& name, const QString& caption,
                         const QString& hint, const QIcon& icon);
