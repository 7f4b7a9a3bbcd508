#include "ui/message_box.h"

#include "ui/app_title.h"

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>

#include <array>

namespace ui {

namespace {

using platform::DialogButton;

struct ButtonFace {
    DialogButton button;
    QMessageBox::StandardButton standard;
    const char16_t* caption;
};

// "All" has no button of its own in Qt; "Yes to all" carries it.
constexpr std::array faces{
    ButtonFace{DialogButton::Ok, QMessageBox::Ok, u"OK"},
    ButtonFace{DialogButton::Yes, QMessageBox::Yes, u"&Sim"},
    ButtonFace{DialogButton::No, QMessageBox::No, u"&Não"},
    ButtonFace{DialogButton::Cancel, QMessageBox::Cancel, u"&Cancelar"},
    ButtonFace{DialogButton::Abort, QMessageBox::Abort, u"&Abortar"},
    ButtonFace{DialogButton::Retry, QMessageBox::Retry, u"&Repetir"},
    ButtonFace{DialogButton::Ignore, QMessageBox::Ignore, u"&Ignorar"},
    ButtonFace{DialogButton::All, QMessageBox::YesToAll, u"&Todos"},
    ButtonFace{DialogButton::Help, QMessageBox::Help, u"A&juda"},
};

// A short message makes a narrow box whose title bar cuts the caption ("KELV...ELIA"): the box
// is kept wide enough for the caption in a bold title font, the bar's icon and its buttons.
void keepCaptionWhole(QMessageBox& box) {
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    constexpr int kTitleBarChrome = 160;
    const int width =
        QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarChrome;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid) {
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

} // namespace

QString displayText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

std::unique_ptr<QMessageBox> createMessageBox(const QString& text, platform::DialogKind kind,
                                              const QList<DialogButton>& buttons) {
    auto box = std::make_unique<QMessageBox>();
    box->setWindowTitle(applicationTitle());
    box->setIcon(kind == platform::DialogKind::Warning ? QMessageBox::Warning
                                                       : QMessageBox::Question);
    // Error texts may carry a server's words; they are never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(displayText(text));
    box->setWindowModality(Qt::ApplicationModal);
    for (const auto& face : faces) {
        if (!buttons.contains(face.button))
            continue;
        QPushButton* added = box->addButton(face.standard);
        added->setText(QString::fromUtf16(face.caption));
    }
    if (box->button(QMessageBox::Ok))
        box->setDefaultButton(QMessageBox::Ok);
    else if (box->button(QMessageBox::Yes))
        box->setDefaultButton(QMessageBox::Yes);
    keepCaptionWhole(*box);
    return box;
}

DialogButton pressedButton(const QMessageBox& box) {
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const auto& face : faces) {
        if (face.standard == pressed)
            return face.button;
    }
    return DialogButton::Cancel;
}

} // namespace ui
