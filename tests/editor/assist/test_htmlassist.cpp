// HTML assistance in a real text field with the editor's undo: what typing gives, what one
// Undo takes back, the completion lists, the matching tags, the menu and its switches.
#include "assist/htmlassist.h"
#include "closecases.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "shell/undoredo.h"
#include "support/testenv.h"

#include <Qsci/qscilexerhtml.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Nine Cyrillic letters and four ASCII characters: 13 characters, but 22 bytes in UTF-8. Text put
// after it has a byte position 9 higher than its character offset, so code that mixes the two goes
// wrong by a visible amount.
const QString kCyrillic = QStringLiteral("Привет, мир! ");

// Gives the text with a '|' at the caret, so one string comparison checks both. "<p></p>" with the
// caret at 3 becomes "<p>|</p>". SelStart() counts characters, which fits QString::insert(). With
// a selection the bar stands at its start.
QString withCaret(TextField &f)
{
    QString t = f.Text();
    t.insert(f.SelStart(), QLatin1Char('|'));
    return t;
}

// Shorthand for messages whose arguments are plain numbers. A message that fills a buffer goes to
// SendScintilla() directly, as in completionLists().
long sci(TextField &f, unsigned int msg, unsigned long w = 0, long l = 0)
{
    return f.SendScintilla(msg, w, l);
}

} // namespace

// Drives HtmlAssist through real key events and compares text and caret written as one string with
// a '|'. Qt Test calls init() and cleanup() around every test function and around each row of its
// data, so a row starts with a new field, undo and assistance. Only the settings store and the
// temporary directory live through the whole run, which is why cleanup() also deletes the stored
// switches. A new HtmlAssist has its switches off, so a test turns on just those it needs.
class TestHtmlAssist : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void typedRows_data();
    void typedRows();
    void divTextSlashSavesClosedElement();
    void manyLevelsUndoTakesOnlyTheEndTag();
    void switchOffTypesPlainly();
    void completionLists_data();
    void completionLists();
    void completionKeepsPlainTyping();
    void ctrlSpaceOpensList();
    void matchingTagsMarked();
    void matchingMarksFollowTyping_data();
    void matchingMarksFollowTyping();
    void goToMatchingAndSelectElement();
    void farEndFollowsEdits_data();
    void farEndFollowsEdits();
    void menuAndSwitches();
    void codeFolding();
    void codeFoldingBesideTheLexer_data();
    void codeFoldingBesideTheLexer();
    void setFieldMovesToTheNewField();

private:
    // Takes the text with a '|' where the caret is to stand; the bar itself does not reach the
    // field.
    void setText(const QString &withBar);
    QTemporaryDir m_dir;
    SettingsStore m_settings;
    // Root of the objects made in init(). The two actions are its children and go when it is
    // deleted, so those pointers are valid only between init() and cleanup().
    TextField *m_field = nullptr;
    QAction *m_undoItem = nullptr;
    QAction *m_redoItem = nullptr;
    UndoRedo *m_undo = nullptr;
    HtmlAssist *m_assist = nullptr;
};

void TestHtmlAssist::initTestCase()
{
    QVERIFY(m_dir.isValid());
    testenv::isolateSettings(m_dir);
}

void TestHtmlAssist::init()
{
    // The field is shown, activated and focused before any key is sent, so typing and the
    // completion list work as in a window in use.
    m_field = new TextField;
    m_field->resize(600, 400);
    m_field->show();
    m_field->activateWindow();
    m_field->setFocus();
    m_undoItem = new QAction(m_field);
    m_redoItem = new QAction(m_field);
    m_undo = new UndoRedo(*m_field, m_undoItem, m_redoItem, m_field);
    // Changes are recorded for undo through this connection. It is made before HtmlAssist is
    // created: Qt calls slots in the order they were connected, so the record of a change comes
    // ahead of whatever is connected to the same signal later.
    connect(m_field, &TextField::changed, m_undo, &UndoRedo::RecordUndo);
    m_assist = new HtmlAssist(m_settings, m_field);
    m_assist->setField(m_field);
}

void TestHtmlAssist::cleanup()
{
    // Deletes the field together with its child objects; only m_field is reset, since init() sets
    // the other pointers anew before they are used again.
    delete m_field;
    m_field = nullptr;
    // The switches are stored under this section, so without the deletion a value saved by one
    // test would be read by a later LoadSettings().
    SettingsStore().DeleteSection(QStringLiteral("Tagloom"), QStringLiteral("HtmlAssist"));
}

