// Tags that wrap the selection, and the tag buttons reached from the keyboard.
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "shell/undoredo.h"
#include "tags/tagcommands.h"
#include "tags/tagtexts.h"
#include "common/textfield.h"
#include "support/editortestbase.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every text a tag button or a tag menu item inserts, with its two halves when it is a
// pair ("" for a text that is not one).
struct Expected {
    const char *text;
    // An empty string here marks a text that is not a pair; the tests look only at its first
    // character. For a pair, open followed by close gives text again.
    const char *open;
    const char *close;
};
// One table feeds three uses: rows with an opening half go to splitPair, rows without one go to
// the refusal test, and expectedFor looks texts up for the tests that go through the real buttons
// and menus. The text also serves as the row name, so it should appear only once.
const Expected kTexts[] = {
    {"<b></b>", "<b>", "</b>"},
    {"<big></big>", "<big>", "</big>"},
    {"<center></center>", "<center>", "</center>"},
    {"<i></i>", "<i>", "</i>"},
    {"<li></li>", "<li>", "</li>"},
    {"<pre></pre>", "<pre>", "</pre>"},
    {"<small></small>", "<small>", "</small>"},
    {"<strike></strike>", "<strike>", "</strike>"},
    {"<sub></sub>", "<sub>", "</sub>"},
    {"<sup></sup>", "<sup>", "</sup>"},
    {"<td></td>", "<td>", "</td>"},
    {"<tr></tr>", "<tr>", "</tr>"},
    {"<th></th>", "<th>", "</th>"},
    {"<u></u>", "<u>", "</u>"},
    {"<ul></ul>", "<ul>", "</ul>"},
    {"<h1></h1>", "<h1>", "</h1>"},
    {"<h2></h2>", "<h2>", "</h2>"},
    {"<h3></h3>", "<h3>", "</h3>"},
    {"<h4></h4>", "<h4>", "</h4>"},
    {"<h5></h5>", "<h5>", "</h5>"},
    {"<h6></h6>", "<h6>", "</h6>"},
    {"<a href=\"\"></a>", "<a href=\"\">", "</a>"},
    {"<a href=\"\" target=\"\"></a>", "<a href=\"\" target=\"\">", "</a>"},
    {"<a name=\"\"></a>", "<a name=\"\">", "</a>"},
    {"<div align=\"left\"></div>", "<div align=\"left\">", "</div>"},
    {"<div align=\"center\"></div>", "<div align=\"center\">", "</div>"},
    {"<div align=\"right\"></div>", "<div align=\"right\">", "</div>"},
    {"<div align=\"justify\"></div>", "<div align=\"justify\">", "</div>"},
    {"<font color=\"\"></font>", "<font color=\"\">", "</font>"},
    {"<font face=\"\"></font>", "<font face=\"\">", "</font>"},
    {"<font size=\"\"></font>", "<font size=\"\">", "</font>"},
    {"<font color=\"\" face=\"\" size=\"\"></font>", "<font color=\"\" face=\"\" size=\"\">",
     "</font>"},
    {"<ol></ol>", "<ol>", "</ol>"},
    {"<ol type=\"I\"></ol>", "<ol type=\"I\">", "</ol>"},
    {"<ol type=\"A\"></ol>", "<ol type=\"A\">", "</ol>"},
    {"<ol type=\"a\"></ol>", "<ol type=\"a\">", "</ol>"},
    {"<p></p>", "<p>", "</p>"},
    {"<p align=\"center\"></p>", "<p align=\"center\">", "</p>"},
    {"<p align=\"right\"></p>", "<p align=\"right\">", "</p>"},
    {"<p align=\"justify\"></p>", "<p align=\"justify\">", "</p>"},
    // Single tags: inserted as they are.
    {"<br>", "", ""},
    {"<br clear=\"all\">", "", ""},
    {"<br clear=\"left\">", "", ""},
    {"<br clear=\"right\">", "", ""},
    {"<hr>", "", ""},
    {"<hr noshade>", "", ""},
    {"<hr noshade color=\"\">", "", ""},
    {"<img src=\"\" width=\"\" height=\"\" alt=\"\">", "", ""},
    {"<meta name=\"keywords\" content=\"\">", "", ""},
    {"<meta name=\"description\" content=\"\">", "", ""},
    {"<meta name=\"robots\" content=\"\">", "", ""},
    {"<meta http-equiv=\"content-type\" content=\"text/html; charset= \">", "", ""},
    {"<meta http-equiv=\"refresh\" content=\"\">", "", ""},
    {"<meta http-equiv=\"pragma\" content=\"no-cache\">", "", ""},
};

