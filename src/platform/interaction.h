#pragma once
// The seam between the routines and the person in front of them. Every message, question, input
// box and the processing window go through the one Interaction installed here: Qt dialogs in the
// program, a scripted implementation in tests and headless runs.

#include <QList>
#include <QString>

namespace platform {

enum class DialogKind { Warning, Confirmation };
enum class DialogButton { Ok, Yes, No, Cancel, Abort, Retry, Ignore, All, Help };

class Interaction {
public:
    virtual ~Interaction() = default;

    // A modal message box titled with the application title; returns the button pressed.
    virtual DialogButton messageDialog(const QString& text, DialogKind kind,
                                       const QList<DialogButton>& buttons) = 0;
    // Text input box; true and the edited value for "Ok", false and the value untouched otherwise.
    virtual bool textInput(const QString& caption, const QString& prompt, int maxLength,
                           QString& value) = 0;
    // Password input box; the typed text, or empty text when cancelled.
    virtual QString passwordInput(const QString& caption, const QString& prompt) = 0;
    // Shows (replacing its text) or hides the processing window.
    virtual void processing(bool show, const QString& message) = 0;
    virtual bool processingVisible() const = 0;
    // Lets pending window messages run (repaints, queued clicks).
    virtual void processEvents() = 0;

    // Asked now and then while a transfer waits on a server: the open processing window offers
    // "Cancelar" and pending window messages run. False once the person cancelled: the transfer
    // ends at once, and so does every further one until the processing window closes.
    virtual bool keepWaiting() { return true; }
    // The wait is over: the processing window no longer offers "Cancelar".
    virtual void waitOver() {}
    // Whether the person cancelled a wait of the open processing window (no messages run).
    virtual bool waitCancelled() const { return false; }
};

// The installed interaction. Without one installed, a scripted interaction that answers "No" and
// cancels every input is used, so a headless run never blocks on a dialog.
Interaction& interaction();
// Installs (or, with nullptr, removes) the interaction; the caller keeps ownership.
void setInteraction(Interaction* current);

// Installs an interaction for the lifetime of this guard and restores the previous one after.
class ScopedInteraction {
public:
    explicit ScopedInteraction(Interaction& current);
    ~ScopedInteraction();
    ScopedInteraction(const ScopedInteraction&) = delete;
    ScopedInteraction& operator=(const ScopedInteraction&) = delete;

private:
    Interaction* previous_;
};

} // namespace platform
