#include "ui/date_field.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace ui {

namespace {

// Watches the field and its inner line edit: after the cursor was placed, the first digit
// starts the part it stands in afresh.
class TypingAnywhere : public QObject {
public:
    explicit TypingAnywhere(QDateEdit& field) : QObject(&field), field_(field) {
        field.installEventFilter(this);
        if (auto* text = field.findChild<QLineEdit*>())
            text->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::FocusIn:
            cursorPlaced_ = true;
            break;
        case QEvent::KeyPress:
            if (watched == &field_)
                onKey(static_cast<const QKeyEvent&>(*event));
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void onKey(const QKeyEvent& key) {
        const QString text = key.text();
        const bool digit = text.size() == 1 && text.at(0).isDigit();
        if (digit && cursorPlaced_) {
            cursorPlaced_ = false;
            field_.setSelectedSection(field_.currentSection());
            return;
        }
        switch (key.key()) {
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Right:
            cursorPlaced_ = true;
            break;
        default:
            break;
        }
    }

    QDateEdit& field_;
    bool cursorPlaced_ = true;
};

// Tab leaves the field, as from any other control, instead of walking through its parts (the
// arrows do that); Alt+Down and F4 open the calendar, as they open a combo box's list.
class DateField : public QDateEdit {
public:
    DateField(QDate date, QWidget* parent) : QDateEdit(date, parent) {}

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

    // Reached by Tab or Shift+Tab, the field starts at its first part, where a date is written
    // from (Qt would start Shift+Tab at the year).
    void focusInEvent(QFocusEvent* event) override {
        typedInPart_ = false;
        QDateEdit::focusInEvent(event);
        if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
            setCurrentSectionIndex(0);
            setSelectedSection(currentSection());
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        const bool altDown =
            event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier) != 0;
        if (calendarPopup() && (altDown || event->key() == Qt::Key_F4)) {
            openCalendar();
            return;
        }
        // The slash typed after a part's digits goes on to the next part (Qt's field would move
        // on through focusNextPrevChild, which here leaves the field). A part that filled up has
        // moved on by itself, so the slash that follows it is only the one written in the date.
        if (event->text() == QStringLiteral("/")) {
            if (typedInPart_ && currentSectionIndex() + 1 < sectionCount()) {
                setCurrentSectionIndex(currentSectionIndex() + 1);
                setSelectedSection(currentSection());
            }
            typedInPart_ = false;
            return;
        }
        const int part = currentSectionIndex();
        const bool digit = event->text().size() == 1 && event->text().at(0).isDigit();
        QDateEdit::keyPressEvent(event);
        if (currentSectionIndex() != part)
            typedInPart_ = false;
        else if (digit)
            typedInPart_ = true;
    }

private:
    // The field opens its calendar only from a press on its arrow: that press is given to it.
    void openCalendar() {
        QStyleOptionComboBox option;
        option.initFrom(this);
        option.editable = true;
        option.subControls = QStyle::SC_All;
        const QPoint arrow =
            style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this)
                .center();
        QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QDateEdit::mousePressEvent(&press);
    }

    bool typedInPart_ = false; // a digit was typed in the part the cursor stands in
};

} // namespace

QDateEdit* dateField(QWidget* parent, QDate date) {
    auto* field = new DateField(date, parent);
    field->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    field->setCalendarPopup(true);
    new TypingAnywhere(*field);
    return field;
}

} // namespace ui
