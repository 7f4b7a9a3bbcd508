#pragma once
// The program's side of the interaction seam: real message boxes, input boxes and the
// processing window.

#include "platform/interaction.h"

namespace ui {

class QtInteraction : public platform::Interaction {
public:
    platform::DialogButton messageDialog(const QString& text, platform::DialogKind kind,
                                         const QList<platform::DialogButton>& buttons) override;
    bool textInput(const QString& caption, const QString& prompt, int maxLength,
                   QString& value) override;
    QString passwordInput(const QString& caption, const QString& prompt) override;
    void processing(bool show, const QString& message) override;
    bool processingVisible() const override;
    void processEvents() override;
    bool keepWaiting() override;
    void waitOver() override;
    bool waitCancelled() const override;
};

} // namespace ui