// Compares the whole text, case included, and returns a pointer into the static table, valid for
// the whole run. A text that is not in the table gives nullptr, which callers must check.
const Expected *expectedFor(const QString &text)
{
    for (const Expected &e : kTexts)
        if (text == QLatin1String(e.text))
            return &e;
    return nullptr;
}

/** Every insertion of a button or a tag menu item: (control name, its menu or "", text). */
struct Insertion {
    QString name;
    // Empty for a button. everyPairWrapsTheSelection uses this to choose between clicking a button
    // and triggering a menu action.
    QString menu;
    QString text;
};
// Lists the buttons first, then the menu items. Buttons that open a menu or the table dialog are
// left out, since they insert nothing themselves; menu items count only when they are of one of
// the three inserting kinds.
QList<Insertion> allInsertions()
{
    QList<Insertion> list;
    for (const tagtexts::Button &b : tagtexts::buttons())
        if (b.action == tagtexts::ButtonAction::Insert)
            list.append({b.name, QString(), b.text});
    for (const tagtexts::Menu &m : tagtexts::menus())
        for (const tagtexts::MenuItem &i : m.items)
            if (i.kind == tagtexts::ItemKind::Insert || i.kind == tagtexts::ItemKind::InsertDirect
                || i.kind == tagtexts::ItemKind::InsertRefocus)
                list.append({i.name, m.name, i.text});
    return list;
}

} // namespace

// Runs against a real editor window that init opens and cleanup closes around every test function
// and every data row, so switches, text and keyboard position start fresh each time. The splitPair
// tests check the splitting rule alone; the later ones check that buttons, menu actions and keys
// follow it. The accessors go through m_editor on each call because the editor object is replaced
// between tests.
class TestTagWrap : public EditorTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void splitPair_data();
    void splitPair();
    void splitPairRefusesOtherTexts_data();
    void splitPairRefusesOtherTexts();
    void everyInsertedTextIsKnown();

    void everyPairWrapsTheSelection_data();
    void everyPairWrapsTheSelection();
    void wrapIsOffAtFirstAndNeedsASelection();

    void keyboardOrderIsTheVisualOrder();
    void everyButtonIsReachedAndPressedFromTheKeyboard_data();
    void everyButtonIsReachedAndPressedFromTheKeyboard();
    void arrowsWrapAroundAndEscapeReturns();
    void keyboardButtonWrapsTheSelection();

private:
    frmMain *main() const { return m_editor->main(); }
    TextField *txt() const { return m_editor->main()->txtMain; }
    QAction *item(const char *name) const { return main()->menuItem(QString::fromLatin1(name)); }
    static QWidget *topLevel(const QString &name);

    // A member rather than a local, because QTemporaryDir deletes its folder when destroyed and
    // the settings must have a place for the whole run.
    QTemporaryDir m_config;
};

// Runs once, before the first init, so no editor is opened before the settings are redirected to
// the temporary folder.
void TestTagWrap::initTestCase()
{
    QVERIFY(m_config.isValid());
    testenv::isolateSettings(m_config);
}

// The window must be active before a test starts: QApplication::focusWidget() gives null while no
// window of the program has the focus, and the keyboard tests compare against it after nearly
// every key.
void TestTagWrap::init()
{
    QVERIFY(openFreshEditor());
    main()->show();
    QVERIFY(QTest::qWaitForWindowActive(main()));
    txt()->SetFocus();
}

