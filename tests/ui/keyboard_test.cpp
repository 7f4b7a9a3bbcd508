// The keys of a clerk who keeps the hands on the keyboard, pressed where a keyboard's keys go:
// the window with the focus.

#include "platform/locale.h"
#include "testkit/temp_dir.h"
#include "testkit/window_input.h"
#include "ui/amount_field.h"
#include "ui/button_keys.h"
#include "ui/dataset_model.h"
#include "ui/date_field.h"
#include "ui/grid_keys.h"
#include "ui/memo.h"
#include "ui/save_keys.h"
#include "ui/style.h"
#include "ui/window_controls.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A shown, active window whose controls are laid out top to bottom, in Tab order.
class Window : public QWidget {
public:
    Window() : layout_(new QVBoxLayout(this)) {}

    // Hands the control back with its own type, so a test can create, place and keep it in one
    // line. The layout does not set the Tab order: Qt follows the order in which the children were
    // given to the window, so controls must be created in the order they are added.
    template <class Control> Control* add(Control* control) {
        layout_->addWidget(control);
        return control;
    }

    // Waits until the window is really active, because the keys go to whichever window has the
    // focus, and before that it may be another one or none.
    void showActive() {
        show();
        QApplication::setActiveWindow(this);
        ASSERT_TRUE(QTest::qWaitForWindowActive(this));
    }

private:
    QVBoxLayout* layout_;
};

// Types plain characters, one key each.
void type(const char* text) {
    for (; *text != '\0'; ++text) {
        // Looked up again for each character, since a key may move the focus to another window,
        // such as a calendar that opens.
        QWindow* focus = QGuiApplication::focusWindow();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, *text);
    }
}

struct Key {
    Qt::Key key;
    // Empty by default, so a case that names just a key means that key pressed alone.
    Qt::KeyboardModifiers modifiers = {};
};

TEST(DateFieldKeys, AltDownAndF4OpenTheCalendarOtherKeysDoNot) {
    const struct {
        Key key;
        bool opens;
    } cases[] = {{{Qt::Key_F4}, true},
                 {{Qt::Key_Down, Qt::AltModifier}, true},
                 {{Qt::Key_Down}, false},
                 {{Qt::Key_Right}, false}};
    // Each case gets a window of its own, so a calendar left open or a changed date does not reach
    // the next one.
    for (const auto& c : cases) {
        Window window;
        QDateEdit* field = window.add(ui::dateField(&window, QDate(2026, 12, 15)));
        window.showActive();
        field->setFocus();
        ASSERT_TRUE(testkit::pressKey(c.key.key, c.key.modifiers));
        QCalendarWidget* calendar = field->calendarWidget();
        EXPECT_EQ(calendar->isVisible(), c.opens) << c.key.key << " " << c.key.modifiers;
        if (c.opens) {
            // The calendar takes the keys: Enter picks its day and gives the field back.
            EXPECT_EQ(QGuiApplication::focusWindow(), calendar->window()->windowHandle());
            // Left moves the calendar from 15 to 14 December; Return must then close it and write
            // that day into the field.
            ASSERT_TRUE(testkit::pressKey(Qt::Key_Left));
            ASSERT_TRUE(testkit::pressKey(Qt::Key_Return));
            EXPECT_FALSE(calendar->isVisible());
            EXPECT_EQ(field->date(), QDate(2026, 12, 14));
        }
    }
}