void TestHtmlAssist::setText(const QString &withBar)
{
    // The index of the bar is also the caret offset once the bar is removed: "<d|iv>" gives 2,
    // then "<div>" with the caret after "<d". Only the first bar is taken out; a second one would
    // stay in the text.
    const qsizetype bar = withBar.indexOf(QLatin1Char('|'));
    QVERIFY(bar >= 0);
    QString text = withBar;
    text.remove(bar, 1);
    // The text goes in first, because the caret offset is meant for the new text and not for what
    // the field held before.
    m_field->SetText(text);
    m_field->SetSelStart(bar);
}

// Makes two rows from each entry of kCloseCases, the entry as it is and the same with Cyrillic
// text in front. A case added to that table is tested both ways without a change here.
void TestHtmlAssist::typedRows_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    // State of the CloseBeforeText switch that the row expects.
    QTest::addColumn<bool>("beforeText");
    for (const CloseCase &c : kCloseCases) {
        QTest::newRow(c.name) << QString::fromUtf8(c.before) << QString::fromUtf8(c.typed)
                              << QString::fromUtf8(c.after) << c.beforeText;
        // The prefix goes before both the start and the expected text, so the result must be the
        // same, only moved by 13 characters or 22 bytes.
        QTest::addRow("%s-cyrillic", c.name)
            << kCyrillic + QString::fromUtf8(c.before) << QString::fromUtf8(c.typed)
            << kCyrillic + QString::fromUtf8(c.after) << c.beforeText;
    }
}

// Each row typed key by key; one Undo then takes back only what the assistance added.
void TestHtmlAssist::typedRows()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(bool, beforeText);
    m_assist->setOn(HtmlAssist::CloseTyped, true);
    // Set for every row, on or off, as the expected text of the row depends on it.
    m_assist->setOn(HtmlAssist::CloseBeforeText, beforeText);
    setText(before);
    QTest::keyClicks(m_field, typed);
    QCOMPARE(withCaret(*m_field), after);
    // What the keys alone would give. Inserting at the bar pushes the bar behind the typed text,
    // so "a|b" with "xy" typed becomes "axy|b", the same form that withCaret() returns.
    QString plain = before;
    plain.insert(plain.indexOf(QLatin1Char('|')), typed);
    // With nothing added, the last step to undo would be the typing itself, and the check below
    // would not apply.
    if (after == plain)
        return; // nothing was added
    m_undo->UndoChange();
    // Undo puts back the text as the keys left it.
    QString typedOnly = plain;
    // The bar goes out because only the text is compared after Undo, not where the caret lands.
    typedOnly.remove(QLatin1Char('|'));
    QCOMPARE(m_field->Text(), typedOnly);
}

// Follows one element through typing, Undo, Redo and typing again. The line ends are CRLF, so the
// offsets count two characters for each of them.
void TestHtmlAssist::divTextSlashSavesClosedElement()
{
    m_assist->setOn(HtmlAssist::CloseTyped, true);
    setText(QStringLiteral("<body>\r\n|\r\n</body>"));
    QTest::keyClicks(m_field, QStringLiteral("<div>"));
    QCOMPARE(withCaret(*m_field), QStringLiteral("<body>\r\n<div>|</div>\r\n</body>"));
    // One Undo takes only the end tag the '>' added.
    m_undo->UndoChange();
    QCOMPARE(m_field->Text(), QStringLiteral("<body>\r\n<div>\r\n</body>"));
    // Brings the end tag back, so the keys below are typed with a "</div>" already standing after
    // the caret.
    m_undo->RedoChange();
    // Just after "<div>": 6 characters of "<body>", 2 of the line end and 5 of the tag make 13.
    m_field->SetSelStart(13);
    // The "</" must lead to one "</div>" with the caret behind it, not to a second end tag beside
    // the one already there.
    QTest::keyClicks(m_field, QStringLiteral("text</"));
    QCOMPARE(withCaret(*m_field), QStringLiteral("<body>\r\n<div>text</div>|\r\n</body>"));
    // The same text as saved bytes, which shows that the line ends are still CRLF.
    QCOMPARE(m_field->TextUtf8(), QByteArray("<body>\r\n<div>text</div>\r\n</body>"));
}