// Runs after a failed test too. A failed check returns from the test at once and can leave a menu
// open, so the popup is closed before the editor it belongs to.
void TestTagWrap::cleanup()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    closeEditor();
}

// Finds a window by its object name, shown or hidden, and returns nullptr when there is none. The
// table dialog is looked up this way.
QWidget *TestTagWrap::topLevel(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

void TestTagWrap::splitPair_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");
    for (const Expected &e : kTexts)
        if (e.open[0])
            QTest::newRow(e.text) << QString::fromLatin1(e.text) << QString::fromLatin1(e.open)
                                  << QString::fromLatin1(e.close);
    // The two names are compared without regard to case, and each half keeps its own spelling.
    QTest::newRow("upper-case-close") << "<B></b>"
                                      << "<B>"
                                      << "</b>";
    // A greater-than sign inside quotes belongs to the attribute value and must not end the
    // opening tag. The next row asks the same of single quotes.
    QTest::newRow("quoted-greater-than") << "<a title=\"a>b\"></a>"
                                         << "<a title=\"a>b\">"
                                         << "</a>";
    QTest::newRow("single-quotes") << "<a title='>'></a>"
                                   << "<a title='>'>"
                                   << "</a>";
}

void TestTagWrap::splitPair()
{
    QFETCH(QString, text);
    QFETCH(QString, open);
    QFETCH(QString, close);
    const std::optional<tagtexts::TagPair> pair = tagtexts::splitPair(text);
    // Ends the test on an empty optional, so the two lines below never read through one.
    QVERIFY(pair);
    QCOMPARE(pair->open, open);
    QCOMPARE(pair->close, close);
    // With the selection "sel", the text <b></b> becomes <b>sel</b>.
    QCOMPARE(tagtexts::wrapped(text, QStringLiteral("sel")), open + QStringLiteral("sel") + close);
}

void TestTagWrap::splitPairRefusesOtherTexts_data()
{
    QTest::addColumn<QString>("text");
    for (const Expected &e : kTexts)
        if (!e.open[0])
            QTest::newRow(e.text) << QString::fromLatin1(e.text);
    QTest::newRow("empty") << "";
    QTest::newRow("entity") << "&amp;";
    QTest::newRow("plain-text") << "b";
    QTest::newRow("closing-only") << "</b>";
    QTest::newRow("other-name") << "<b></i>";
    // This row and the next catch a comparison that stops at the shorter name: b is a prefix of
    // both bb and big, yet neither is a match.
    QTest::newRow("prefix-name") << "<b></bb>";
    QTest::newRow("name-longer") << "<big></b>";
    QTest::newRow("text-between") << "<b>x</b>";
    QTest::newRow("text-after") << "<b></b>x";
    // It starts with an opening tag and ends with a closing one, but they belong to different
    // pairs, so looking at both ends is not enough.
    QTest::newRow("two-pairs") << "<b></b><i></i>";
    QTest::newRow("unterminated") << "<b";
    // The quote is never closed, so the greater-than sign after it counts as part of the value and
    // the opening tag has no end.
    QTest::newRow("unterminated-quote") << "<a href=\"></a>";
    QTest::newRow("no-name") << "<></>";
    QTest::newRow("comment") << "<!-- --></!-->";
    // The template begins with <html> and ends with </html>, but has other text between them, so
    // it is refused like the text-between row.
    QTest::newRow("template") << tagtexts::htmlTemplate();
}

void TestTagWrap::splitPairRefusesOtherTexts()
{
    QFETCH(QString, text);
    QVERIFY(!tagtexts::splitPair(text));
    // For a text that is no pair, wrapped returns it unchanged and the selected text does not
    // appear in the result. This is why such a tag replaces the selection.
    QCOMPARE(tagtexts::wrapped(text, QStringLiteral("sel")), text);
}

