#pragma once
// The small window that stays on top while long work runs: one centred message, no buttons.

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
};
