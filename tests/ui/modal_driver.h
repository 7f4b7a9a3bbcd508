#pragma once
// Acts on the next modal window once it is on screen and its own event loop runs, as a person
// would, and closes it afterwards when the action left it open (a failed check never hangs).

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

class ModalDriver {
public:
    ModalDriver() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    }

    void onNextModal(std::function<void(QWidget&)> act) {
        act_ = std::move(act);
        acted_ = false;
        timer_.start();
    }
    bool acted() const { return acted_; }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer_.stop();
        acted_ = true;
        act_(*modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
            dialog->reject();
    }

    QTimer timer_;
    std::function<void(QWidget&)> act_;
    bool acted_ = false;
};
