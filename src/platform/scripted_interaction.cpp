/*
 * Stands in for the person at the screen: answers come from queues filled beforehand, and messages
 * and processing texts are recorded for later inspection. Each question or input takes one answer
 * from its own queue, and an empty queue means "No" or a cancelled input. A simulated cancel goes
 * through two flags, armed first and then in force.
 */
#include "platform/scripted_interaction.h"

#include <utility>

namespace platform {

void ScriptedInteraction::answerQuestions(std::initializer_list<bool> answers) {
    for (bool a : answers)
        questionAnswers_.enqueue(a);
}

void ScriptedInteraction::answerTextInputs(const QStringList& values) {
    for (const auto& v : values)
        textAnswers_.enqueue(v);
}

void ScriptedInteraction::answerPasswords(const QStringList& values) {
    for (const auto& v : values)
        passwordAnswers_.enqueue(v);
}

QStringList ScriptedInteraction::messageTexts() const {
    QStringList texts;
    for (const auto& m : messages_)
        texts << m.text;
    return texts;
}

// Drops unused answers and an armed cancel along with the records, so nothing carries over into
// the next run.
void ScriptedInteraction::clear() {
    messages_.clear();
    processingTexts_.clear();
    questionAnswers_.clear();
    textAnswers_.clear();
    passwordAnswers_.clear();
    processingVisible_ = false;
    cancelArmed_ = false;
    cancelled_ = false;
    waitChecks_ = 0;
}

DialogButton ScriptedInteraction::messageDialog(const QString& text, DialogKind kind,
                                                const QList<DialogButton>& buttons) {
    messages_.append({text, kind});
    if (buttons.contains(DialogButton::Yes)) {
        // The emptiness test must come first, as an empty queue has nothing to dequeue. Answers
        // {true} give Yes, then No from there on.
        const bool yes = !questionAnswers_.isEmpty() && questionAnswers_.dequeue();
        return yes ? DialogButton::Yes : DialogButton::No;
    }
    // A box without a Yes button takes no answer from the queue.
    return buttons.isEmpty() ? DialogButton::Ok : buttons.first();
}

bool ScriptedInteraction::textInput(const QString&, const QString&, int maxLength, QString& value) {
    if (textAnswers_.isEmpty())
        return false;
    value = textAnswers_.dequeue().left(maxLength);
    return true;
}

QString ScriptedInteraction::passwordInput(const QString&, const QString&) {
    return passwordAnswers_.isEmpty() ? QString() : passwordAnswers_.dequeue().left(255);
}

void ScriptedInteraction::processing(bool show, const QString& message) {
    processingVisible_ = show;
    if (show)
        processingTexts_.append(message);
    else
        cancelled_ = false; // a cancel belongs to the run of its processing window
}

bool ScriptedInteraction::keepWaiting() {
    ++waitChecks_;
    // Reading the flag also disarms it, so one arming starts one cancel; cancelled_ then keeps the
    // answer false until processing(false) or clear().
    if (std::exchange(cancelArmed_, false))
        cancelled_ = true;
    return !cancelled_;
}

} // namespace platform
