#pragma once
// The text and password input boxes: a prompt, one edit and the default and cancel buttons,
// placed in dialog units of Arial.

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class InputBox : public QDialog {
    Q_OBJECT

public:
    QLabel* prompt() const { return prompt_; }
    QLineEdit* edit() const { return edit_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // Edit starts with `value`, all selected, and takes at most `maxLength` characters (no limit
    // when not positive); the prompt wraps at the box width.
    static std::unique_ptr<InputBox> forText(const QString& caption, const QString& prompt,
                                             int maxLength, const QString& value);
    // Edit hides each character behind "*" and takes up to 255 characters.
    static std::unique_ptr<InputBox> forPassword(const QString& caption, const QString& prompt);

private:
    InputBox(const QString& caption, const QString& prompt, const QString& okCaption);

    QLabel* prompt_;
    QLineEdit* edit_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace ui
