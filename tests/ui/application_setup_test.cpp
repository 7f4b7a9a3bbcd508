#include "ui/application.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The test entry sets the application up as the program does.
TEST(ApplicationSetUp, CaptionsStayAsGivenAndWidgetsSpeakPortuguese) {
    // A display name would be appended by the platform to every window caption.
    EXPECT_EQ(QApplication::applicationName(), u"Sondrelia"_s);
    EXPECT_EQ(QApplication::applicationDisplayName(), QApplication::applicationName());

    QDateEdit edit;
    edit.setCalendarPopup(true);
    EXPECT_EQ(edit.locale().name(), u"pt_BR"_s);
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().monthName(3), u"março"_s);
    EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat), u"seg."_s);
}

// Qt's own dialogs and menus, as the A1 file chooser and every text field's menu show them.
TEST(ApplicationSetUp, QtsOwnDialogsAndMenusSpeakPortuguese) {
    QFileDialog chooser(nullptr, u"CERTIFICADO A1"_s);
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setFileMode(QFileDialog::ExistingFile);
    auto* buttons = chooser.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QStringList texts;
    for (const QAbstractButton* button : buttons->buttons())
        texts << button->text().remove(u'&');
    EXPECT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts.contains(u"Abrir"_s)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(u"Cancelar"_s)) << texts.join(u'|').toStdString();
    auto* lookIn = chooser.findChild<QLabel*>(u"lookInLabel"_s);
    ASSERT_NE(lookIn, nullptr);
    EXPECT_EQ(lookIn->text(), QFileDialog::tr("Look in:")); // the translated caption
    EXPECT_NE(lookIn->text(), u"Look in:"_s);

    QLineEdit field;
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList items;
    for (const QAction* action : menu->actions())
        items << action->text().remove(u'&').section(u'\t', 0, 0);
    EXPECT_TRUE(items.contains(u"Desfazer"_s)) << items.join(u'|').toStdString();
    EXPECT_TRUE(items.contains(u"Colar"_s)) << items.join(u'|').toStdString();
}

} // namespace
