// "Caret Inside Inserted Tags": the one table of every text the editor inserts and where the
// caret goes in it, checked against the tag vocabulary, and the switch on a real window.
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "tags/inserttag.h"
#include "tags/tagcommands.h"
#include "tags/tagtexts.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// Every insert and its caret place ('|'). Builder texts are examples of what the builders
// make (a table, a font tag); the rest is the whole vocabulary.
const char *const kPlaces[][2] = {
    {"cmdB", "<b>|</b>"},
    {"cmdBIG", "<big>|</big>"},
    {"cmdCENTER", "<center>|</center>"},
    {"cmdI", "<i>|</i>"},
    {"cmdLI", "<li>|</li>"},
    {"cmdPRE", "<pre>|</pre>"},
    {"cmdSMALL", "<small>|</small>"},
    {"cmdSTRIKE", "<strike>|</strike>"},
    {"cmdSUB", "<sub>|</sub>"},
    {"cmdSUP", "<sup>|</sup>"},
    {"cmdTD", "<td>|</td>"},
    {"cmdTR", "<tr>|</tr>"},
    {"cmdTH", "<th>|</th>"},
    {"cmdU", "<u>|</u>"},
    {"cmdUL", "<ul>|</ul>"},
    {"mnuPopUpH1", "<h1>|</h1>"},
    {"mnuPopUpH2", "<h2>|</h2>"},
    {"mnuPopUpH3", "<h3>|</h3>"},
    {"mnuPopUpH4", "<h4>|</h4>"},
    {"mnuPopUpH5", "<h5>|</h5>"},
    {"mnuPopUpH6", "<h6>|</h6>"},
    {"mnupopUpAHref", "<a href=\"|\"></a>"},
    {"mnupopUpAHrefTarget", "<a href=\"|\" target=\"\"></a>"},
    {"mnuPopUpAName", "<a name=\"|\"></a>"},
    {"mnuPopUpBrbr", "<br>|"},
    {"mnuPopUpBRbrClearAll", "<br clear=\"all\">|"},
    {"mnuPopUpBRbrClearLeft", "<br clear=\"left\">|"},
    {"mnuPopUpBrbrClearRight", "<br clear=\"right\">|"},
    {"mnuPopUpDIVLeft", "<div align=\"left\">|</div>"},
    {"mnuPopUpDIVCenter", "<div align=\"center\">|</div>"},
    {"mnuPopUpDIVRight", "<div align=\"right\">|</div>"},
    {"mnuPopUpDIVJustify", "<div align=\"justify\">|</div>"},
    {"mnuPopUpFONTColor", "<font color=\"|\"></font>"},
    {"mnuPopUpFONTFace", "<font face=\"|\"></font>"},
    {"mnuPopUpFONTSize", "<font size=\"|\"></font>"},
    {"mnuPopUpFONTColorFaceSize", "<font color=\"|\" face=\"\" size=\"\"></font>"},
    {"mnuPopUpHRhr", "<hr>|"},
    {"mnuPopUpHRNoshade", "<hr noshade>|"},
    {"mnuPopUpHRIEMUSTDIE", "<hr noshade color=\"|\">"},
    {"mnuPopUpIMGWithParams", "<img src=\"|\" width=\"\" height=\"\" alt=\"\">"},
    {"mnuPopUpKeywords", "<meta name=\"keywords\" content=\"|\">"},
    {"mnuPopUpMETADescription", "<meta name=\"description\" content=\"|\">"},
    {"mnuPopUpMETARobots", "<meta name=\"robots\" content=\"|\">"},
    {"mnuPopUpMETAContentType",
     "<meta http-equiv=\"content-type\" content=\"text/html; charset=| \">"},
    {"mnuPopUpMETARefresh", "<meta http-equiv=\"refresh\" content=\"|\">"},
    {"mnuPopUpMETAPragma", "<meta http-equiv=\"pragma\" content=\"no-cache\">|"},
    {"mnuPopUpOL1", "<ol>|</ol>"},
    {"mnuPopUpOLI", "<ol type=\"I\">|</ol>"},
    {"mnuPopUpOLABig", "<ol type=\"A\">|</ol>"},
    {"mnuPopUpOLAsmall", "<ol type=\"a\">|</ol>"},
    {"MnuPopUpPPP", "<p>|</p>"},
    {"mnuPopUpPPcenter", "<p align=\"center\">|</p>"},
    {"mnuPopUpPPright", "<p align=\"right\">|</p>"},
    {"mnuPopUpPPjustify", "<p align=\"justify\">|</p>"},
    {"mnuInsertHTMLTemplate",
     "<html>\r\n<head>\r\n<title>|</title>\r\n</head>\r\n<body>\r\n\r\n</body>\r\n</html>"},
    {"mnuInsertQuot", "&quot;|"},
    {"mnuInsertLt", "&lt;|"},
    {"mnuInsertNdash", "&ndash;|"},
    {"mnuInsertAmpersand", "&amp;|"},
    {"builder-table",
     "<table border=\"1\">\r\n<tr>\r\n<td>|</td>\r\n<td></td>\r\n</tr>\r\n</table>"},
    {"builder-font", "<font face=\"Arial\" color=\"#FF0000\">|</font>"},
    {"builder-font-style", "<span style=\"font-family: Arial\">|</span>"},
};

