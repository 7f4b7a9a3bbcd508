#pragma once
// The command line's side of the interaction seam: every message goes to standard error as it
// comes (paragraphs on lines of their own), the processing window becomes one progress line on
// standard error when it is a terminal (nothing otherwise), and questions are answered by the
// options given beforehand, each option only its own question. Nothing waits for a person.

#include "platform/interaction.h"

#include <QHash>
#include <QStringList>

#include <cstdio>

namespace cli {

class ConsoleInteraction : public platform::Interaction {
public:
    explicit ConsoleInteraction(FILE* errors = stderr);
    ~ConsoleInteraction() override;

    // The answer an option gives to one question (its text as the routine asks it, without the
    // "?" the dialog appends; or its closing paragraph, for a question that first lists what it is
    // about). Every other question is answered "No" and stops the command.
    void answer(const QString& question, bool yes);
    // Why the command must end as failed: a question it could not answer, or one that came back
    // after the same messages as the last time (a routine asking without end). Empty when none.
    const QString& stopReason() const { return stopReason_; }
    // Every message shown so far, as the windows would have shown them.
    const QStringList& messages() const { return messages_; }

    platform::DialogButton messageDialog(const QString& text, platform::DialogKind kind,
                                         const QList<platform::DialogButton>& buttons) override;
    bool textInput(const QString& caption, const QString& prompt, int maxLength,
                   QString& value) override;
    QString passwordInput(const QString& caption, const QString& prompt) override;
    void processing(bool show, const QString& message) override;
    bool processingVisible() const override { return processingVisible_; }
    void processEvents() override {}

    // A message written the way a terminal shows it: each carriage return a line break.
    static QString plain(const QString& text);

private:
    // What was shown since a question was last asked, and between its two last askings.
    struct Asked {
        QStringList since;
        QStringList before;
        bool once = false;
    };

    bool answerTo(const QString& question);
    // An input box the command cannot fill: told, and the command stops.
    void unanswered(const QString& request);
    // Something the person would have seen: a message or the processing window's text.
    void shown(const QString& text);
    void clearProgress();

    FILE* errors_;
    bool progressOnTerminal_;
    bool progressShown_ = false;
    bool processingVisible_ = false;
    QHash<QString, bool> answers_;
    QHash<QString, Asked> asked_;
    QString stopReason_;
    QStringList messages_;
};

} // namespace cli