// A stock QDateEdit uses Tab to walk its own sections. The field must give that up whichever part
// the cursor is in, so leaving is tried both on arrival and from the month.
TEST(DateFieldKeys, TabLeavesTheFieldFromAnyPartTheArrowsWalkThem) {
    Window window;
    QDateEdit* first = window.add(ui::dateField(&window, QDate(2026, 12, 15)));
    auto* next = window.add(new QLineEdit(&window));
    window.showActive();
    first->setFocus();
    ASSERT_TRUE(testkit::pressKey(Qt::Key_Tab));
    EXPECT_EQ(QApplication::focusWidget(), next);
    ASSERT_TRUE(testkit::pressKey(Qt::Key_Backtab, Qt::ShiftModifier));
    EXPECT_EQ(QApplication::focusWidget(), first);

    // Home, then right arrows to the month, digits there; then Tab from the middle part leaves
    // too.
    ASSERT_TRUE(testkit::pressKey(Qt::Key_Home));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(testkit::pressKey(Qt::Key_Right));
    // Replaces the month alone: 15/12/2026 becomes 15/07/2026, with day and year kept.
    type("07");
    EXPECT_EQ(first->date(), QDate(2026, 7, 15));
    ASSERT_TRUE(testkit::pressKey(Qt::Key_Tab));
    EXPECT_EQ(QApplication::focusWidget(), next);
}

// A date typed the way it is written, with or without its slashes, stays in the field; the
// slash after the last part does not leave it either.
TEST(DateFieldKeys, ADateTypedWithItsSlashesFillsEachPart) {
    // The parts are day, month, year, so 01/02 is 1 February. Without slashes, two digits fill a
    // part and typing goes on in the next; in "7/8/2026" the slash has to end a part after a
    // single digit.
    const struct {
        const char* typed;
        QDate date;
    } cases[] = {{"01/02/2026", QDate(2026, 2, 1)},
                 {"01022026", QDate(2026, 2, 1)},
                 {"31/03/2025/", QDate(2025, 3, 31)},
                 {"7/8/2026", QDate(2026, 8, 7)}};
    for (const auto& c : cases) {
        Window window;
        QDateEdit* field = window.add(ui::dateField(&window, QDate(2026, 12, 15)));
        // Gives the focus somewhere to go, so that the focus check below would notice a slash or a
        // full part that leaves the field.
        window.add(new QLineEdit(&window));
        window.showActive();
        field->setFocus();
        type(c.typed);
        EXPECT_EQ(field->date(), c.date)
            << c.typed << " " << field->date().toString(Qt::ISODate).toStdString();
        EXPECT_EQ(QApplication::focusWidget(), field) << c.typed;
    }
}

// Whichever way Tab reaches the field, a date typed there is written from its first part.
TEST(DateFieldKeys, TabAndShiftTabEnterTheFieldAtItsFirstPart) {
    // Tab arrives from the control above the field and Shift+Tab from the one below it, so the
    // starting control depends on the key.
    for (const Key& key : {Key{Qt::Key_Tab}, Key{Qt::Key_Backtab, Qt::ShiftModifier}}) {
        Window window;
        auto* before = window.add(new QLineEdit(&window));
        QDateEdit* field = window.add(ui::dateField(&window, QDate(2026, 12, 15)));
        auto* after = window.add(new QLineEdit(&window));
        window.showActive();
        (key.key == Qt::Key_Tab ? before : after)->setFocus();
        ASSERT_TRUE(testkit::pressKey(key.key, key.modifiers));
        ASSERT_EQ(QApplication::focusWidget(), field);
        // The digits give 1 February only if typing starts at the day; entering backwards at the
        // year would put them in the wrong parts.
        type("01022026");
        EXPECT_EQ(field->date(), QDate(2026, 2, 1)) << key.key;
    }
}

// Sets up a grid of three names with Enter and Space handlers, followed by a line edit that Tab
// can reach. The handlers note the name at the dataset's current record, not at the grid's index,
// so the tests also prove that the record follows the selected row.
class GridKeys : public testing::Test {
protected:
    void SetUp() override {
        // Done before setupGrid is given its key, so that the grid's settings are kept in the
        // temporary directory.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        model.suspend();
        for (const QString& name : {u"ANA"_s, u"BIA"_s, u"CAIO"_s})
            data.append({name});
        model.resume();
        grid = window.add(new QTableView(&window));
        ui::setupGrid(*grid, model, u"FTeste/ANA"_s);
        ui::openRowOnEnter(*grid,
                           [this] { opened << data.value(data.current(), u"NOME"_s).toString(); });
        ui::markRowOnSpace(*grid,
                           [this] { marked << data.value(data.current(), u"NOME"_s).toString(); });
        after = window.add(new QLineEdit(&window));
        window.showActive();
        grid->setFocus();
        // Starts on BIA, the middle row: a handler stuck on the first record would show up as ANA,
        // and Down still has a row to move to.
        grid->setCurrentIndex(model.index(1, 0));
    }

