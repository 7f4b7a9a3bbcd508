#pragma once
// The command line's side of the interaction seam: every message goes to standard error as it
// comes (paragraphs on lines of their own), the processing window becomes one progress line on
// standard error when it is a terminal (nothing otherwise), and questions are answered by the
// options given beforehand. Nothing waits for a person.

#include "platform/interaction.h"

#include <QStringList>

#include <cstdio>
#include <optional>

namespace cli {

class ConsoleInteraction : public platform::Interaction {
public:
    explicit ConsoleInteraction(FILE* errors = stderr);
    ~ConsoleInteraction() override;

    // The answer to every yes/no question; without one a question is answered "No".
    void answerQuestions(bool answer) { answer_ = answer; }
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
    void clearProgress();

    FILE* errors_;
    bool progressOnTerminal_;
    bool progressShown_ = false;
    bool processingVisible_ = false;
    std::optional<bool> answer_;
    QStringList messages_;
};

} // namespace cli
