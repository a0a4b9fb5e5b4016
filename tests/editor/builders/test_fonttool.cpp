// The Font tool and its selector prompt on the real editor.
#include "builderfixture.h"

#include "builders/fontmodule.h"
#include "builders/frmfonttool.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// The text the combo box shows right after opening, and therefore the face in each tag whose test
// does not clear or change the font first.
const QString kDefaultFace = QStringLiteral("Helvetica,Tahoma,Arial,sans-serif");
// The fixed end of the launcher's error text. The part before it describes the error and is not
// compared word for word, so the test looks at the start, the end and the length.
const QString kMissingSwatchlyEnd = QStringLiteral(
    "\r\nThe required program must be in the same directory as Tagloom");

} // namespace

// Each test works on an editor opened for it alone, and the tests rely on that: they expect the
// stored tag text to be empty and no Font tool to be open at the start. Input goes through real
// clicks and keys where the path matters, and straight to the controls where just the contents do.
class TestFontTool : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first init, so the settings are already isolated when the first editor
    // opens.
    void initTestCase() { QVERIFY(f.start()); }
    void init() { QVERIFY(f.openEditor()); }
    // Closing also carries out pending deletions, so a window of the previous test is not counted
    // by windowCount, which includes hidden ones.
    void cleanup() { f.closeEditor(); }

    void opensFromToolsMenuAndPopUpItemAsOneWindow_data();
    void opensFromToolsMenuAndPopUpItemAsOneWindow();
    void captionsPlacesAndButtons();
    void fontListHoldsSystemFontsAndDefaultEntrySorted();

    void insertRightAfterFirstOpeningInsertsNothingAndCloses();
    void insertAfterChanges_data();
    void insertAfterChanges();
    void fontChosenFromTheListEntersTheTag();
    void typedFontNameIsNotInTheTag();
    void tooltipOverTwoLinesHoldsCrLf();
    void enterInTooltipPressesInsertAsTags();
    void rudeWordInTooltipShowsOnceAtFourthLetter();
    void rudeWordInColourShownOnInsertWhichStillInserts();
    void closeEmptiesTagTextAndDiscardsTheWindow();
    void closeBoxKeepsTagTextForTheNextOpening();
    void escapeIsClose();
    void reopeningStartsFromInitialContents();

    void cssRightAfterOpening_data();
    void cssRightAfterOpening();
    void promptKeepsItsObjectAndIsLeftOnlyThroughOk();
    void promptWithoutFontToolUsesFreshFields();

    void tipNoStartsNothing();
    void tipYesWithSwatchlyMissingReportsTheLauncherError();

private:
    // Null while no Font tool is open. Fetch it anew after a window has gone, since the old
    // pointer is then invalid.
    frmFontTool *tool() const { return f.builders()->fontTool(); }
    // Goes through the menu item like a user. If a Font tool is already open, the same window
    // comes back, so tests that need a fresh one call waitGone first.
    frmFontTool *open()
    {
        f.trigger("mnuToolsFont");
        return tool();
    }
    // A closed window does not disappear at once but at a later turn of the event loop. This keeps
    // events running until the pointer is null or the waiting time is over.
    void waitGone() { QTRY_VERIFY(!tool()); }

    // Shared by all the tests, while its editor is replaced for each. Opening the editor also
    // clears the scripted dialogs, so the message counts in the tests start from zero.
    BuilderFixture f;
};

void TestFontTool::opensFromToolsMenuAndPopUpItemAsOneWindow_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("tools-menu") << "mnuToolsFont";
    QTest::newRow("pop-up-item") << "mnuPopUpFontTool";
}

// Starts from either menu item and then triggers both while the window is open. The equal pointer
// shows that the builders still hold the first window, and the count shows that no second one was
// created beside it, hidden or not.
void TestFontTool::opensFromToolsMenuAndPopUpItemAsOneWindow()
{
    QFETCH(QString, item);
    QAction *action = f.main()->findChild<QAction *>(item);
    QVERIFY(action);
    QVERIFY(!tool());
    action->trigger();
    QVERIFY(tool());
    QVERIFY(tool()->isVisible());
    QVERIFY(!tool()->isModal());
    // Activation comes from the window system and may arrive late, so it is polled and not checked
    // once.
    QTRY_VERIFY(tool()->isActiveWindow());
    frmFontTool *first = tool();
    action->trigger();
    f.main()->menuItem(QStringLiteral("mnuToolsFont"))->trigger();
    QCOMPARE(tool(), first);
    QCOMPARE(BuilderFixture::windowCount(QStringLiteral("frmFontTool")), 1);
    // Neither the tag nor the stylesheet text is built by opening.
    QVERIFY(f.builders()->module1().font_tag_text.isEmpty());
    QVERIFY(f.builders()->module1().font_style_text.isEmpty());
}