// With many undo levels the typed '>' and the added "</p>" must be separate steps: one Undo leaves
// "<p>", not "<p" and not an empty field.
void TestHtmlAssist::manyLevelsUndoTakesOnlyTheEndTag()
{
    m_undo->setManyLevels(true);
    m_assist->setOn(HtmlAssist::CloseTyped, true);
    setText(QStringLiteral("|"));
    QTest::keyClicks(m_field, QStringLiteral("<p>"));
    QCOMPARE(m_field->Text(), QStringLiteral("<p></p>"));
    m_undo->UndoChange();
    QCOMPARE(m_field->Text(), QStringLiteral("<p>"));
}

// No switch is turned on here, so the test relies on a new HtmlAssist having them all off. The
// "</" stays as typed although <div>, <li> and <ul> are open.
void TestHtmlAssist::switchOffTypesPlainly()
{
    setText(QStringLiteral("<ul><li>one</li>|"));
    QTest::keyClicks(m_field, QStringLiteral("<div></"));
    QCOMPARE(withCaret(*m_field), QStringLiteral("<ul><li>one</li><div></|"));
    QVERIFY(!sci(*m_field, QsciScintillaBase::SCI_AUTOCACTIVE));
}

void TestHtmlAssist::completionLists_data()
{
    // Text with the caret, what is typed, the item the list has chosen, the key that takes
    // it, and the text after.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");
    // "<di" fits "div" as well; the list is expected to stand on "dialog". The return key is used
    // up by the list and adds no line break.
    QTest::newRow("element") << QStringLiteral("<p>|</p>") << QStringLiteral("<di")
                             << QStringLiteral("dialog") << int(Qt::Key_Return)
                             << QStringLiteral("<p><dialog|</p>");
    QTest::newRow("element-tab") << QStringLiteral("|") << QStringLiteral("<blo")
                                 << QStringLiteral("blockquote") << int(Qt::Key_Tab)
                                 << QStringLiteral("<blockquote|");
    // Taking an attribute adds ="" and puts the caret between the quotes, ready for the value.
    QTest::newRow("attribute-of-a")
        << QStringLiteral("|") << QStringLiteral("<a hr") << QStringLiteral("href")
        << int(Qt::Key_Tab) << QStringLiteral("<a href=\"|\"");
    // A value goes in without a closing quote: the row ends right after "email".
    QTest::newRow("value-of-input-type")
        << QStringLiteral("|") << QStringLiteral("<input type=\"em") << QStringLiteral("email")
        << int(Qt::Key_Return) << QStringLiteral("<input type=\"email|");
    // The chosen item is "copy;", with the semicolon but without the '&', which is already in the
    // text. The Cyrillic word before it makes byte positions differ from character offsets.
    QTest::newRow("entity") << QStringLiteral("Привет |") << QStringLiteral("&copy")
                            << QStringLiteral("copy;") << int(Qt::Key_Return)
                            << QStringLiteral("Привет &copy;|");
}

void TestHtmlAssist::completionLists()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, current);
    QFETCH(int, key);
    QFETCH(QString, after);
    m_assist->setOn(HtmlAssist::CompleteTags, true);
    setText(before);
    QTest::keyClicks(m_field, typed);
    QVERIFY(sci(*m_field, QsciScintillaBase::SCI_AUTOCACTIVE));
    // Scintilla writes the chosen item here with a closing zero byte. The buffer must hold the
    // longest item; 256 bytes is far more than the names in the rows need.
    QByteArray chosen(256, 0);
    m_field->SendScintilla(QsciScintillaBase::SCI_AUTOCGETCURRENTTEXT, 0UL, chosen.data());
    QCOMPARE(QString::fromUtf8(chosen.constData()), current);
    QTest::keyClick(m_field, Qt::Key(key));
    // The list must be gone after the key, except in the "<a hr" row, where either state passes.
    QVERIFY(!sci(*m_field, QsciScintillaBase::SCI_AUTOCACTIVE)
            || typed.contains(QLatin1String("<a ")));
    QCOMPARE(withCaret(*m_field), after);
}