void TestTagWrap::everyInsertedTextIsKnown()
{
    // A text added to the buttons or menus must be looked at above: pair or not.
    const QList<Insertion> all = allInsertions();
    // Keeps the loop below from passing on an empty or badly shortened list.
    QVERIFY(all.size() > 40);
    for (const Insertion &i : all) {
        const Expected *e = expectedFor(i.text);
        QVERIFY2(e, qPrintable(i.name + QStringLiteral(": ") + i.text));
        // The table and splitPair must agree on whether the text is a pair, so a wrong entry in
        // the table fails here as well.
        QCOMPARE(bool(tagtexts::splitPair(i.text)), e->open[0] != 0);
    }
}

void TestTagWrap::everyPairWrapsTheSelection_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");
    for (const Insertion &i : allInsertions()) {
        const Expected *e = expectedFor(i.text);
        // A text missing from the table is skipped here without a word; everyInsertedTextIsKnown
        // is the test that reports it.
        if (e && e->open[0])
            QTest::newRow(qPrintable(i.name)) << i.name << i.menu << QString::fromLatin1(e->open)
                                              << QString::fromLatin1(e->close);
    }
}

void TestTagWrap::everyPairWrapsTheSelection()
{
    QFETCH(QString, name);
    QFETCH(QString, menu);
    QFETCH(QString, open);
    QFETCH(QString, close);
    // Wrapping is off in a fresh editor, so one trigger turns it on. Both items are triggered
    // before the text is set and the undo steps are counted, so neither can disturb the count.
    item("mnuEditTagsWrap")->trigger();
    item("mnuEditManyUndo")->trigger();
    const QString start = QStringLiteral("hello wörld here");
    txt()->SetText(start);
    // "hello " takes offsets 0 to 5, so the selection starts at 6 and covers the five characters
    // of the second word. Its ö is one character but two bytes in UTF-8, which would show up any
    // mix of characters and bytes.
    txt()->SetSelStart(6);
    txt()->SetSelLength(5);
    // Taken after SetText, so that the difference checked later comes from the insertion alone.
    const qsizetype steps = m_editor->undo()->history().undoSteps();
    if (menu.isEmpty()) {
        main()->tagButton(name)->click();
    } else {
        // The action is found by object name inside its menu and triggered directly; the menu need
        // not be open.
        QAction *action = m_editor->tags()->popUpMenu(menu)->findChild<QAction *>(name);
        QVERIFY(action);
        action->trigger();
    }
    QCOMPARE(txt()->Text(), QStringLiteral("hello ") + open + QString::fromUtf8("wörld") + close
                                + QStringLiteral(" here"));
    // The selection moves right by the length of the opening tag and still covers the same word.
    // For <b> it starts at 6 + 3 = 9.
    QCOMPARE(txt()->SelStart(), 6 + open.size());
    QCOMPARE(txt()->SelText(), QString::fromUtf8("wörld"));
    // One change: one step back gives the text before.
    QCOMPARE(m_editor->undo()->history().undoSteps(), steps + 1);
    item("mnuEditUndo")->trigger();
    QCOMPARE(txt()->Text(), start);
}

