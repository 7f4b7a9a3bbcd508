#pragma once
// The small window that stays on top while long work runs: one centred message and, while the
// program waits on a server, "Cancelar" (Escape presses it). While it is open no user input
// reaches the program's other windows: it is application-modal itself, so the window system hands
// input to it and to nothing under it, even over a modal window; and events already queued for
// the others are dropped (ui::InputBlocker).

#include "ui/input_blocker.h"

#include <QWidget>

class QLabel;
class QPushButton;

class TFProcessando : public QWidget {
    Q_OBJECT

public:
    TFProcessando();

    void setMessage(const QString& message);
    QString message() const;

    // Shows or hides "Cancelar"; a click on it is kept until the window closes.
    void offerCancel(bool offer);
    bool cancelRequested() const { return cancelRequested_; }

    // The open processing window, found by its name; nullptr when none is open.
    static TFProcessando* find();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* label_;
    QPushButton* cancel_;
    bool cancelRequested_ = false;
    ui::InputBlocker blocker_{this};
};