// Both switches are on together, so the list and the closing of tags act on the same keys. Neither
// may swallow or change a letter that is typed.
void TestHtmlAssist::completionKeepsPlainTyping()
{
    m_assist->setOn(HtmlAssist::CompleteTags, true);
    m_assist->setOn(HtmlAssist::CloseTyped, true);
    setText(QStringLiteral("|"));
    // The list shows after "<d" and goes once the typing matches nothing; '>' still closes.
    QTest::keyClicks(m_field, QStringLiteral("<d"));
    QVERIFY(sci(*m_field, QsciScintillaBase::SCI_AUTOCACTIVE));
    // The '>' ends the tag and adds "</div>" behind the caret, and the 'x' then lands between the
    // two tags.
    QTest::keyClicks(m_field, QStringLiteral("iv>x"));
    QCOMPARE(withCaret(*m_field), QStringLiteral("<div>x|</div>"));
    // Escape closes the list and changes nothing.
    QTest::keyClicks(m_field, QStringLiteral(" &a"));
    QVERIFY(sci(*m_field, QsciScintillaBase::SCI_AUTOCACTIVE));
    QTest::keyClick(m_field, Qt::Key_Escape);
    QVERIFY(!sci(*m_field, QsciScintillaBase::SCI_AUTOCACTIVE));
    QCOMPARE(withCaret(*m_field), QStringLiteral("<div>x &a|</div>"));
    // No list in plain text or in a comment.
    setText(QStringLiteral("<!-- |"));
    // The text ends inside a comment that is still open, so "<d" does not begin a tag there.
    QTest::keyClicks(m_field, QStringLiteral("<d"));
    QVERIFY(!sci(*m_field, QsciScintillaBase::SCI_AUTOCACTIVE));
}

// Opens the list by hand in the middle of a word, without a letter being typed. The "cl" before
// the caret is replaced by the whole name and not left in front of it.
void TestHtmlAssist::ctrlSpaceOpensList()
{
    m_assist->setOn(HtmlAssist::CompleteTags, true);
    setText(QStringLiteral("<p cl|>"));
    QTest::keyClick(m_field, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(sci(*m_field, QsciScintillaBase::SCI_AUTOCACTIVE));
    QTest::keyClick(m_field, Qt::Key_Return);
    QCOMPARE(withCaret(*m_field), QStringLiteral("<p class=\"|\">"));
}

void TestHtmlAssist::matchingTagsMarked()
{
    // Takes a character offset and turns it into a position, as Scintilla counts bytes. In the
    // first text below, offset 30 is position 33, because the three letters of "Жук" take two
    // bytes each.
    auto marked = [this](qsizetype offset) {
        return sci(*m_field, QsciScintillaBase::SCI_INDICATORVALUEAT, HtmlAssist::kMatchIndicator,
                   long(m_field->positionFromOffset(offset)))
            != 0;
    };
    m_assist->setOn(HtmlAssist::HighlightMatching, true);
    setText(QStringLiteral("<d|iv><p>Жук</p><!-- </div> --></div>"));
    // Called directly, so the marks are there at once and the test need not wait for them.
    m_assist->markMatchingTags();
    QVERIFY(marked(0) && marked(4));
    // Offset 5 is the start of <p>. Offset 21 is in the "</div>" inside the comment, which must
    // not be taken as the end of the element; the real one covers 30 to 35.
    QVERIFY(!marked(5) && !marked(21));
    QVERIFY(marked(30) && marked(35));
    // Text: nothing marked.
    m_field->SetSelStart(9);
    m_assist->markMatchingTags();
    QVERIFY(!marked(0) && !marked(30));
    // A void element marks only itself.
    setText(QStringLiteral("<p><b|r></p>"));
    m_assist->markMatchingTags();
    QVERIFY(marked(3) && !marked(0) && !marked(8));
    // Turning the switch off must also clear marks that are already shown.
    m_assist->setOn(HtmlAssist::HighlightMatching, false);
    QVERIFY(!marked(3));
}

void TestHtmlAssist::matchingMarksFollowTyping_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    // The text after the keys, each marked stretch in [ ].
    QTest::addColumn<QString>("marked");
    QTest::newRow("letters-before-the-start-tag") << "x|<div>b</div>"
                                                  << "yz"
                                                  << "xyz[<div>]b[</div>]";
    // The marks stand on both sides of the caret here, and the typed letters must not join either
    // of them.
    QTest::newRow("letters-in-the-element") << "<div>|</div>"
                                            << "ab"
                                            << "[<div>]ab[</div>]";
    QTest::newRow("cyrillic-around") << "жук<p>|</p><b>ж</b>"
                                     << "ab"
                                     << "жук[<p>]ab[</p>]<b>ж</b>";
    // Two tags side by side are one marked stretch.
    QTest::newRow("closed-as-typed") << "<ul><li|"
                                     << ">"
                                     << "<ul>[<li></li>]";
    // The '/' turns the lone '<' into "</p>", so a pair appears where there was none before.
    QTest::newRow("slash-completes") << "<p>text<|"
                                     << "/"
                                     << "[<p>]text[</p>]";
    // The end tag no longer fits <div>. The tag at the caret is then marked alone, and the start
    // tag loses its mark.
    QTest::newRow("renamed-end-tag") << "<div>a</d|iv>"
                                     << "x"
                                     << "<div>a[</dxiv>]";
    // The open comment takes in all that follows, so both marks must go although neither tag was
    // touched.
    QTest::newRow("comment-opened-before") << "x|<div>b</div>"
                                           << "<!--"
                                           << "x<!--<div>b</div>";
    // The typed end tag closes the inner <div>. The "</div>" at the end, which was its partner,
    // now belongs to the outer one and must lose its mark.
    QTest::newRow("end-tag-typed-between") << "<div><div>|a</div>"
                                           << "</"
                                           << "<div>[<div></div>]a</div>";
    // The 'i' makes a tag of the lone '<', and that tag runs to the first '>'. So "<i <b>" is
    // marked as one tag and the old <b> is gone.
    QTest::newRow("tag-opened-after-a-lone-lt") << "a <| <b>c</b>"
                                                << "i"
                                                << "a [<i <b>]c</b>";
    QTest::newRow("declaration-opened-before") << "<|<div>b</div>"
                                               << "!"
                                               << "<!<div>b</div>";
}