// Compares the layout in pixels. The window has a fixed size, so no layout moves the controls and
// the rectangles can be exact.
void TestFontTool::captionsPlacesAndButtons()
{
    frmFontTool *w = open();
    QCOMPARE(w->windowTitle(), QStringLiteral("Font Master"));
    QCOMPARE(w->size(), QSize(312, 155));
    QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(w->minimumSize(), w->maximumSize());

    const struct {
        const char *name;
        const char *text;
        QRect rect;
    } controls[] = {
        {"Label3", "ToolTip (tags only!)", {0, 8, 89, 41}},
        {"Label1", "Color:", {0, 51, 57, 17}},
        {"Label2", "Background-color (CSS only!):", {0, 69, 89, 33}},
        {"Label4", "Font:", {160, 51, 41, 25}},
        {"Label5", "Size:", {160, 80, 41, 17}},
    };
    for (const auto &c : controls) {
        auto *label = w->findChild<QLabel *>(QString::fromLatin1(c.name));
        QVERIFY2(label, c.name);
        QCOMPARE(label->text(), QString::fromLatin1(c.text));
        QCOMPARE(label->geometry(), c.rect);
    }
    QCOMPARE(w->findChild<QPlainTextEdit *>("Text1")->geometry(), QRect(88, 8, 113, 33));
    QCOMPARE(w->findChild<QLineEdit *>("Text2")->geometry(), QRect(88, 48, 65, 25));
    QCOMPARE(w->findChild<QLineEdit *>("Text3")->geometry(), QRect(88, 72, 65, 25));
    QCOMPARE(w->findChild<QLineEdit *>("Text4")->geometry(), QRect(208, 72, 97, 25));
    QCOMPARE(w->findChild<QComboBox *>("Combo1")->geometry(), QRect(208, 48, 97, 21));
    QCOMPARE(w->Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(w->Combo1->isEditable());
    QCOMPARE(w->Combo1->currentText(), kDefaultFace);

    auto *bold = w->findChild<QCheckBox *>("Check1");
    auto *italic = w->findChild<QCheckBox *>("Check2");
    QCOMPARE(bold->text(), QStringLiteral("Bold"));
    QCOMPARE(italic->text(), QStringLiteral("Italic"));
    QVERIFY(!bold->isChecked() && !italic->isChecked());
    QCOMPARE(bold->geometry(), QRect(208, 8, 89, 17));

    const struct {
        const char *name;
        const char *text;
        QRect rect;
    } buttons[] = {
        {"Command4", "Tip", {8, 120, 33, 25}},
        {"Command3", "Insert as tags", {48, 120, 81, 25}},
        {"Command1", "Insert as CSS...", {136, 120, 97, 25}},
        {"Command2", "Close", {240, 120, 65, 25}},
    };
    for (const auto &b : buttons) {
        auto *button = w->findChild<QPushButton *>(QString::fromLatin1(b.name));
        QVERIFY2(button, b.name);
        QCOMPARE(button->text(), QString::fromLatin1(b.text));
        QCOMPARE(button->geometry(), b.rect);
    }
    // The default button is the one Enter presses, also from within the tooltip field;
    // enterInTooltipPressesInsertAsTags depends on it.
    QVERIFY(w->Command3->isDefault());
    for (QPushButton *b : {w->Command1, w->Command2, w->Command4})
        QVERIFY(!b->isDefault());
    // The two-tone rule above the buttons.
    auto *dark = w->findChild<QFrame *>("Line1");
    auto *light = w->findChild<QFrame *>("Line2");
    QVERIFY(dark && light);
    // The two lines touch, dark above light, and lie 8 and 7 pixels above the buttons, which start
    // at 120.
    QCOMPARE(dark->geometry().top(), 112);
    QCOMPARE(light->geometry().top(), 113);
    QCOMPARE(dark->palette().color(QPalette::Window), QColor(0x40, 0x40, 0x40));
    QCOMPARE(light->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
}

// The expected list is computed from the fonts of the machine running the test, so the check holds
// whatever is installed. The default entry has to occur exactly once and be the selected one.
void TestFontTool::fontListHoldsSystemFontsAndDefaultEntrySorted()
{
    frmFontTool *w = open();
    QStringList items;
    for (int i = 0; i < w->Combo1->count(); ++i)
        items << w->Combo1->itemText(i);
    QCOMPARE(items, fontmodule::fontList(QFontDatabase::families()));
    QCOMPARE(items.count(kDefaultFace), 1);
    QCOMPARE(w->Combo1->currentIndex(), items.indexOf(kDefaultFace));
}

// Opening builds no tag, so Insert puts an empty text in place of the selection: "hello world"
// with "world" selected becomes "hello ". The document counts as changed all the same, and the
// focus returns to the text field.
void TestFontTool::insertRightAfterFirstOpeningInsertsNothingAndCloses()
{
    f.prepare(QStringLiteral("hello world"), 6, 5);
    frmFontTool *w = open();
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(f.txt()->Text(), QStringLiteral("hello "));
    QVERIFY(f.main()->text_is_changed);
    waitGone();
    QVERIFY(f.focusInText());
    QCOMPARE(f.m_dialogs.asked.size(), 0);
}

void TestFontTool::insertAfterChanges_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("inserted");
    // Steps: B tick/untick bold, I italic, C clear the font text by hand, c<text> colour,
    // s<text> size, D choose the list entry after the default one.
    QTest::newRow("bold-right-after-opening")
        << "B"
        << "<b><font face=\"" + kDefaultFace + "\" ></font></b>";
    // Ticking Bold and unticking it again is not the same as leaving the window alone: each change
    // builds the tag, so the bare font tag is inserted and not an empty text.
    QTest::newRow("font-cleared-bold-on-and-off") << "C B B"
                                                  << "<font ></font>";
    QTest::newRow("bold-and-italic-nest-italic-outside") << "C B I"
                                                         << "<i><b><font ></font></b></i>";
    QTest::newRow("colour-and-size") << "C c#FF0000 s12"
                                     << "<font color=\"#FF0000\" style=\"font-size:12pt\" ></font>";
    // The step "s" with nothing behind it empties the size again, and the tag follows the last
    // state of the field.
    QTest::newRow("last-change-counts") << "C s12 s"
                                        << "<font ></font>";
}

// Plays the steps one after the other, then inserts. The first letter picks the control and the
// rest is the text, so "c#FF0000" puts "#FF0000" into the colour field. Case matters, as C and c
// are different steps.
void TestFontTool::insertAfterChanges()
{
    QFETCH(QString, steps);
    QFETCH(QString, inserted);
    f.prepare(QString(), 0, 0);
    frmFontTool *w = open();
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        const QString arg = step.mid(1);
        switch (step.at(0).toLatin1()) {
        case 'B':
            // The point lies at the left end, where the box itself is drawn. Without a point the
            // click would go to the middle of the widget.
            QTest::mouseClick(w->Check1, Qt::LeftButton, {}, QPoint(6, 8));
            break;
        case 'I':
            QTest::mouseClick(w->Check2, Qt::LeftButton, {}, QPoint(6, 8));
            break;
        case 'C':
            w->Combo1->lineEdit()->clear();
            // Changes the text as typing would, without choosing an entry. This alone does not
            // build the tag, but the next change of another control reads the cleared font.
            break;
        case 'c':
            // Setting the text emits textChanged just as typing does, so the window rebuilds its
            // tag.
            w->Text2->setText(arg);
            break;
        case 's':
            w->Text4->setText(arg);
            break;
        default:
            QFAIL(qPrintable(step));
        }
    }
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(f.txt()->Text(), inserted);
    waitGone();
}

