/*
 * Stands in for the windows when routines run from the command line, writing their messages to the
 * error stream and answering their questions from a table filled beforehand. A dialog with a Yes
 * button goes through that table, while input requests are cancelled. Either path can set the stop
 * reason, and the first one set is kept for the caller to read. Answers must therefore be
 * registered before the routine runs. The progress line is erased before other text is written, so
 * the two never share a line.
 */
#include "console_interaction.h"

#include "output.h"

#include "platform/terminal.h"

#include <utility>

namespace cli {

using namespace Qt::StringLiterals;
using platform::DialogButton;

ConsoleInteraction::ConsoleInteraction(FILE* errors)
    : errors_(errors),
      progressOnTerminal_(errors == stderr && platform::standardErrorIsTerminal()) {}

ConsoleInteraction::~ConsoleInteraction() {
    clearProgress();
}

// Pairs of CR and LF are replaced first, or each would become two line breaks. "A\r\rB\r" becomes
// "A\n\nB".
QString ConsoleInteraction::plain(const QString& text) {
    QString lines = text;
    lines.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    while (lines.endsWith(u'\n'))
        lines.chop(1);
    return lines;
}

void ConsoleInteraction::answer(const QString& question, bool yes) {
    answers_.insert(question, yes);
}

bool ConsoleInteraction::answerTo(const QString& question) {
    // The dialog's text ends in "?" but the registered answers do not, so one is dropped to make
    // the keys match.
    const QString key = question.endsWith(u'?') ? question.chopped(1) : question;
    Asked& asked = asked_[key];
    // Asked again after exactly what was shown between its two last askings: answering the same
    // would only turn the loop once more.
    const bool repeated = asked.once && asked.since == asked.before;
    // Done after the comparison above. The question's own text is recorded before it is answered,
    // so from the second asking on the list is not empty: the same question after the same
    // messages counts as repeated on its third asking, not its second.
    asked.before = std::exchange(asked.since, {});
    asked.once = true;
    // A question that lists what it is about is answered by its closing paragraph.
    auto given = answers_.constFind(key);
    // Takes the text after the last blank line, or the whole key when there is none.
    if (given == answers_.cend())
        given = answers_.constFind(key.section(u"\r\r"_s, -1));
    QString reason;
    if (given == answers_.cend())
        reason = u"A LINHA DE COMANDO NÃO TEM RESPOSTA PARA ESTA PERGUNTA: RESPONDIDA NÃO, E O "
                 u"COMANDO TERMINA COM FALHA."_s;
    else if (repeated && *given)
        reason = u"A MESMA PERGUNTA VOLTOU DEPOIS DAS MESMAS MENSAGENS: RESPONDIDA NÃO, PARA NÃO "
                 u"SE REPETIR SEM FIM, E O COMANDO TERMINA COM FALHA."_s;
    // A registered No that comes back is still just No and does not stop the command.
    const bool yes = reason.isEmpty() && *given;
    writeText(errors_, plain(question) + (yes ? u" SIM"_s : u" NÃO"_s) + u"\n"_s);
    if (!reason.isEmpty()) {
        writeText(errors_, reason + u"\n"_s);
        if (stopReason_.isEmpty())
            stopReason_ = reason;
    }
    return yes;
}

void ConsoleInteraction::shown(const QString& text) {
    // Every question asked so far gets the text, since each keeps its own record of what followed
    // it.
    for (Asked& asked : asked_)
        asked.since << text;
}

DialogButton ConsoleInteraction::messageDialog(const QString& text, platform::DialogKind,
                                               const QList<DialogButton>& buttons) {
    clearProgress();
    messages_ << text;
    shown(text);
    if (buttons.contains(DialogButton::Yes))
        return answerTo(text) ? DialogButton::Yes : DialogButton::No;
    writeText(errors_, plain(text) + u"\n"_s);
    return buttons.isEmpty() ? DialogButton::Ok : buttons.first();
}

// No command asks for typed input: an input box is cancelled, and like a question without an
// answer it stops the command.
bool ConsoleInteraction::textInput(const QString& caption, const QString& prompt, int, QString&) {
    unanswered(caption + u": "_s + prompt);
    return false;
}

QString ConsoleInteraction::passwordInput(const QString& caption, const QString& prompt) {
    unanswered(caption + u": "_s + prompt);
    return {};
}

void ConsoleInteraction::unanswered(const QString& request) {
    clearProgress();
    const QString reason = u"A LINHA DE COMANDO NÃO TEM RESPOSTA PARA \"%1\": CANCELADO, E O "
                           u"COMANDO TERMINA COM FALHA."_s.arg(plain(request));
    writeText(errors_, reason + u"\n"_s);
    if (stopReason_.isEmpty())
        stopReason_ = reason;
}

void ConsoleInteraction::processing(bool show, const QString& message) {
    // Kept even without a terminal, so processingVisible still answers correctly.
    processingVisible_ = show;
    if (show)
        shown(message);
    if (!progressOnTerminal_)
        return;
    if (!show) {
        clearProgress();
        return;
    }
    // Returns to the start of the line and erases it, with no line break, so each message replaces
    // the last.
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