void TestTagWrap::wrapIsOffAtFirstAndNeedsASelection()
{
    QVERIFY(!item("mnuEditTagsWrap")->isChecked());
    QVERIFY(!m_editor->tags()->wrapSelection());
    // Off: the selection is replaced, as designed.
    txt()->SetText(QStringLiteral("one two"));
    txt()->SetSelStart(4);
    txt()->SetSelLength(3);
    main()->tagButton(QStringLiteral("cmdB"))->click();
    QCOMPARE(txt()->Text(), QStringLiteral("one <b></b>"));
    // The caret stands behind the inserted text: 4 characters before it plus the 7 of the empty
    // pair.
    QCOMPARE(txt()->SelStart(), qsizetype(11));

    // From here on wrapping stays on, and each block below works on the text the previous one left
    // behind.
    item("mnuEditTagsWrap")->trigger();
    QVERIFY(m_editor->tags()->wrapSelection());
    // On, without a selection: inserted at the caret, the caret after it.
    txt()->SetText(QStringLiteral("one two"));
    txt()->SetSelStart(3);
    main()->tagButton(QStringLiteral("cmdI"))->click();
    QCOMPARE(txt()->Text(), QStringLiteral("one<i></i> two"));
    // Offset 3 plus the 7 inserted characters.
    QCOMPARE(txt()->SelStart(), qsizetype(10));
    QCOMPARE(txt()->SelLength(), qsizetype(0));
    // On, a text that is no pair: the selection is replaced.
    txt()->SetSelStart(0);
    txt()->SetSelLength(3);
    m_editor->tags()
        ->popUpMenu(QStringLiteral("mnuPopUpHR"))
        ->findChild<QAction *>(QStringLiteral("mnuPopUpHRhr"))
        ->trigger();
    QCOMPARE(txt()->Text(), QStringLiteral("<hr><i></i> two"));
    // The Insert menu's entities are never wrapped either.
    txt()->SetSelStart(0);
    // Selects the four characters of the <hr> inserted just before.
    txt()->SetSelLength(4);
    item("mnuInsertLt")->trigger();
    QCOMPARE(txt()->Text(), QStringLiteral("&lt;<i></i> two"));
}

void TestTagWrap::keyboardOrderIsTheVisualOrder()
{
    QStringList names;
    for (QPushButton *b : m_editor->tags()->keyboardOrder())
        names << b->objectName();
    // The names run alphabetically apart from cmdTH, which follows cmdTR. The order is written out
    // because the arrow keys walk along it.
    QCOMPARE(names,
             QStringList({"cmdA",    "cmdB",   "cmdBIG",   "cmdBR",  "cmdCENTER", "cmdDIV",
                          "cmdFONT", "cmdH",   "cmdHR",    "cmdI",   "cmdIMG",    "cmdLI",
                          "cmdMETA", "cmdOL",  "cmdP",     "cmdPRE", "cmdSMALL",  "cmdSTRIKE",
                          "cmdSUB",  "cmdSUP", "cmdTABLE", "cmdTD",  "cmdTR",     "cmdTH",
                          "cmdU",    "cmdUL"}));
    // The top row left to right, then the column top to bottom.
    const QList<QPushButton *> order = m_editor->tags()->keyboardOrder();
    // Indexes 0 to 12 are the top row, cmdA to cmdMETA; the column starts at 13 with cmdOL. The
    // second loop begins at 14, so the step from the row to the column is not compared.
    for (int i = 1; i < 13; ++i)
        QVERIFY(order.at(i)->x() > order.at(i - 1)->x());
    for (int i = 14; i < order.size(); ++i)
        QVERIFY(order.at(i)->y() > order.at(i - 1)->y());
}

// index is both the place in tagtexts::buttons() and the number of Right presses needed to get
// there from cmdA. The test therefore also requires that table to have the keyboard order.
void TestTagWrap::everyButtonIsReachedAndPressedFromTheKeyboard_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");
    const QList<tagtexts::Button> &buttons = tagtexts::buttons();
    for (int i = 0; i < buttons.size(); ++i) {
        QTest::newRow(qPrintable(buttons.at(i).name + QStringLiteral("-enter"))) << i << "enter";
        QTest::newRow(qPrintable(buttons.at(i).name + QStringLiteral("-space"))) << i << "space";
    }
}