    testkit::TempDir settingsDir;
    // The order of these members matters: the model is built from the dataset, and the window,
    // which owns the grid, is destroyed before the model that the grid shows.
    db::Dataset data{{u"NOME"_s}};
    ui::DatasetModel model{data, {{u"NOME"_s, 10, u"Nome"_s}}};
    Window window;
    QTableView* grid = nullptr;
    QLineEdit* after = nullptr;
    QStringList opened;
    QStringList marked;
};

TEST_F(GridKeys, EachKeyDoesWhatItsTableSays) {
    const struct {
        const char* name;
        Key key;
        QStringList opened;
        QStringList marked;
    } cases[] = {
        {"Return opens the row", {Qt::Key_Return}, {u"BIA"_s}, {}},
        {"keypad Enter opens the row", {Qt::Key_Enter, Qt::KeypadModifier}, {u"BIA"_s}, {}},
        {"Space marks the row", {Qt::Key_Space}, {}, {u"BIA"_s}},
        {"Ctrl+Return is no plain Enter", {Qt::Key_Return, Qt::ControlModifier}, {}, {}},
        {"Down only moves", {Qt::Key_Down}, {}, {}},
    };
    // Lists, focus and row are set anew for each case, because one key may leave the grid on
    // another row, as Down does.
    for (const auto& c : cases) {
        opened.clear();
        marked.clear();
        grid->setFocus();
        grid->setCurrentIndex(model.index(1, 0));
        ASSERT_TRUE(testkit::pressKey(c.key.key, c.key.modifiers));
        EXPECT_EQ(opened, c.opened) << c.name;
        EXPECT_EQ(marked, c.marked) << c.name;
    }
}

TEST_F(GridKeys, ADoubleClickOpensTheSameRowAndTabLeavesTheGrid) {
    // Sent to the viewport, the child widget that receives a table's mouse events and whose
    // coordinates visualRect() uses. BIA is current beforehand, so the first click has to move the
    // record to CAIO before the row is opened.
    testkit::doubleClick(*grid->viewport(), grid->visualRect(model.index(2, 0)).center());
    EXPECT_EQ(opened, QStringList{u"CAIO"_s});
    grid->setFocus();
    // A stock table view moves from cell to cell on Tab; here a single Tab must reach the next
    // control.
    ASSERT_TRUE(testkit::pressKey(Qt::Key_Tab));
    EXPECT_EQ(QApplication::focusWidget(), after);
}

TEST(MemoKeys, TabLeavesTheMemoCtrlEnterSavesFromIt) {
    Window window;
    QPlainTextEdit* memo = window.add(ui::memoLimitado(255, &window));
    auto* save = window.add(new QPushButton(u"Salvar"_s, &window));
    int saved = 0;
    QObject::connect(save, &QPushButton::clicked, [&saved] { ++saved; });
    ui::saveOnCtrlEnter(window, *save);
    window.showActive();
    memo->setFocus();

    type("ok");
    // A stock QPlainTextEdit would insert a tab character, so both the focus and the unchanged
    // text are checked.
    ASSERT_TRUE(testkit::pressKey(Qt::Key_Tab));
    EXPECT_EQ(QApplication::focusWidget(), save);
    EXPECT_EQ(memo->toPlainText(), u"ok"_s);

    memo->setFocus();
    const struct {
        Key key;
        int saved;
    } cases[] = {{{Qt::Key_Return}, 0},
                 {{Qt::Key_Return, Qt::ControlModifier}, 1},
                 {{Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier}, 1}};
    // The count starts at zero for each key, while the memo's text is carried through all three,
    // so the check after the loop shows what they typed together.
    for (const auto& c : cases) {
        saved = 0;
        ASSERT_TRUE(testkit::pressKey(c.key.key, c.key.modifiers));
        EXPECT_EQ(saved, c.saved) << c.key.key << " " << c.key.modifiers;
    }
    // Only the plain Enter made a new line.
    EXPECT_EQ(memo->toPlainText(), u"ok\n"_s);
}

