// View > Dark Look: three exclusive items, the choice remembered, and put in force at once
// on the window and on every document's field, margins included; a user's colours win.
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "preview/frmpreferences.h"
#include "preview/preferences.h"
#include "view/lookcommands.h"
#include "common/darklook.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/editortestbase.h"
#include "support/testenv.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QTabBar>
#include <QTest>

using darklook::Choice;

// Lets QtTest keep a Choice in a data column and QFETCH read it back. The macro has to stand
// outside any namespace and before the first such use.
Q_DECLARE_METATYPE(darklook::Choice)

namespace {
using Sci = QsciScintillaBase;

// Scintilla packs a colour with red in the lowest byte, so 0x0000FF is red and 0x800000 is navy.
// The mask keeps the three colour bytes, which makes the result comparable with FieldColors
// values.
quint32 styleBack(TextField *f, int style)
{
    return quint32(f->SendScintilla(Sci::SCI_STYLEGETBACK, style)) & 0xFFFFFF;
}

quint32 styleFore(TextField *f, int style)
{
    return quint32(f->SendScintilla(Sci::SCI_STYLEGETFORE, style)) & 0xFFFFFF;
}

const char *itemName(Choice c)
{
    // There is no default case, so a compiler can warn when Choice gains a value. FollowDesktop
    // leaves the switch and gets the name returned below it.
    switch (c) {
    case Choice::AlwaysLight:
        return "mnuViewDarkLookLight";
    case Choice::AlwaysDark:
        return "mnuViewDarkLookDark";
    case Choice::FollowDesktop:
        break;
    }
    return "mnuViewDarkLookDesktop";
}
} // namespace

// Each test row gets its own editor from init(). The Look, however, is one object for the whole
// process and outlives the editors, so cleanup() has to put it back or one row's choice would leak
// into the next.
class TestDarkLookMenu : public EditorTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void submenuEndsTheViewMenu();
    void choiceAppliesEverywhereAndIsRemembered_data();
    void choiceAppliesEverywhereAndIsRemembered();
    void chosenColoursWin_data();
    void chosenColoursWin();
    void lightIsTodaysLook();

private:
    QTemporaryDir m_home;
    // The application palette from before the first editor opens; lightIsTodaysLook() expects to
    // find it again after a trip through the dark look.
    QPalette m_startPalette;
    // Asked of the window at each call, because txtMain changes with the active document. Keep the
    // returned pointer only to go on watching one particular document.
    TextField *field() const { return m_editor->main()->txtMain; }
    QAction *item(const char *name) const
    {
        return m_editor->main()->requireMenuItem(QString::fromLatin1(name));
    }
};

void TestDarkLookMenu::initTestCase()
{
    QVERIFY(m_home.isValid());
    testenv::isolateSettings(m_home);
    m_startPalette = QGuiApplication::palette();
    // The desktop's look is set by hand, so the results don't depend on the machine running the
    // tests.
    darklook::Look::instance().setDesktopDark(false);
}

void TestDarkLookMenu::init()
{
    QVERIFY(openFreshEditor());
}

void TestDarkLookMenu::cleanup()
{
    // A failed check returns from its test at once, so the reset belongs here, where it runs after
    // failures too.
    closeEditor();
    darklook::Look::instance().setChoice(Choice::FollowDesktop);
    darklook::Look::instance().setDesktopDark(false);
}

void TestDarkLookMenu::submenuEndsTheViewMenu()
{
    const QList<QAction *> view =
        m_editor->main()->requireMenu(QStringLiteral("mnuView"))->actions();
    // Guards the at(size - 2) below, which needs at least two entries.
    QVERIFY(view.size() >= 2);
    QVERIFY(view.at(view.size() - 2)->isSeparator());
    QMenu *look = view.constLast()->menu();
    QVERIFY(look);
    QCOMPARE(look->title(), QStringLiteral("Dar&k Look"));
    QStringList captions;
    for (QAction *a : look->actions()) {
        captions << a->text();
        QVERIFY(a->isCheckable());
        // The exclusive group is what unchecks the old item when another is chosen. The null check
        // comes first, as an action may have no group.
        QVERIFY(a->actionGroup() && a->actionGroup()->isExclusive());
        QVERIFY(a->shortcut().isEmpty());
    }
    QCOMPARE(captions, (QStringList{"Follow the &Desktop", "Always &Light", "Always D&ark"}));
    // Nothing stored: the desktop is followed.
    QVERIFY(item("mnuViewDarkLookDesktop")->isChecked());
    QCOMPARE(darklook::Look::instance().choice(), Choice::FollowDesktop);
}