void TestTagWrap::everyButtonIsReachedAndPressedFromTheKeyboard()
{
    QFETCH(int, index);
    QFETCH(QString, key);
    const tagtexts::Button &def = tagtexts::buttons().at(index);
    const QString start = QStringLiteral("0123456789");
    txt()->SetText(start);
    // A caret in the middle of the text shows that the tag goes in where the caret was before the
    // focus left the field.
    txt()->SetSelStart(4);
    QTest::keyClick(txt(), Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), main()->tagButton(QStringLiteral("cmdA")));
    // Each key goes to whichever widget has the focus now, since every press moves it one button
    // on. Index 2, for example, ends on cmdBIG.
    for (int i = 0; i < index; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QPushButton *button = main()->tagButton(def.name);
    QCOMPARE(QApplication::focusWidget(), button);
    QTest::keyClick(button, key == QLatin1String("enter") ? Qt::Key_Return : Qt::Key_Space);
    switch (def.action) {
    case tagtexts::ButtonAction::Insert:
        // For cmdB this gives 0123<b></b>456789.
        QCOMPARE(txt()->Text(), start.left(4) + def.text + start.mid(4));
        QCOMPARE(QApplication::focusWidget(), txt());
        break;
    case tagtexts::ButtonAction::PopUp: {
        QMenu *menu = m_editor->tags()->popUpMenu(def.text);
        // Waits for the popup instead of checking once, as the menu may appear only after events
        // have been handled.
        QTRY_COMPARE(QApplication::activePopupWidget(), menu);
        // It opens under its button, not at the pointer (kept on the screen sideways).
        QCOMPARE(menu->pos().y(), button->mapToGlobal(QPoint(0, button->height())).y());
        // Opening the menu must not change the text; only choosing an item may.
        QCOMPARE(txt()->Text(), start);
        menu->close();
        // Down opens it too.
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Down);
        QTRY_COMPARE(QApplication::activePopupWidget(), menu);
        menu->close();
        break;
    }
    case tagtexts::ButtonAction::Table: {
        QWidget *dialog = topLevel(QStringLiteral("frmRuzedAzerar"));
        // Checked before the wait below, which reads through the pointer.
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        // Closing the dialog without confirming it must leave the text as it was.
        dialog->close();
        QCOMPARE(txt()->Text(), start);
        break;
    }
    }
}

void TestTagWrap::arrowsWrapAroundAndEscapeReturns()
{
    QTest::keyClick(txt(), Qt::Key_F6);
    QPushButton *first = main()->tagButton(QStringLiteral("cmdA"));
    QCOMPARE(QApplication::focusWidget(), first);
    // Left on the first button goes round to the last one, and Right on the last returns to the
    // first.
    QTest::keyClick(first, Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), main()->tagButton(QStringLiteral("cmdUL")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), first);
    // Down on a button without a menu moves on; Up goes back.
    QTest::keyClick(first, Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), main()->tagButton(QStringLiteral("cmdBIG")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), main()->tagButton(QStringLiteral("cmdB")));
    // Escape returns to the field; F6 comes back to the button left last.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), txt());
    QTest::keyClick(txt(), Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), main()->tagButton(QStringLiteral("cmdB")));
    // F6 and Shift+F6 from a button go back to the field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), txt());
    // Shift+F6 also enters the row at the button left last, not at either end of it.
    QTest::keyClick(txt(), Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), main()->tagButton(QStringLiteral("cmdB")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), txt());
    // None of these keys wrote anything.
    QCOMPARE(txt()->Text(), QString());
}

void TestTagWrap::keyboardButtonWrapsTheSelection()
{
    item("mnuEditTagsWrap")->trigger();
    txt()->SetText(QStringLiteral("say hello"));
    txt()->SetSelStart(4);
    txt()->SetSelLength(5);
    // Moving the focus to the buttons must keep the selection in the field, or there would be
    // nothing left to wrap when Return is pressed.
    QTest::keyClick(txt(), Qt::Key_F6);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), main()->tagButton(QStringLiteral("cmdB")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(txt()->Text(), QStringLiteral("say <b>hello</b>"));
    QCOMPARE(txt()->SelText(), QStringLiteral("hello"));
    QCOMPARE(QApplication::focusWidget(), txt());
}

// Unlike the tag text tests, these need widgets, so the main function has to create a
// QApplication.
QTEST_MAIN(TestTagWrap)
#include "test_tagwrap.moc"
