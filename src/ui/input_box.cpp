/*
 * Builds two modal input dialogs on one shared constructor, which makes the controls, picks the
 * font and wires the buttons to accept and reject. The two factories then derive dialog units from
 * that font and place each control by hand, without a layout. The text box stacks its rows below
 * the measured prompt, while the password box uses fixed rows. Both fix the size and centre the
 * box last, and return it unshown.
 */
#include "ui/input_box.h"

#include "ui/dialog_units.h"
#include "ui/screen_centre.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

namespace {

// The sizes and positions are dialog units, not pixels: with an average letter width of 6 the box
// is 180 * 6 / 4 = 270 pixels wide. The edit leaves equal margins: 8 + 164 + 8 = 180.
constexpr int kBoxWidth = 180;
constexpr int kMargin = 8;
constexpr int kEditWidth = 164;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kOkLeft = 38;
constexpr int kCancelLeft = 92;
constexpr int kPasswordLength = 255;

QFont boxFont() {
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("Arial"));
    return font;
}

QPushButton* makeButton(const QString& caption, QWidget* parent, const char* name) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1StringView(name));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The controls are children of the box, which deletes them, so the raw pointers last as long as it
// does.
InputBox::InputBox(const QString& caption, const QString& prompt, const QString& okCaption)
    : prompt_(new QLabel(prompt, this)), edit_(new QLineEdit(this)),
      ok_(makeButton(okCaption, this, "btOk")),
      cancel_(makeButton(QStringLiteral("Cancelar"), this, "btCancelar")) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setWindowModality(Qt::ApplicationModal);
    setFont(boxFont());
    prompt_->setObjectName(QStringLiteral("lbPrompt"));
    prompt_->setTextFormat(Qt::PlainText);
    edit_->setObjectName(QStringLiteral("edValor"));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

std::unique_ptr<InputBox> InputBox::forText(const QString& caption, const QString& prompt,
                                            int maxLength, const QString& value) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<InputBox> box(new InputBox(caption, prompt, QStringLiteral("Ok")));
    // Polishing settles the font under any application style first, so the units and size hints
    // match what is drawn.
    box->ensurePolished();
    const DialogUnits units = DialogUnits::of(box->font());

    QLabel* label = box->prompt_;
    const int maxLabelWidth = units.x(kEditWidth);
    QSize labelSize = label->sizeHint();
    // Only a prompt wider than the edit wraps; its height then follows from the wrapped lines.
    if (labelSize.width() > maxLabelWidth) {
        label->setWordWrap(true);
        labelSize = {maxLabelWidth, label->heightForWidth(maxLabelWidth)};
    }
    label->setGeometry(units.x(kMargin), units.y(kMargin), labelSize.width(), labelSize.height());

    QLineEdit* edit = box->edit_;
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setText(value);
    edit->selectAll();
    edit->setGeometry(label->x(), label->y() + label->height() + 3, units.x(kEditWidth),
                      edit->sizeHint().height());

    // The gaps of 3, 15 and 13 are pixels and do not grow with the font, unlike the units around
    // them.
    const int buttonTop = edit->y() + edit->height() + 15;
    box->ok_->setGeometry(units.x(kOkLeft), buttonTop, units.x(kButtonWidth),
                          units.y(kButtonHeight));
    box->cancel_->setGeometry(units.x(kCancelLeft), buttonTop, units.x(kButtonWidth),
                              units.y(kButtonHeight));
    box->setFixedSize(units.x(kBoxWidth), buttonTop + units.y(kButtonHeight) + 13);
    centreOnScreen(*box);
    return box;
}

std::unique_ptr<InputBox> InputBox::forPassword(const QString& caption, const QString& prompt) {
    std::unique_ptr<InputBox> box(new InputBox(caption, prompt, QStringLiteral("OK")));
    box->ensurePolished();
    const DialogUnits units = DialogUnits::of(box->font());

    box->prompt_->move(units.x(kMargin), units.y(kMargin));
    box->prompt_->resize(box->prompt_->sizeHint());

    QLineEdit* edit = box->edit_;
    edit->setMaxLength(kPasswordLength);
    edit->setEchoMode(QLineEdit::Password);
    // 42 is the character code of "*", used in place of the style's own mask character.
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    edit->setGeometry(units.x(kMargin), units.y(19), units.x(kEditWidth),
                      edit->sizeHint().height());

    box->ok_->setGeometry(units.x(kOkLeft), units.y(41), units.x(kButtonWidth),
                          units.y(kButtonHeight));
    box->cancel_->setGeometry(units.x(kCancelLeft), units.y(41), units.x(kButtonWidth),
                              units.y(kButtonHeight));
    // The bottom margin equals the top one: buttons at 41, 14 high, plus 8 make 63 units.
    box->setFixedSize(units.x(kBoxWidth), units.y(63));
    centreOnScreen(*box);
    return box;
}

} // namespace ui