void TestDarkLookMenu::choiceAppliesEverywhereAndIsRemembered_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<bool>("desktopDark");
    QTest::addColumn<bool>("dark");
    // The six rows are all pairs of choice and desktop. The desktop's look decides only under
    // FollowDesktop; the other two choices ignore it.
    QTest::newRow("desktop/light-desktop") << Choice::FollowDesktop << false << false;
    QTest::newRow("desktop/dark-desktop") << Choice::FollowDesktop << true << true;
    QTest::newRow("light/light-desktop") << Choice::AlwaysLight << false << false;
    QTest::newRow("light/dark-desktop") << Choice::AlwaysLight << true << false;
    QTest::newRow("dark/light-desktop") << Choice::AlwaysDark << false << true;
    QTest::newRow("dark/dark-desktop") << Choice::AlwaysDark << true << true;
}

void TestDarkLookMenu::choiceAppliesEverywhereAndIsRemembered()
{
    QFETCH(Choice, choice);
    QFETCH(bool, desktopDark);
    QFETCH(bool, dark);
    darklook::Look::instance().setDesktopDark(desktopDark);
    m_editor->LoadApplication(QString());
    item("mnuViewLineNumbers")->trigger();
    // A second document: the tab bar shows, and the first field is no longer the active one.
    TextField *first = field();
    item("mnuFileNewTab")->trigger();
    TextField *second = field();
    QVERIFY(first != second);

    // The other two items first, so that each row's choice is a change.
    for (Choice other : {Choice::AlwaysDark, Choice::AlwaysLight, Choice::FollowDesktop}) {
        if (other != choice)
            item(itemName(other))->trigger();
    }
    item(itemName(choice))->trigger();
    QVERIFY(item(itemName(choice))->isChecked());
    QCOMPARE(darklook::inForce(), dark);

    const darklook::FieldColors want = dark ? darklook::kDarkColors : darklook::kDesignedColors;
    // The first field belongs to the tab in the background, so a look applied only to the active
    // document fails here.
    for (TextField *f : {first, second}) {
        QCOMPARE(styleBack(f, Sci::STYLE_DEFAULT), want.back);
        QCOMPARE(styleFore(f, Sci::STYLE_DEFAULT), want.text);
    }
    // The line numbers take the field's colours.
    QCOMPARE(styleBack(second, Sci::STYLE_LINENUMBER), want.back);
    QCOMPARE(styleFore(second, Sci::STYLE_LINENUMBER), want.text);
    // The window and its tab bar follow the application palette.
    // Qt hands the application palette on to the widgets from the event loop.
    QCoreApplication::processEvents();
    // Lightness runs from 0 to 255, and the middle parts dark from light without fixing exact
    // palette colours. On the tab bar the text is checked the opposite way: light text in the dark
    // look.
    QCOMPARE(m_editor->main()->palette().color(QPalette::Window).lightness() < 128, dark);
    QTabBar *bar = m_editor->main()->findChild<QTabBar *>();
    QVERIFY(bar);
    QCOMPARE(bar->palette().color(QPalette::Window).lightness() < 128, dark);
    QCOMPARE(bar->palette().color(QPalette::ButtonText).lightness() >= 128, dark);
    // The preferences' swatches show what the field shows.
    frmPreferences *prefsWindow = m_editor->preferences()->window();
    QCOMPARE(prefsWindow->textColor(), want.text);
    QCOMPARE(prefsWindow->backColor(), want.back);

    QCOMPARE(m_store->ReadSetting(QStringLiteral("Tagloom"), QStringLiteral("DarkLook"),
                                  QStringLiteral("Look"), QString()),
             darklook::settingOf(choice));
    // The next run: the same item checked and the same look in force.
    darklook::Look::instance().setChoice(choice == Choice::AlwaysDark ? Choice::AlwaysLight
                                                                      : Choice::AlwaysDark);
    restart();
    m_editor->LoadApplication(QString());
    QVERIFY(item(itemName(choice))->isChecked());
    QCOMPARE(darklook::inForce(), dark);
    // first and second belonged to the editor before the restart, so the field is fetched anew.
    QCOMPARE(styleBack(field(), Sci::STYLE_DEFAULT), want.back);
}