// Marks kept from the last marking through typing are the marks a fresh look finds.
void TestHtmlAssist::matchingMarksFollowTyping()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, marked);
    // Writes the text with '[' where marking begins and ']' where it ends, so that a failed
    // comparison shows the marks themselves.
    auto marks = [this] {
        const QString text = m_field->Text();
        QString out;
        bool in = false;
        // Goes one step past the last character, where nothing counts as marked. Without that step
        // a mark reaching the end of the text, as in "[<div>]b[</div>]", would get no closing ']'.
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const bool on = i < text.size()
                         && sci(*m_field, QsciScintillaBase::SCI_INDICATORVALUEAT,
                                HtmlAssist::kMatchIndicator, long(m_field->positionFromOffset(i)))
                                != 0;
            if (on != in)
                out += on ? QLatin1Char('[') : QLatin1Char(']');
            in = on;
            if (i < text.size())
                out += text[i];
        }
        return out;
    };
    m_assist->setOn(HtmlAssist::CloseTyped, true);
    m_assist->setOn(HtmlAssist::HighlightMatching, true);
    setText(before);
    // Marks the pair before the first key, so the typing starts from marks already in place.
    m_assist->markMatchingTags();
    QTest::keyClicks(m_field, typed);
    // Lets queued events run, so work put off until after the keys is done before the marks are
    // read.
    QApplication::processEvents();
    QCOMPARE(marks(), marked);
    // The same as the marking of a caret that just came there.
    m_assist->setOn(HtmlAssist::HighlightMatching, false);
    // Off clears the marks and on makes them anew from the text as it stands. The result must
    // equal what was left by the typing.
    m_assist->setOn(HtmlAssist::HighlightMatching, true);
    QCOMPARE(marks(), marked);
}

void TestHtmlAssist::goToMatchingAndSelectElement()
{
    setText(QStringLiteral("<body><div><p>|x</p></div>"));
    m_assist->selectElementAction()->trigger();
    QCOMPARE(m_field->SelText(), QStringLiteral("<p>x</p>"));
    // With an element already selected, the selection grows to the element around it.
    m_assist->selectElementAction()->trigger();
    QCOMPARE(m_field->SelText(), QStringLiteral("<div><p>x</p></div>"));
    // Inside the <div> tag, which starts at 6. Its end tag starts at 19.
    m_field->SetSelStart(7);
    m_assist->goToMatchingTagAction()->trigger();
    QCOMPARE(m_field->SelStart(), 19);
    m_assist->goToMatchingTagAction()->trigger();
    // The jump goes to the start of the tag, so coming back gives 6 and not the 7 it began from.
    QCOMPARE(m_field->SelStart(), 6);
    QCOMPARE(m_assist->goToMatchingTagAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    QCOMPARE(m_assist->selectElementAction()->shortcut(),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J));
}