// Choosing an entry builds the tag by itself, with no other control touched, so the stored text is
// checked before the insert as well.
void TestFontTool::fontChosenFromTheListEntersTheTag()
{
    f.prepare(QString(), 0, 0);
    frmFontTool *w = open();
    const int start = w->Combo1->currentIndex();
    // The default entry may be the last one in the sorted list, and Down would then do nothing.
    // With 5 entries and the default at index 4 the test goes up to 3; with the default at 2 it
    // goes down to 3.
    const bool last = start == w->Combo1->count() - 1;
    if (last && start == 0)
        QSKIP("the system offers no font besides the default entry");
    // An arrow key in the combo chooses the neighbouring entry, like a click in its list.
    QTest::keyClick(w->Combo1, last ? Qt::Key_Up : Qt::Key_Down);
    const QString chosen = w->Combo1->itemText(last ? start - 1 : start + 1);
    QCOMPARE(w->Combo1->currentText(), chosen);
    QCOMPARE(f.builders()->module1().font_tag_text, "<font face=\"" + chosen + "\" ></font>");
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(f.txt()->Text(), "<font face=\"" + chosen + "\" ></font>");
}

// Typing in the combo box does not rebuild the tag, and Insert takes the stored text without
// reading the fields again. The tag therefore keeps the face it had when Bold was ticked, although
// the box already shows another name.
void TestFontTool::typedFontNameIsNotInTheTag()
{
    f.prepare(QString(), 0, 0);
    frmFontTool *w = open();
    QTest::mouseClick(w->Check1, Qt::LeftButton, {}, QPoint(6, 8));
    w->Combo1->setFocus();
    w->Combo1->lineEdit()->selectAll();
    QTest::keyClicks(w->Combo1->lineEdit(), QStringLiteral("Typed Face"));
    QCOMPARE(w->Combo1->currentText(), QStringLiteral("Typed Face"));
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(f.txt()->Text(), "<b><font face=\"" + kDefaultFace + "\" ></font></b>");
    waitGone();
}