void TestDarkLookMenu::chosenColoursWin_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::newRow("dark") << Choice::AlwaysDark;
    QTest::newRow("light") << Choice::AlwaysLight;
}

void TestDarkLookMenu::chosenColoursWin()
{
    QFETCH(Choice, choice);
    // Yellow text on navy, chosen in the preferences.
    m_store->WriteSetting(QStringLiteral("Tagloom"), QStringLiteral("Settings"),
                          QStringLiteral("TextColor"), QString::number(0x00FFFF));
    m_store->WriteSetting(QStringLiteral("Tagloom"), QStringLiteral("Settings"),
                          QStringLiteral("BGColor"), QString::number(0x800000));
    restart();
    m_editor->LoadApplication(QString());
    item("mnuViewLineNumbers")->trigger();
    item(itemName(choice))->trigger();
    // The expected values are the same in both rows: the look changes, the field, its margin and
    // the swatch do not.
    QCOMPARE(styleBack(field(), Sci::STYLE_DEFAULT), quint32(0x800000));
    QCOMPARE(styleFore(field(), Sci::STYLE_DEFAULT), quint32(0x00FFFF));
    QCOMPARE(styleBack(field(), Sci::STYLE_LINENUMBER), quint32(0x800000));
    QCOMPARE(m_editor->preferences()->window()->backColor(), quint32(0x800000));
    // A new document's field gets them too.
    item("mnuFileNewTab")->trigger();
    QCOMPARE(styleBack(field(), Sci::STYLE_DEFAULT), quint32(0x800000));
    QCOMPARE(styleFore(field(), Sci::STYLE_DEFAULT), quint32(0x00FFFF));
}

void TestDarkLookMenu::lightIsTodaysLook()
{
    m_editor->LoadApplication(QString());
    item("mnuViewLineNumbers")->trigger();
    item("mnuViewHighlighting")->trigger();
    // Markup with a tag, an attribute and an entity gives the highlighting something to colour.
    // Events are then processed, so pending work is done before the styles are recorded.
    field()->SetText(QStringLiteral("<p class=\"a\">text &amp; more</p>\n"));
    QCoreApplication::processEvents();
    QList<quint32> before;
    // Text and back colours alternate, so style s sits at 2s and 2s + 1: a mismatch at index 67 is
    // the back colour of style 33, the line numbers.
    for (int style = 0; style < 128; ++style)
        before << styleFore(field(), style) << styleBack(field(), style);
    item("mnuViewDarkLookDark")->trigger();
    // Without this check, the comparison below would also pass if the Dark item did nothing at
    // all.
    QVERIFY(styleBack(field(), Sci::STYLE_LINENUMBER) != 0xFFFFFFu);
    item("mnuViewDarkLookLight")->trigger();
    QList<quint32> after;
    for (int style = 0; style < 128; ++style)
        after << styleFore(field(), style) << styleBack(field(), style);
    QCOMPARE(after, before);
    // The palette belongs to the application, not the field, so the styles alone would not show a
    // dark palette left behind.
    QCOMPARE(QGuiApplication::palette(), m_startPalette);
}

// Creates the application object that widgets need and runs the private slots. The moc file is
// included after it because the Q_OBJECT class is declared in this .cpp, not in a header.
QTEST_MAIN(TestDarkLookMenu)
#include "test_darklookmenu.moc"