// Turns a table entry into the text the editor inserts by dropping the caret mark: "<b>|</b>"
// becomes "<b></b>". remove() takes out every bar, so a text that itself contains '|' can't be
// listed in the table.
QString plain(const char *withBar)
{
    return QString::fromUtf8(withBar).remove(QLatin1Char('|'));
}
} // namespace

// The first two tests tie the table to tagtexts, its texts and its computed caret places. The
// other two check that real inserts put the caret there, first in a bare TextField, then through
// the window's buttons and menu.
class TestCaretInside : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyInsertIsInTheTable();
    void caretPlace_data();
    void caretPlace();
    void insertTagFollowsTheFieldsSwitch_data();
    void insertTagFollowsTheFieldsSwitch();
    void onTheWindow();

private:
    // One directory serves the whole run, for the isolated settings and for the Editor's path, and
    // it is deleted only with the test object.
    QTemporaryDir m_dir;
};

void TestCaretInside::initTestCase()
{
    // QtTest calls this before the tests, so the settings are already isolated when onTheWindow()
    // builds its SettingsStore.
    QVERIFY(m_dir.isValid());
    testenv::isolateSettings(m_dir);
}

// A new insert of the vocabulary must get its row, so the table stays the whole list.
void TestCaretInside::everyInsertIsInTheTable()
{
    // Keyed by insert name. value() gives an empty string for an unknown name, so an insert whose
    // row is missing fails the comparison just as one with a changed text does. The check runs one
    // way: extra rows, such as the builder examples, are never looked up.
    QHash<QString, QString> table;
    for (const auto &row : kPlaces)
        table.insert(QString::fromLatin1(row[0]), plain(row[1]));
    for (const tagtexts::Button &b : tagtexts::buttons())
        if (b.action == tagtexts::ButtonAction::Insert)
            QCOMPARE(table.value(b.name), b.text);
    // Three item kinds count as inserts and need a row; items of other kinds are skipped.
    for (const tagtexts::Menu &m : tagtexts::menus())
        for (const tagtexts::MenuItem &i : m.items)
            if (i.kind == tagtexts::ItemKind::Insert || i.kind == tagtexts::ItemKind::InsertDirect
                || i.kind == tagtexts::ItemKind::InsertRefocus)
                QCOMPARE(table.value(i.name), i.text);
    for (const tagtexts::Entity &e : tagtexts::entities())
        QCOMPARE(table.value(e.name), e.text);
    // The row spells its line breaks as \r\n, so this also pins htmlTemplate() to CRLF, which the
    // caret counts further down rely on.
    QCOMPARE(table.value(QStringLiteral("mnuInsertHTMLTemplate")), tagtexts::htmlTemplate());
}

void TestCaretInside::caretPlace_data()
{
    QTest::addColumn<QString>("withCaret");
    for (const auto &row : kPlaces)
        QTest::newRow(row[0]) << QString::fromUtf8(row[1]);
}

void TestCaretInside::caretPlace()
{
    QFETCH(QString, withCaret);
    // Nothing is removed before the bar, so its index in the marked text is also the caret's index
    // in the plain one: 3 for "<b>|</b>", and 4, the full length, for "<br>|".
    const qsizetype bar = withCaret.indexOf(QLatin1Char('|'));
    QCOMPARE(tagtexts::caretPlace(QString(withCaret).remove(QLatin1Char('|'))), bar);
}

