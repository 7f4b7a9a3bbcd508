#pragma once
// The standard message box of the system: the kind's icon, the application title as caption,
// Portuguese button captions, OK (else Yes) as default button.

#include "platform/interaction.h"

#include <QMessageBox>

#include <memory>

namespace ui {

std::unique_ptr<QMessageBox> createMessageBox(const QString& text, platform::DialogKind kind,
                                              const QList<platform::DialogButton>& buttons);
// The button of the box that was pressed; Cancel when the box closed without one.
platform::DialogButton pressedButton(const QMessageBox& box);
// Messages separate paragraphs with carriage returns; the screen needs line feeds.
QString displayText(const QString& text);

} // namespace ui