// Looks at the drawn pixels of each button before and after Tab reaches it, then at which keys
// press the flat one. The style sheet is set on the whole application, since it is what draws the
// focus frame.
TEST(FocusFrame, TabShowsWhereEnterOrSpaceWillGoOnEveryKindOfButton) {
    const QColor kFocusFrame(0xf0, 0xa0, 0x00);
    qApp->setStyleSheet(ui::sapphireKamriStyleSheet());
    Window window;
    auto* start = window.add(new QLineEdit(&window));
    QToolButton* flat = window.add(
        ui::speedButton(&window, u"SbConsultar"_s, u"Consultar"_s, {},
                        QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    auto* ok = window.add(new QPushButton(u"Ok"_s, &window));
    // Marked as default so that the loop also proves that a default button without the focus does
    // not carry the focus colour.
    ok->setDefault(true);
    auto* salvar = window.add(new QPushButton(u"Salvar"_s, &window));
    window.showActive();
    start->setFocus();

    // Samples the leftmost pixel at half the button's height, which lies on the frame and away
    // from the corners.
    const auto edge = [](QWidget* button) {
        return button->grab().toImage().pixelColor(0, button->height() / 2);
    };
    // Must list the buttons in the order they were created, since each round presses Tab once and
    // expects the next button to take the focus.
    for (QWidget* button :
         {static_cast<QWidget*>(flat), static_cast<QWidget*>(ok), static_cast<QWidget*>(salvar)}) {
        EXPECT_NE(edge(button), kFocusFrame) << button->objectName().toStdString();
        ASSERT_TRUE(testkit::pressKey(Qt::Key_Tab));
        ASSERT_EQ(QApplication::focusWidget(), button);
        EXPECT_EQ(edge(button), kFocusFrame) << edge(button).name().toStdString();
    }
    // Space and Enter press the flat button that has the focus, once each; Enter with a
    // modifier does not.
    int pressed = 0;
    QObject::connect(flat, &QToolButton::clicked, [&pressed] { ++pressed; });
    const struct {
        Key key;
        int presses;
    } cases[] = {{{Qt::Key_Space}, 1},
                 {{Qt::Key_Return}, 1},
                 {{Qt::Key_Enter, Qt::KeypadModifier}, 1},
                 {{Qt::Key_Return, Qt::ControlModifier}, 0}};
    for (const auto& c : cases) {
        pressed = 0;
        flat->setFocus();
        ASSERT_TRUE(testkit::pressKey(c.key.key, c.key.modifiers));
        EXPECT_EQ(pressed, c.presses) << c.key.key;
    }
    // Takes the style sheet off the application again, so that later tests in the same process are
    // not drawn with it.
    qApp->setStyleSheet({});
}

// In a window where Enter moves between fields, a button is pressed by Enter only when it has the
// focus, never from a field.
TEST(FormButtonKeys, EnterPressesTheButtonWithTheFocusAndNoOtherFromAField) {
    // A real QDialog is needed, because it is the dialog that turns an Enter in a field into a
    // click on its default button, and push buttons inside a dialog qualify for that by default.
    // formButton has to prevent it and still let the focused button answer to Enter.
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    auto* salvar = new QPushButton(u"Salvar"_s, &window);
    ui::formButton(*salvar);
    layout->addWidget(field);
    layout->addWidget(salvar);
    int pressed = 0;
    QObject::connect(salvar, &QPushButton::clicked, [&pressed] { ++pressed; });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const struct {
        QWidget* focus;
        Key key;
        int presses;
    } cases[] = {{field, {Qt::Key_Return}, 0},
                 {field, {Qt::Key_Enter, Qt::KeypadModifier}, 0},
                 {salvar, {Qt::Key_Return}, 1},
                 {salvar, {Qt::Key_Enter, Qt::KeypadModifier}, 1},
                 {salvar, {Qt::Key_Space}, 1}};
    for (const auto& c : cases) {
        pressed = 0;
        c.focus->setFocus();
        ASSERT_TRUE(testkit::pressKey(c.key.key, c.key.modifiers));
        EXPECT_EQ(pressed, c.presses) << c.focus->metaObject()->className() << " " << c.key.key;
        // None of these keys may close the dialog, whether or not the button was pressed.
        EXPECT_TRUE(window.isVisible());
    }
}

TEST(AmountKeys, TheKeypadDecimalKeyTypesTheCommaAndADotBeforeTheCentsReadsAsOne) {
    // The text and the amount are checked separately, because a dot may stay in the text and still
    // be read as a decimal mark. "12.5" has one digit after the dot and reads as 12.5, while
    // "1.234" has three and reads as 1234. A refused key is dropped and typing goes on: after
    // "1,5" the second comma vanishes and the next 5 becomes the second decimal, giving "1,55".
    const struct {
        const char* name;
        // The keypad modifier is what tells the two keys apart: with it a period is typed as a
        // comma, without it the dot stays. The keypad key is tried both as a period and as a
        // comma, since what it sends depends on the keyboard layout.
        std::vector<Key> keys;
        QString text;
        std::optional<double> amount;
    } cases[] = {
        {"keypad decimal key as a dot",
         {{Qt::Key_1}, {Qt::Key_2}, {Qt::Key_Period, Qt::KeypadModifier}, {Qt::Key_5}},
         u"12,5"_s,
         12.5},
        {"keypad decimal key as a comma",
         {{Qt::Key_1}, {Qt::Key_2}, {Qt::Key_Comma, Qt::KeypadModifier}, {Qt::Key_5}},
         u"12,5"_s,
         12.5},
        {"main keyboard's dot before cents",
         {{Qt::Key_1}, {Qt::Key_2}, {Qt::Key_Period}, {Qt::Key_5}},
         u"12.5"_s,
         12.5},
        {"thousands dot",
         {{Qt::Key_1}, {Qt::Key_Period}, {Qt::Key_2}, {Qt::Key_3}, {Qt::Key_4}},
         u"1.234"_s,
         1234},
        {"letters refused", {{Qt::Key_1}, {Qt::Key_A}, {Qt::Key_0}}, u"10"_s, 10},
        {"a second comma refused",
         {{Qt::Key_1}, {Qt::Key_Comma}, {Qt::Key_5}, {Qt::Key_Comma}, {Qt::Key_5}},
         u"1,55"_s,
         1.55},
        {"a third decimal refused",
         {{Qt::Key_1}, {Qt::Key_Comma}, {Qt::Key_2}, {Qt::Key_5}, {Qt::Key_9}},
         u"1,25"_s,
         1.25},
        {"no minus without negatives", {{Qt::Key_Minus}, {Qt::Key_3}}, u"3"_s, 3},
    };
    for (const auto& c : cases) {
        Window window;
        auto* edit = window.add(new QLineEdit(&window));
        // False refuses the minus sign, so "-3" leaves just "3" in the field.
        ui::acceptOnlyAmounts(*edit, false);
        window.showActive();
        edit->setFocus();
        for (const Key& key : c.keys)
            ASSERT_TRUE(testkit::pressKey(key.key, key.modifiers));
        EXPECT_EQ(edit->text(), c.text) << c.name;
        EXPECT_EQ(platform::readAmount(edit->text()), c.amount) << c.name;
    }
}

TEST(AmountKeys, NegativesTakeTheMinus) {
    Window window;
    auto* edit = window.add(new QLineEdit(&window));
    ui::acceptOnlyAmounts(*edit, true);
    window.showActive();
    edit->setFocus();
    // These keys carry no keypad modifier, so the dot stays a dot; with one digit after it, it is
    // read as the decimal mark, giving -3.5 and not -35.
    type("-3.5");
    EXPECT_EQ(platform::readAmount(edit->text()), -3.5);
}

} // namespace
