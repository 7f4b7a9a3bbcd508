#include "console_interaction.h"

#include "output.h"

#include "platform/terminal.h"

namespace cli {

using namespace Qt::StringLiterals;
using platform::DialogButton;

ConsoleInteraction::ConsoleInteraction(FILE* errors)
    : errors_(errors),
      progressOnTerminal_(errors == stderr && platform::standardErrorIsTerminal()) {}

ConsoleInteraction::~ConsoleInteraction() {
    clearProgress();
}

QString ConsoleInteraction::plain(const QString& text) {
    QString lines = text;
    lines.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    while (lines.endsWith(u'\n'))
        lines.chop(1);
    return lines;
}

DialogButton ConsoleInteraction::messageDialog(const QString& text, platform::DialogKind,
                                               const QList<DialogButton>& buttons) {
    clearProgress();
    messages_ << text;
    const bool question = buttons.contains(DialogButton::Yes);
    const bool yes = question && answer_.value_or(false);
    writeText(errors_,
              plain(text) + (question ? (yes ? u" SIM"_s : u" NÃO"_s) : QString()) + u"\n"_s);
    if (question)
        return yes ? DialogButton::Yes : DialogButton::No;
    return buttons.isEmpty() ? DialogButton::Ok : buttons.first();
}

// No command asks for typed input: an input box is cancelled.
bool ConsoleInteraction::textInput(const QString&, const QString&, int, QString&) {
    return false;
}

QString ConsoleInteraction::passwordInput(const QString&, const QString&) {
    return {};
}

void ConsoleInteraction::processing(bool show, const QString& message) {
    processingVisible_ = show;
    if (!progressOnTerminal_)
        return;
    if (!show) {
        clearProgress();
        return;
    }
    writeText(errors_, u"\r\x1b[K"_s + message);
    progressShown_ = true;
}

void ConsoleInteraction::clearProgress() {
    if (!progressShown_)
        return;
    writeText(errors_, u"\r\x1b[K"_s);
    progressShown_ = false;
}

} // namespace cli
