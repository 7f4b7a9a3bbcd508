#pragma once
// While a long operation runs (the processing window is shown), no click, key, wheel turn or
// close request reaches the program's windows: they are dropped, not queued, so a second click
// on "Importar" or an Escape never starts a second run inside the first or undoes its list.
// The screen keeps repainting. Messages and questions hide the processing window first, so the
// clerk can always answer them; the window that owns the blocker (the processing window, with its
// "Cancelar") is the one place input still reaches.

#include <QObject>

class QWidget;

namespace ui {

class InputBlocker : public QObject {
public:
    // Installed on the application for the blocker's lifetime; input to `open` and its children
    // still goes through.
    explicit InputBlocker(const QWidget* open = nullptr);
    ~InputBlocker() override;
    InputBlocker(const InputBlocker&) = delete;
    InputBlocker& operator=(const InputBlocker&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool reachesOpenWindow(const QObject* watched) const;

    const QWidget* open_;
};

} // namespace ui
