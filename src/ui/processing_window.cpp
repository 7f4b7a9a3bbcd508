/*
 * Shows a small frameless window with one message and an optional cancel button, placed by fixed
 * pixel geometry. The constructor builds everything and leaves the button hidden; offerCancel
 * divides the height between message and button. A click, or Escape routed to the same click, only
 * sets a flag, which the waiting code has to poll through cancelRequested(). find() recovers the
 * window by its object name, so callers need not keep a pointer.
 */
#include "ui/processing_window.h"

#include "ui/screen_centre.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kWidth = 260;
constexpr int kHeight = 75;
constexpr int kInset = 2;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr int kButtonMargin = 4;

} // namespace

TFProcessando::TFProcessando()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FProcessando"));
    // The newest modal window is the one the window system never blocks: shown over a modal
    // window, this one still takes the click on "Cancelar" and the keys.
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kWidth, kHeight);

    auto* outer = new QFrame(this);
    outer->setObjectName(QStringLiteral("pnFundo"));
    outer->setGeometry(0, 0, kWidth, kHeight);
    auto* inner = new QFrame(outer);
    inner->setObjectName(QStringLiteral("pnMensagem"));
    // Leaves a 2 pixel rim of the outer frame visible on each side: 260 by 75 becomes 256 by 71.
    inner->setGeometry(kInset, kInset, kWidth - 2 * kInset, kHeight - 2 * kInset);
    label_ = new QLabel(inner);
    label_->setObjectName(QStringLiteral("lbMensagem"));
    label_->setGeometry(0, 0, inner->width(), inner->height());
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setTextFormat(Qt::PlainText);
    cancel_ = new QPushButton(QStringLiteral("Cancelar"), inner);
    cancel_->setObjectName(QStringLiteral("btCancelar"));
    cancel_->setGeometry((inner->width() - kButtonWidth) / 2,
                         inner->height() - kButtonHeight - kButtonMargin, kButtonWidth,
                         kButtonHeight);
    cancel_->hide();
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // Nothing here resets the flag or enables the button again, so one cancel holds for the
        // window's whole life, even when the button is hidden and offered anew.
        cancelRequested_ = true;
        cancel_->setEnabled(false);
    });

    // Its own sheet, so that the application's style never recolours it.
    const QColor face = QApplication::palette().color(QPalette::Button);
    setStyleSheet(QStringLiteral("#pnFundo { background-color: rgb(141, 155, 160); border: none; }"
                                 "#pnMensagem { background-color: %1; border: none; }"
                                 "#lbMensagem { color: rgb(69, 69, 69); background: transparent;"
                                 " font-family: Arial; font-size: 12px; font-weight: bold; }")
                      .arg(face.name()));
    ui::centreOnScreen(*this);
}

void TFProcessando::setMessage(const QString& message) {
    label_->setText(message);
}

QString TFProcessando::message() const {
    return label_->text();
}

void TFProcessando::offerCancel(bool offer) {
    if (cancel_->isVisible() == offer)
        return;
    // The message keeps the part of the window above the button.
    const int inner = kHeight - 2 * kInset;
    // With the button shown the label shrinks from 71 to 71 - 24 - 4 = 43 pixels, so the centred
    // text does not run under it.
    label_->resize(label_->width(), offer ? inner - kButtonHeight - kButtonMargin : inner);
    cancel_->setVisible(offer);
}

void TFProcessando::keyPressEvent(QKeyEvent* event) {
    // Escape counts only while the button could be clicked; otherwise the key goes to the base
    // class.
    if (event->key() == Qt::Key_Escape && cancel_->isVisible() && cancel_->isEnabled()) {
        cancel_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

TFProcessando* TFProcessando::find() {
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        // A window of another class under this name ends the search with nullptr.
        if (window->objectName().compare(u"FProcessando", Qt::CaseInsensitive) == 0)
            return qobject_cast<TFProcessando*>(window);
    }
    return nullptr;
}
