#pragma once
// An interaction without a screen: records every message and processing text, and answers
// questions and input boxes from queues filled beforehand. Used by the tests and any headless run.

#include "platform/interaction.h"

#include <QQueue>
#include <QStringList>

namespace platform {

class ScriptedInteraction : public Interaction {
public:
    struct Message {
        QString text;
        DialogKind kind;
    };

    // Answers for the coming questions, in order; an empty queue answers "No".
    void answerQuestions(std::initializer_list<bool> answers);
    // Values for the coming input boxes, in order; nullopt-like empty queue means "Cancelar".
    void answerTextInputs(const QStringList& values);
    void answerPasswords(const QStringList& values);

    const QList<Message>& messages() const { return messages_; }
    QStringList messageTexts() const;
    const QStringList& processingTexts() const { return processingTexts_; }
    // The next wait on a server long enough to offer "Cancelar" is cancelled, as a click on it
    // would; then every further wait is, until the processing window closes.
    void cancelNextWait() { cancelArmed_ = true; }
    // How many times a waiting transfer asked whether to go on.
    int waitChecks() const { return waitChecks_; }
    void clear();

    DialogButton messageDialog(const QString& text, DialogKind kind,
                               const QList<DialogButton>& buttons) override;
    bool textInput(const QString& caption, const QString& prompt, int maxLength,
                   QString& value) override;
    QString passwordInput(const QString& caption, const QString& prompt) override;
    void processing(bool show, const QString& message) override;
    bool processingVisible() const override { return processingVisible_; }
    void processEvents() override {}
    bool keepWaiting() override;
    bool waitCancelled() const override { return cancelled_; }

private:
    QList<Message> messages_;
    QStringList processingTexts_;
    QQueue<bool> questionAnswers_;
    QQueue<QString> textAnswers_;
    QQueue<QString> passwordAnswers_;
    bool processingVisible_ = false;
    bool cancelArmed_ = false;
    bool cancelled_ = false;
    int waitChecks_ = 0;
};

} // namespace platform
