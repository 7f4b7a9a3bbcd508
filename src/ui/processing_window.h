#pragma once
// The small window that stays on top while long work runs: one centred message, no buttons.
// While it is open no user input reaches the program's windows (ui::InputBlocker).

#include "ui/input_blocker.h"

#include <QWidget>

class QLabel;

class TFProcessando : public QWidget {
    Q_OBJECT

public:
    TFProcessando();

    void setMessage(const QString& message);
    QString message() const;

    // The open processing window, found by its name; nullptr when none is open.
    static TFProcessando* find();

private:
    QLabel* label_;
    ui::InputBlocker blocker_;
};