// Each row is one edit to a long page. The expected result is not written here:
// farEndFollowsEdits() gets it from a new search after the edit.
void TestHtmlAssist::farEndFollowsEdits_data()
{
    QTest::addColumn<QString>("anchor"); // the edit goes just before its first occurrence
    QTest::addColumn<int>("removed");    // characters removed there
    QTest::addColumn<QString>("inserted");
    QTest::newRow("text-typed-in-the-body") << "ежа 300" << 0 << "слово ";
    // Removes the first two letters of the word, so the end tag moves back by 2 characters but by
    // 4 bytes.
    QTest::newRow("text-removed-in-the-body") << "ежа 300" << 2 << "";
    QTest::newRow("text-before-the-end-tag") << "</body>" << 0 << "конец ";
    // Moves the whole page by one character, the start tag as well as the end tag.
    QTest::newRow("text-before-the-page") << "<html>" << 0 << "x";
    // Puts a nearer end tag before the one already found, so moving the old position along is not
    // enough.
    QTest::newRow("end-tag-typed-earlier") << "ежа 300" << 0 << "</body>";
    // The real "</body>" is now inside an open comment, so the position found before may no longer
    // be used.
    QTest::newRow("comment-opened-before-the-end") << "ежа 300" << 0 << "<!--";
    // Takes away the '<' and leaves "p>" as text.
    QTest::newRow("lt-removed") << "<p>ежа 300" << 1 << "";
    QTest::newRow("text-in-a-script") << "var a" << 0 << "b = 1; ";
    // Without its "</" the script is no longer closed there, which changes how the rest of the
    // page is read.
    QTest::newRow("script-end-removed") << "</script>" << 2 << "";
    QTest::newRow("attribute-in-the-start-tag") << "><p>ежа 0<" << 0 << " class=\"x\"";
}

// The end of <body>, 100 KB away, is looked for once and kept; after an edit anywhere the
// caret at <body> goes to the end tag a fresh look finds (or stays, when none is found).
void TestHtmlAssist::farEndFollowsEdits()
{
    QFETCH(QString, anchor);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    // The script holds a '</p>' in a string, which is script text and not an end tag.
    QString page = QStringLiteral("<html><body><p>ежа 0<script>var a = '</p>';</script>\n");
    // Counts characters; the Cyrillic letters make the page larger still in bytes.
    for (int i = 1; page.size() < 100000; ++i)
        page += QStringLiteral("<p>ежа %1 <b>Ё</b></p>\n").arg(i);
    page += QStringLiteral("</body></html>\n");
    m_field->SetText(page);
    m_assist->setOn(HtmlAssist::HighlightMatching, true);
    // Searched again at each use, because an edit before the tag moves it. Adding 2 puts the caret
    // inside the tag, after "<b".
    auto bodyStart = [&] { return m_field->Text().indexOf(QLatin1String("<body>")); };
    m_field->SetSelStart(bodyStart() + 2);
    // This first jump makes the search for the far end, so the edit below meets a result already
    // found.
    m_assist->goToMatchingTagAction()->trigger();
    QCOMPARE(m_field->SelStart(), m_field->Text().indexOf(QLatin1String("</body>")));

    // The field still holds the page unchanged, so an offset found in the page is valid in the
    // field.
    const qsizetype at = page.indexOf(anchor);
    QVERIFY(at >= 0);
    m_field->SetSelStart(at);
    m_field->SetSelLength(removed);
    // Replaces the selected characters in one edit. With a length of 0 it only inserts, and with
    // an empty string it only removes.
    m_field->SetSelText(inserted);

    const QByteArray text = m_field->TextUtf8();
    const qsizetype caret = m_field->positionFromOffset(bodyStart() + 2);
    // The expected answer comes from the function that works on the bytes alone and knows nothing
    // of the field. It takes a byte position, hence the conversion above.
    const std::optional<htmlassist::TagMatch> fresh = htmlassist::matchingTag(text, caret);
    QVERIFY(fresh);
    m_field->SetSelStart(bodyStart() + 2);
    m_assist->goToMatchingTagAction()->trigger();
    // A tag without a partner leaves the caret where it was. The start of the partner is a byte
    // position and is turned back into a character offset.
    QCOMPARE(m_field->SelStart(),
             fresh->other ? m_field->offsetFromPosition(fresh->other->start) : bodyStart() + 2);
}