// The text field itself separates lines by a single line feed, so the CR LF in the tag shows that
// the line ends are converted on the way.
void TestFontTool::tooltipOverTwoLinesHoldsCrLf()
{
    f.prepare(QString(), 0, 0);
    frmFontTool *w = open();
    w->Combo1->lineEdit()->clear();
    w->Text1->setFocus();
    QTest::keyClicks(w->Text1, QStringLiteral("one"));
    // Enter belongs to the default button; Ctrl+Enter starts a new line.
    QTest::keyClick(w->Text1, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(w->Text1, QStringLiteral("two"));
    // The window is still open, so Ctrl+Enter did not press the default button.
    QVERIFY(tool());
    QCOMPARE(f.builders()->module1().font_tag_text,
             QStringLiteral("<font title=\"one\r\ntwo\" ></font>"));
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(f.txt()->Text(), QStringLiteral("<font title=\"one\r\ntwo\" ></font>"));
}

// A multi-line field would normally take Enter as a new line. Here the key has to reach the
// default button, so the tag is inserted without a line break in the title and the window closes.
void TestFontTool::enterInTooltipPressesInsertAsTags()
{
    f.prepare(QString(), 0, 0);
    frmFontTool *w = open();
    w->Combo1->lineEdit()->clear();
    w->Text1->setFocus();
    QTest::keyClicks(w->Text1, QStringLiteral("tip"));
    QTest::keyClick(w->Text1, Qt::Key_Return);
    QCOMPARE(f.txt()->Text(), QStringLiteral("<font title=\"tip\" ></font>"));
    waitGone();
}

// The text is checked at each change but must equal the word exactly. "fuc" is no match, the
// fourth letter is one, and "fucks" is none again, so the count stays at 1 while typing goes on.
void TestFontTool::rudeWordInTooltipShowsOnceAtFourthLetter()
{
    frmFontTool *w = open();
    w->Text1->setFocus();
    QTest::keyClicks(w->Text1, QStringLiteral("fuc"));
    QCOMPARE(f.m_dialogs.count(ScriptedDialogs::Kind::Message), 0);
    QTest::keyClicks(w->Text1, QStringLiteral("k"));
    QCOMPARE(f.m_dialogs.count(ScriptedDialogs::Kind::Message), 1);
    const ScriptedDialogs::Asked &box = f.m_dialogs.asked.first();
    QCOMPARE(box.text, QStringLiteral("\"Fuck\" is a very bad word. Don't use it."));
    QCOMPARE(box.title, QStringLiteral("Tagloom"));
    QCOMPARE(box.buttons, Dialogs::Buttons::Ok);
    QCOMPARE(box.icon, Dialogs::Icon::None);
    // Nothing is blocked: the build ran with the word in it.
    QVERIFY(f.builders()->module1().font_tag_text.contains(QStringLiteral("title=\"fuck\"")));
    QTest::keyClicks(w->Text1, QStringLiteral("s"));
    QCOMPARE(f.m_dialogs.count(ScriptedDialogs::Kind::Message), 1);
    // The capitalised word is no match.
    w->Text1->clear();
    QTest::keyClicks(w->Text1, QStringLiteral("Fuck"));
    QCOMPARE(f.m_dialogs.count(ScriptedDialogs::Kind::Message), 1);
}

// In contrast to the tooltip, the colour is not checked while it changes, which is why there is no
// message before the click. Insert shows the message and then carries on with the insertion.
void TestFontTool::rudeWordInColourShownOnInsertWhichStillInserts()
{
    f.prepare(QString(), 0, 0);
    frmFontTool *w = open();
    w->Combo1->lineEdit()->clear();
    w->Text2->setText(QStringLiteral("fuck"));
    QCOMPARE(f.m_dialogs.count(ScriptedDialogs::Kind::Message), 0);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(f.m_dialogs.messages(),
             QStringList{QStringLiteral("\"Fuck\" is a very bad word. Don't use it.")});
    QCOMPARE(f.txt()->Text(), QStringLiteral("<font color=\"fuck\" ></font>"));
    waitGone();
}

// Close drops the tag text but leaves the stylesheet text and the document alone.
void TestFontTool::closeEmptiesTagTextAndDiscardsTheWindow()
{
    f.prepare(QStringLiteral("keep"), 0, 4);
    frmFontTool *w = open();
    QTest::mouseClick(w->Check1, Qt::LeftButton, {}, QPoint(6, 8));
    QVERIFY(!f.builders()->module1().font_tag_text.isEmpty());
    const QString style = f.builders()->module1().font_style_text;
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    waitGone();
    QVERIFY(f.builders()->module1().font_tag_text.isEmpty());
    QCOMPARE(f.builders()->module1().font_style_text, style);
    QCOMPARE(f.txt()->Text(), QStringLiteral("keep"));
    // The next opening's insert then inserts the empty text.
    QTest::mouseClick(open()->Command3, Qt::LeftButton);
    // "keep" is still selected from the start of the test, so inserting the empty text removes it.
    QCOMPARE(f.txt()->Text(), QString());
}

// The tag text belongs to the builders and not to the window, so it survives when the window is
// closed by its close box. The next Insert uses it even though the new window shows Bold unticked.
void TestFontTool::closeBoxKeepsTagTextForTheNextOpening()
{
    f.prepare(QString(), 0, 0);
    frmFontTool *w = open();
    QTest::mouseClick(w->Check1, Qt::LeftButton, {}, QPoint(6, 8));
    const QString tag = f.builders()->module1().font_tag_text;
    QVERIFY(w->close());
    waitGone();
    QCOMPARE(f.builders()->module1().font_tag_text, tag);
    // Not rebuilt on opening: the fresh window inserts the text left behind.
    QTest::mouseClick(open()->Command3, Qt::LeftButton);
    QCOMPARE(f.txt()->Text(), tag);
}

// Escape must act like the Close button and not like the close box. The emptied tag text tells the
// two apart, since both make the window disappear.
void TestFontTool::escapeIsClose()
{
    frmFontTool *w = open();
    QTest::mouseClick(w->Check2, Qt::LeftButton, {}, QPoint(6, 8));
    w->Text2->setFocus();
    QTest::keyClick(w->Text2, Qt::Key_Escape);
    waitGone();
    QVERIFY(f.builders()->module1().font_tag_text.isEmpty());
}

// Each control is given something other than its initial contents, so one that kept its value
// would be noticed.
void TestFontTool::reopeningStartsFromInitialContents()
{
    frmFontTool *w = open();
    w->Text1->setPlainText(QStringLiteral("tip"));
    w->Text2->setText(QStringLiteral("red"));
    w->Text3->setText(QStringLiteral("blue"));
    w->Text4->setText(QStringLiteral("9"));
    w->Combo1->lineEdit()->setText(QStringLiteral("Other"));
    w->Check1->setChecked(true);
    w->Check2->setChecked(true);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    waitGone();
    // The pointer has to be taken anew, because the window it pointed to has been destroyed.
    w = open();
    QVERIFY(w->Text1->toPlainText().isEmpty());
    QVERIFY(w->Text2->text().isEmpty() && w->Text3->text().isEmpty() && w->Text4->text().isEmpty());
    QCOMPARE(w->Combo1->currentText(), kDefaultFace);
    QVERIFY(!w->Check1->isChecked() && !w->Check2->isChecked());
}

void TestFontTool::cssRightAfterOpening_data()
{
    QTest::addColumn<bool>("clearFont");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("default-font") << false
                                  << "<style>\r\nspan {\r\nfont-family:\"" + kDefaultFace
                                         + "\";\r\n}\r\n</style>";
    QTest::newRow("font-cleared") << true << QStringLiteral("<style>\r\nspan {\r\n}\r\n</style>");
}

// Follows the whole stylesheet path: the Font tool opens the prompt, its OK builds the text for
// the chosen object, puts it in place of the selection and closes the Font tool. Of "a selected b"
// the 8 characters from position 2 are replaced. Unlike the tag, the stylesheet is built at this
// moment, so no field has to change first.
void TestFontTool::cssRightAfterOpening()
{
    QFETCH(bool, clearFont);
    QFETCH(QString, inserted);
    f.prepare(QStringLiteral("a selected b"), 2, 8);
    frmFontTool *w = open();
    if (clearFont)
        w->Combo1->lineEdit()->clear();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    frmFontToolEnterObject *prompt = f.builders()->fontToolEnterObject();
    QVERIFY(prompt->isVisible());
    QVERIFY(!prompt->isModal());
    QVERIFY(tool() && tool()->isVisible()); // the Font tool stays open meanwhile
    QCOMPARE(prompt->windowTitle(), QStringLiteral("Please enter a CSS object"));
    QCOMPARE(prompt->Label1->text(),
             QStringLiteral("Please enter a CSS object, to which the settings will be applied "
                            "(for example, P or BODY -- without < and >)"));
    QCOMPARE(prompt->txtObject->currentText(), QStringLiteral("span"));
    // The design's 326 x 50, taller only as far as the label's last line needs.
    QCOMPARE(prompt->width(), 326);
    QVERIFY(prompt->height() >= 50);
    QVERIFY(prompt->Label1->heightForWidth(prompt->Label1->width())
            <= prompt->height() - prompt->Label1->y());
    // Two heights are allowed: the designed 50, or, where the font needs more room, the lower edge
    // of the label plus 2 pixels.
    QVERIFY(prompt->height() == 50
            || prompt->height() == prompt->Label1->y() + prompt->Label1->height() + 2);
    QPoint origin = QGuiApplication::primaryScreen()->geometry().topLeft();
    // Counted from the corner of the primary screen, which need not be at 0,0 when there are
    // several screens.
    QCOMPARE(prompt->pos(), origin + QPoint(122, 112));
    QTest::mouseClick(prompt->Command1, Qt::LeftButton);
    QCOMPARE(f.txt()->Text(), "a " + inserted + " b");
    QVERIFY(!prompt->isVisible());
    // OK hides the prompt but does not discard it, so its object is still there at the next use.
    QVERIFY(f.builders()->fontToolEnterObjectLoaded());
    QCOMPARE(f.builders()->module1().font_style_text, inserted);
    // The stylesheet path leaves no tag text behind, so an untouched Font tool opened next would
    // insert nothing.
    QVERIFY(f.builders()->module1().font_tag_text.isEmpty());
    waitGone();
    QVERIFY(f.focusInText());
}

// The prompt has neither a close box nor a cancel, and it lives on hidden between uses. That is
// why the typed "h1" is offered again at the second opening.
void TestFontTool::promptKeepsItsObjectAndIsLeftOnlyThroughOk()
{
    frmFontTool *w = open();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    frmFontToolEnterObject *prompt = f.builders()->fontToolEnterObject();
    QVERIFY(!(prompt->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(prompt->txtObject->count(), 13);
    QCOMPARE(prompt->txtObject->itemText(0), QStringLiteral("a"));
    QCOMPARE(prompt->txtObject->itemText(12), QStringLiteral("u"));
    QVERIFY(prompt->Command1->isDefault());
    QCOMPARE(prompt->Command1->text(), QStringLiteral("OK"));
    // No cancel: Escape leaves the prompt open.
    QTest::keyClick(prompt->txtObject, Qt::Key_Escape);
    QVERIFY(prompt->isVisible());
    prompt->txtObject->lineEdit()->setText(QStringLiteral("h1"));
    QTest::keyClick(prompt->txtObject->lineEdit(), Qt::Key_Return); // Enter is OK
    QVERIFY(!prompt->isVisible());
    QVERIFY(f.txt()->Text().startsWith(QStringLiteral("<style>\r\nh1 {")));
    waitGone();
    QTest::mouseClick(open()->Command1, Qt::LeftButton);
    // The same object as before, so the pointer taken at the first opening is still valid here,
    // unlike one to a closed Font tool.
    QCOMPARE(f.builders()->fontToolEnterObject(), prompt);
    QCOMPARE(prompt->txtObject->currentText(), QStringLiteral("h1"));
    QCOMPARE(prompt->txtObject->count(), 13); // the typed object is not added to the list
}

void TestFontTool::promptWithoutFontToolUsesFreshFields()
{
    // The prompt outlives a Font tool closed by its close box; its OK then reads the
    // fields of a fresh Font tool.
    f.prepare(QString(), 0, 0);
    frmFontTool *w = open();
    // A value that would show as font-size:30pt if the OK below still read the fields of the
    // closed window. The expected text has just the default face.
    w->Text4->setText(QStringLiteral("30"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    frmFontToolEnterObject *prompt = f.builders()->fontToolEnterObject();
    w->close();
    waitGone();
    QTest::mouseClick(prompt->Command1, Qt::LeftButton);
    QCOMPARE(f.txt()->Text(),
             "<style>\r\nspan {\r\nfont-family:\"" + kDefaultFace + "\";\r\n}\r\n</style>");
}

// Declining must end the matter: one box is shown and the Font tool stays open. With an attempt to
// start the program there would be a second box with the error.
void TestFontTool::tipNoStartsNothing()
{
    frmFontTool *w = open();
    // The answer has to be queued before the click, because the scripted dialog is asked while the
    // click is being handled.
    f.m_dialogs.answers.enqueue(Dialogs::Answer::No);
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    QCOMPARE(f.m_dialogs.asked.size(), 1);
    const ScriptedDialogs::Asked &box = f.m_dialogs.asked.first();
    QCOMPARE(box.text, QStringLiteral("To get colors in #xxxxxx format, use Swatchly.\r\n"
                                      "Do you want to start it now?"));
    QCOMPARE(box.title, QStringLiteral("Tip"));
    QCOMPARE(box.buttons, Dialogs::Buttons::YesNo);
    QCOMPARE(box.icon, Dialogs::Icon::None);
    QVERIFY(tool() && tool()->isVisible());
}

// The program folder given to the editor is empty, so the start is bound to fail. The first box is
// the question and the second the error, and the Font tool stays open behind them.
void TestFontTool::tipYesWithSwatchlyMissingReportsTheLauncherError()
{
    frmFontTool *w = open();
    f.m_dialogs.answers.enqueue(Dialogs::Answer::Yes);
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    QCOMPARE(f.m_dialogs.asked.size(), 2);
    const ScriptedDialogs::Asked &error = f.m_dialogs.asked.at(1);
    QVERIFY2(error.text.startsWith(QStringLiteral("Error: ")), qPrintable(error.text));
    QVERIFY2(error.text.endsWith(kMissingSwatchlyEnd), qPrintable(error.text));
    // 7 is the length of "Error: ", so the text must be longer than its fixed start and end
    // together.
    QVERIFY(error.text.size() > 7 + kMissingSwatchlyEnd.size()); // a description between
    QCOMPARE(error.icon, Dialogs::Icon::Critical);
    QCOMPARE(error.buttons, Dialogs::Buttons::Ok);
    QVERIFY(tool() && tool()->isVisible());
}

// Needs a full QApplication and a platform on which windows become active, since openEditor waits
// for the main window's activation and fails without it.
QTEST_MAIN(TestFontTool)
#include "test_fonttool.moc"
