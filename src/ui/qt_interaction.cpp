#include "ui/qt_interaction.h"

#include "ui/input_box.h"
#include "ui/message_box.h"
#include "ui/processing_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QThread>

namespace ui {

platform::DialogButton QtInteraction::messageDialog(const QString& text, platform::DialogKind kind,
                                                    const QList<platform::DialogButton>& buttons) {
    const auto box = createMessageBox(text, kind, buttons);
    box->exec();
    return pressedButton(*box);
}

bool QtInteraction::textInput(const QString& caption, const QString& prompt, int maxLength,
                              QString& value) {
    const auto box = InputBox::forText(caption, prompt, maxLength, value);
    if (box->exec() != QDialog::Accepted)
        return false;
    value = box->edit()->text();
    return true;
}

QString QtInteraction::passwordInput(const QString& caption, const QString& prompt) {
    const auto box = InputBox::forPassword(caption, prompt);
    return box->exec() == QDialog::Accepted ? box->edit()->text() : QString();
}

void QtInteraction::processing(bool show, const QString& message) {
    TFProcessando* window = TFProcessando::find();
    if (!show) {
        if (!window)
            return;
        delete window;
        // The keyboard goes back to the window the run started from, whatever the window manager
        // does with the focus of a window that went away.
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->activateWindow();
        return;
    }
    const bool opening = window == nullptr;
    if (opening)
        window = new TFProcessando;
    window->setMessage(message);
    window->show();
    window->raise();
    if (opening)
        window->activateWindow(); // Escape reaches "Cancelar" without a click first
    window->repaint();
    QCoreApplication::processEvents();
}

bool QtInteraction::processingVisible() const {
    const TFProcessando* window = TFProcessando::find();
    return window && window->isVisible();
}

void QtInteraction::processEvents() {
    QCoreApplication::processEvents();
}

namespace {

// The processing window of a wait on the program's own thread; waits elsewhere, and waits with no
// processing window (whose input nothing blocks), are never offered for cancelling.
TFProcessando* waitWindow() {
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        return nullptr;
    return TFProcessando::find();
}

} // namespace

bool QtInteraction::keepWaiting() {
    TFProcessando* window = waitWindow();
    if (!window || !window->isVisible())
        return true;
    window->offerCancel(true);
    QCoreApplication::processEvents();
    return !waitCancelled();
}

void QtInteraction::waitOver() {
    if (TFProcessando* window = waitWindow())
        window->offerCancel(false);
}

bool QtInteraction::waitCancelled() const {
    const TFProcessando* window = waitWindow();
    return window && window->cancelRequested();
}

} // namespace ui