void TestHtmlAssist::menuAndSwitches()
{
    QWidget window;
    QAction extra(QStringLiteral("Many Undo Levels"));
    extra.setCheckable(true);
    QAction designedOn(QStringLiteral("Remember Window Size"));
    designedOn.setCheckable(true);
    designedOn.setChecked(false); // the user turned it off
    // Each extra action comes with its designed state: off for the first, on for the second. They
    // follow the two commands for all switches but are not items of this menu, as the captions
    // below show.
    QMenu *menu = m_assist->buildMenu(&window, {{&extra, false}, {&designedOn, true}});
    QCOMPARE(menu->objectName(), QStringLiteral("mnuEditHtmlAssist"));
    QCOMPARE(menu->title(), QStringLiteral("&HTML Assistance"));
    QStringList captions;
    for (QAction *a : menu->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(captions,
             (QStringList{"Close Tags as &Typed", "Close Tags &Before Text", "&Complete Tags",
                          "Highlight &Matching Tags", "Caret &Inside Inserted Tags", "-",
                          "&All Assistance On", "As &Designed"}));
    // Runs over the whole enum, so a switch added to it is checked too.
    for (int s = 0; s < HtmlAssist::SwitchCount; ++s) {
        QVERIFY(m_assist->switchAction(HtmlAssist::Switch(s))->isCheckable());
        QVERIFY(!m_assist->isOn(HtmlAssist::Switch(s)));
    }
    QCOMPARE(m_assist->codeFoldingAction()->text(), QStringLiteral("Code &Folding"));

    bool caretInside = false;
    // Keeps the last value the signal gave, to show that both commands below announce the change.
    connect(m_assist, &HtmlAssist::caretInsideChanged, this, [&](bool on) { caretInside = on; });
    QAction *allOn = nullptr;
    QAction *designed = nullptr;
    for (QAction *a : menu->actions()) {
        // Found by object name, as the captions hold '&' marks and may be reworded.
        if (a->objectName() == QLatin1String("mnuEditHtmlAssistAllOn"))
            allOn = a;
        if (a->objectName() == QLatin1String("mnuEditHtmlAssistAsDesigned"))
            designed = a;
    }
    QVERIFY(allOn && designed);
    allOn->trigger();
    for (int s = 0; s < HtmlAssist::SwitchCount; ++s)
        QVERIFY(m_assist->isOn(HtmlAssist::Switch(s)));
    QVERIFY(extra.isChecked() && designedOn.isChecked());
    QVERIFY(caretInside);

    // Remembered in a section of its own, read back by a new object.
    HtmlAssist again(m_settings);
    again.LoadSettings();
    QVERIFY(again.isOn(HtmlAssist::CloseTyped) && again.isOn(HtmlAssist::CodeFolding));
    QVERIFY(again.switchAction(HtmlAssist::CompleteTags)->isChecked());
    // A switch that is on is stored as "1". Changing this key or value would lose the choices
    // already saved.
    QCOMPARE(m_settings.ReadSetting(QStringLiteral("Tagloom"), QStringLiteral("HtmlAssist"),
                                    QStringLiteral("CloseTagsAsTyped"), QString()),
             QStringLiteral("1"));

    designed->trigger();
    for (int s = 0; s < HtmlAssist::SwitchCount; ++s)
        QVERIFY(!m_assist->isOn(HtmlAssist::Switch(s)));
    QVERIFY(!extra.isChecked());
    // The extras do not simply go off: each returns to the state given to buildMenu().
    QVERIFY(designedOn.isChecked()); // back to its designed state, on
    QVERIFY(!caretInside);
    // Shows that turning the switches off was stored as well, and not only applied to the first
    // object.
    HtmlAssist third(m_settings);
    third.LoadSettings();
    QVERIFY(!third.isOn(HtmlAssist::CloseTyped));
}

void TestHtmlAssist::codeFolding()
{
    const QByteArray page("<html>\n<body>\n<p>one\n<p>two\n<ul>\n<li>a\n<li>b\n</ul>\n</body>\n"
                          "</html>\n");
    m_field->SetTextUtf8(page);
    // Margin 2 holds the fold marks. Its width of 0 means that folding is off.
    QCOMPARE(sci(*m_field, QsciScintillaBase::SCI_GETMARGINWIDTHN, 2), 0L);
    m_assist->setOn(HtmlAssist::CodeFolding, true);
    QVERIFY(sci(*m_field, QsciScintillaBase::SCI_GETMARGINWIDTHN, 2) > 0);
    const QList<int> levels = htmlassist::foldLevels(page);
    // Compares the whole value of each line, with Scintilla's flags for a fold header or a blank
    // line, and not only the depth.
    for (qsizetype line = 0; line < levels.size(); ++line)
        QCOMPARE(int(sci(*m_field, QsciScintillaBase::SCI_GETFOLDLEVEL, line)), levels[line]);
    // </body> (line 8) back inside <html> only: the line after it is at <html>'s level.
    QCOMPARE(levels[9] & 0xFFF, 0x401);
    m_assist->foldAllAction()->trigger();
    QVERIFY(!sci(*m_field, QsciScintillaBase::SCI_GETLINEVISIBLE, 1));
    m_assist->unfoldAllAction()->trigger();
    QVERIFY(sci(*m_field, QsciScintillaBase::SCI_GETLINEVISIBLE, 5));
    // The levels follow an edit once typing pauses.
    m_field->SetSelStart(0);
    m_field->SetSelText(QStringLiteral("<div>\n"));
    QTRY_COMPARE(int(sci(*m_field, QsciScintillaBase::SCI_GETFOLDLEVEL, 1)) & 0xFFF, 0x401);
    m_assist->setOn(HtmlAssist::CodeFolding, false);
    QCOMPARE(sci(*m_field, QsciScintillaBase::SCI_GETMARGINWIDTHN, 2), 0L);
}

// The HTML lexer of syntax highlighting, attached before or after, keeps its own folding out
// of the levels: with it </body> would stay open to the end of the page.
void TestHtmlAssist::codeFoldingBesideTheLexer_data()
{
    QTest::addColumn<bool>("lexerFirst");
    QTest::newRow("lexer-first") << true;
    QTest::newRow("folding-first") << false;
}

void TestHtmlAssist::codeFoldingBesideTheLexer()
{
    QFETCH(bool, lexerFirst);
    // The comment over two lines at the end is one more place where the lexer's folding could show
    // in the levels.
    const QByteArray page("<html>\n<body>\n<p>one\n<p>two\n<ul>\n<li>a\n<li>b\n</ul>\n</body>\n"
                          "</html>\n<!-- x\n-->\n");
    m_field->SetTextUtf8(page);
    // A child of the field, so it goes with it in cleanup().
    auto *lexer = new QsciLexerHTML(m_field);
    if (lexerFirst) {
        m_field->setStyleBytes(true);
        m_field->setLexer(lexer);
    }
    m_assist->setOn(HtmlAssist::CodeFolding, true);
    if (!lexerFirst) {
        m_field->setStyleBytes(true);
        m_field->setLexer(lexer);
    }
    // Makes the lexer style the whole text now, from 0 to the end (-1). Otherwise its own fold
    // levels might not yet have been written when the comparison runs.
    m_field->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    QApplication::processEvents();
    const QList<int> levels = htmlassist::foldLevels(page);
    for (qsizetype line = 0; line < levels.size(); ++line)
        QCOMPARE(int(sci(*m_field, QsciScintillaBase::SCI_GETFOLDLEVEL, line)), levels[line]);
}

void TestHtmlAssist::setFieldMovesToTheNewField()
{
    m_assist->setOn(HtmlAssist::CloseTyped, true);
    TextField other;
    other.show();
    // From here on the first field must be left alone; setText() and the first keys below still go
    // to that one.
    m_assist->setField(&other);
    setText(QStringLiteral("|"));
    QTest::keyClicks(m_field, QStringLiteral("<b>"));
    QCOMPARE(m_field->Text(), QStringLiteral("<b>"));
    QTest::keyClicks(&other, QStringLiteral("<b>"));
    QCOMPARE(other.Text(), QStringLiteral("<b></b>"));
    // Lets go of the second field while it still exists, as it is a local object and ends with
    // this function.
    m_assist->setField(nullptr);
    // The caret is still between <b> and </b>, so the plain "<i>" lands there and no end tag
    // follows it.
    QTest::keyClicks(&other, QStringLiteral("<i>"));
    QCOMPARE(other.Text(), QStringLiteral("<b><i></b>"));
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestHtmlAssist)
#include "test_htmlassist.moc"