void TestCaretInside::insertTagFollowsTheFieldsSwitch_data()
{
    QTest::addColumn<bool>("on");
    QTest::newRow("off") << false;
    QTest::newRow("on") << true;
}

void TestCaretInside::insertTagFollowsTheFieldsSwitch()
{
    QFETCH(bool, on);
    TextField field;
    // The switch is kept per field and starts off, so this test needs no Editor.
    QVERIFY(!caretInsideInsertedTags(field));
    setCaretInsideInsertedTags(field, on);
    // Cyrillic letters take two bytes each in UTF-8, so this text shows whether positions count
    // characters: place 4, after the space, is byte 7.
    field.SetText(QStringLiteral("Жук жук"));
    field.SetSelStart(4);
    InsertTag(field, QStringLiteral("<a href=\"\"></a>"));
    QCOMPARE(field.Text(), QStringLiteral("Жук <a href=\"\"></a>жук"));
    // On: 4 plus the 9 characters up to the opening quote, so the caret stands between the quotes.
    // Off: 4 plus all 15 characters of the pair. Counting bytes would give 16 and 22.
    QCOMPARE(field.SelStart(), on ? 13 : 19);
    // LF document: the caret place counts the document's own breaks.
    field.setEolMode(QsciScintilla::EolUnix);
    // Emptied after the mode is set, so the document's breaks come from the insert alone.
    field.SetText(QString());
    InsertTag(field, tagtexts::htmlTemplate());
    // On: 7 for <html> and its LF, 7 for <head> and its LF, 7 for <title>, which makes 21; counted
    // in the CRLF template it would be 23. Off: the end of the document.
    QCOMPARE(field.SelStart(), on ? 21 : field.length());
}

void TestCaretInside::onTheWindow()
{
    // Locals are destroyed in reverse order, so the editor goes before the dialogs and settings it
    // was built with. Keep it the last of the three.
    ScriptedDialogs dialogs;
    SettingsStore settings;
    Editor editor(dialogs, settings, m_dir.path());
    editor.main()->show();
    TextField *txt = editor.main()->txtMain;
    TagCommands *tags = editor.tags();
    tags->setCaretInside(true);
    QVERIFY(tags->caretInside());
    txt->SetText(QStringLiteral("abc"));
    txt->SetSelStart(1);
    editor.main()->tagButton(QStringLiteral("cmdB"))->click();
    QCOMPARE(txt->Text(), QStringLiteral("a<b></b>bc"));
    // One character before the old caret plus 3 for <b>, so the caret is between the tags.
    QCOMPARE(txt->SelStart(), 4);
    QCOMPARE(txt->SelLength(), 0);
    // The Insert menu's template: the caret in its <title>.
    txt->SetText(QString());
    editor.main()->menuItem(QStringLiteral("mnuInsertHTMLTemplate"))->trigger();
    // The title is empty, so its closing tag starts at the caret's place. The index is taken in
    // the CRLF template, 8 + 8 + 7 = 23, so this holds only while the window's document keeps
    // two-character breaks, unlike the LF field above.
    QCOMPARE(txt->SelStart(), tagtexts::htmlTemplate().indexOf(QLatin1String("</title>")));
    // A wrapped selection: the caret after it, inside the pair.
    tags->setWrapSelection(true);
    txt->SetText(QStringLiteral("xyz"));
    txt->SetSelStart(1);
    txt->SetSelLength(1);
    editor.main()->tagButton(QStringLiteral("cmdI"))->click();
    QCOMPARE(txt->Text(), QStringLiteral("x<i>y</i>z"));
    // 1 for the x, 3 for <i> and 1 for the y. The caret lands before </i>, and the y is no longer
    // selected.
    QCOMPARE(txt->SelStart(), 5);
    QCOMPARE(txt->SelLength(), 0);
    // Off: the designed place, after the text.
    tags->setWrapSelection(false);
    tags->setCaretInside(false);
    txt->SetText(QString());
    editor.main()->tagButton(QStringLiteral("cmdB"))->click();
    // All 7 characters of the pair lie before the caret; with the switch on it would be 3.
    QCOMPARE(txt->SelStart(), 7);
}

QTEST_MAIN(TestCaretInside)
#include "test_caretinside.moc"
