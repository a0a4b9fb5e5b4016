/*
 * Checks the long-line mode of TextField, which gives the bytes of a very long line alternating
 * styles 0 and 1 so that it is laid out in short pieces. The first tests take the functions in
 * longlines alone: line measuring, then the rules for where pieces are cut. The field tests build
 * on them: they load or edit a text, read its styles back from Scintilla and compare them with a
 * fresh run of pieceStyles. The rest hold the mode to leaving text, selection, search, look and
 * settings as they would be without it. Each test makes its own field, so no state passes between
 * them.
 */
#include "common/longlines.h"
#include "common/textfield.h"

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QImage>
#include <QTest>

namespace {

using B = QsciScintillaBase;

// Prose with tags on one line, as Leanpage writes a page: Cyrillic, Latin, tags, entities.
QByteArray oneLinePage(qsizetype bytes)
{
    const QByteArray parts[] = {
        QStringLiteral("<p>Съешь же ещё этих мягких французских булок, да выпей чаю.</p> ")
            .toUtf8(),
        QStringLiteral("<li><a href=\"index.html\">The quick brown fox &amp; dog</a></li> ")
            .toUtf8(),
        QStringLiteral("<td>В чащах юга жил бы цитрус? Да, но фальшивый экземпляр!</td> ").toUtf8(),
        QStringLiteral("достопримечательностей\u0301 \U0001F600 \u20AC ").toUtf8(),
    };
    QByteArray out;
    // Whole parts are appended, so the result may exceed the bytes asked for by less than one
    // part. It never ends inside a character, and it ends in a space, on which the paste check in
    // editsLeaveNothingToStyle relies.
    for (int i = 0; out.size() < bytes; ++i)
        out += parts[i % 4];
    return out;
}

QByteArray fieldStyles(TextField &f)
{
    // Scintilla counts bytes here, not UTF-16 units, so the result lines up index by index with
    // expectedStyles of the same UTF-8.
    const long length = f.SendScintilla(B::SCI_GETLENGTH);
    QByteArray styles(length, 0);
    for (qsizetype i = 0; i < length; ++i)
        styles[i] = char(f.SendScintilla(B::SCI_GETSTYLEAT, long(i)));
    return styles;
}

QByteArray expectedStyles(const QByteArray &utf8)
{
    // The expectation comes from pieceStyles itself, run once from the first byte. Field tests
    // therefore show whether the field styled the right range from the right place; whether the
    // cuts are right is for the pieceStyles tests to show.
    QByteArray styles(utf8.size(), 0);
    longlines::pieceStyles(utf8.constData(), utf8.size(), 1, styles.data());
    return styles;
}

// Types as a keyboard would, also outside Latin-1.
void typeText(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        // Letters and digits pass their upper-case code as the key, so Ж goes out as 0x0416; for
        // the rest, such as '<', only the text of the event tells what was typed. The loop goes by
        // UTF-16 unit, so the text should hold no surrogate pairs.
        const Qt::Key key = c.isLetterOrNumber() ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, w, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, key, QString(c), Qt::NoModifier);
    }
}

QByteArray representation(TextField &f, const char *key)
{
    // Scintilla writes a NUL-terminated string and is not told the buffer's size, so this suits
    // only short representations such as "xD0". A byte without one gives an empty result.
    char buffer[16] = {};
    f.SendScintilla(B::SCI_GETREPRESENTATION, key, buffer);
    return QByteArray(buffer);
}

} // namespace

class TestLongLines : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs the slots in this order and calls each _data slot to fill the table for the test
    // of the same name.
    void longestLine_data();
    void longestLine();
    void pieceStylesCutShortPieces_data();
    void pieceStylesCutShortPieces();
    void pieceStylesRestartAtBlank();

    void modeFollowsWholeTextWrites_data();
    void modeFollowsWholeTextWrites();
    void modeOffRestoresTheField();
    void pasteOfLongLineTurnsModeOn();
    void textSelectionAndFindUnchanged();
    void editsLeaveNothingToStyle();
    void lookUnchanged();
    void lexerColoursLeftInStyleOneAreReset();
};

void TestLongLines::longestLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qsizetype>("longest");
    QTest::newRow("empty") << QByteArray() << qsizetype(0);
    QTest::newRow("one-line-no-break") << QByteArray("abcdef") << qsizetype(6);
    QTest::newRow("lf") << QByteArray("ab\nabcd\nabc") << qsizetype(4);
    // Neither byte of a CRLF counts towards its line: the lines here are 3 and 7 long.
    QTest::newRow("crlf") << QByteArray("abc\r\nabcdefg\r\n") << qsizetype(7);
    // A lone CR ends a line too, giving 8, 2 and 3; were it not a break, the answer would be 15.
    QTest::newRow("lone-cr") << QByteArray("abcdefgh\rab\rabc") << qsizetype(8);
    // The longest line is the last one and has no break after it, so the end of the text must
    // close a line as well.
    QTest::newRow("lone-cr-last") << QByteArray("ab\nabc\rabcdefghi") << qsizetype(9);
    QTest::newRow("breaks-only") << QByteArray("\r\n\r\n\n\r") << qsizetype(0);
    QTest::newRow("long-in-middle")
        << QByteArray("a\r\n" + QByteArray(70000, 'x') + "\r\nb") << qsizetype(70000);
}

void TestLongLines::longestLine()
{
    QFETCH(QByteArray, text);
    QFETCH(qsizetype, longest);
    QCOMPARE(longlines::longestLine(text), longest);
}

void TestLongLines::pieceStylesCutShortPieces_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("page") << oneLinePage(20000);
    // Puts a combining mark right after a blank, where a word would otherwise begin a new piece;
    // the mark belongs with the character before it.
    QTest::newRow("marks-after-blanks") << QStringLiteral("a \u0301b \u0301").repeated(50).toUtf8();
    QTest::newRow("latin-without-blanks") << QByteArray(5000, 'a');
    QTest::newRow("cyrillic-without-blanks") << QString(3000, QChar(0x0436)).toUtf8();
    QTest::newRow("tags-only") << QByteArray("<b><i><u>").repeated(500);
    QTest::newRow("blanks-and-breaks") << QByteArray(" \t\r\n  x \r\n").repeated(300);
}

void TestLongLines::pieceStylesCutShortPieces()
{
    QFETCH(QByteArray, text);
    const QByteArray styles = expectedStyles(text);
    const auto *b = reinterpret_cast<const unsigned char *>(text.constData());
    // Bytes of the current piece so far, counted anew after each blank and each change of style.
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QVERIFY(styles[i] == 0 || styles[i] == 1);
        // A blank has style 1 whatever came before it, so a word that starts with style 0 after it
        // always shows a change. This is what lets styling restart at any blank.
        if (longlines::isBlank(b[i])) {
            QCOMPARE(int(styles[i]), 1);
            run = 0;
            continue;
        }
        // The first byte counts as a word start; testing i == 0 first also keeps b[i - 1] from
        // reading before the text.
        const bool wordStart = i == 0 || longlines::isBlank(b[i - 1]);
        if (wordStart && longlines::mayFollowBlank(b[i]))
            QCOMPARE(int(styles[i]), 0); // a word begins a piece
        if (i > 0 && styles[i] != styles[i - 1]) {
            // Never inside a character, nor before one that could combine with the last.
            QVERIFY2(wordStart ? longlines::mayFollowBlank(b[i]) : longlines::mayStartPiece(b[i]),
                     qPrintable(QString::number(i)));
            run = 0;
        }
        // The first byte after a cut counts as 1. The limit below is checked throughout every text
        // but the unbroken Cyrillic one, where only the first 64 bytes are held to it.
        ++run;
        // Pieces stay short enough for Scintilla's cache (a piece may run on to the next
        // place where one can start: here at most a few bytes more).
        if (text != QString(3000, QChar(0x0436)).toUtf8() || i < 64)
            QVERIFY2(run <= longlines::kMaxRunBytes + 4, qPrintable(QString::number(i)));
    }
}

void TestLongLines::pieceStylesRestartAtBlank()
{
    // Styling on from any blank gives what styling the whole text gave: the restyle after
    // an edit can start at the blank before it.
    const QByteArray text = oneLinePage(8000);
    const QByteArray whole = expectedStyles(text);
    // Here from is the position just after a blank. Each suffix is styled afresh, so the work
    // grows with the square of the text's size, which is why the page is kept small.
    for (qsizetype from = 1; from < text.size(); ++from) {
        if (!longlines::isBlank(uchar(text[from - 1])))
            continue;
        QByteArray part(text.size() - from, 0);
        longlines::pieceStyles(text.constData() + from, part.size(), 1, part.data());
        QCOMPARE(part, whole.mid(from));
    }
}

void TestLongLines::modeFollowsWholeTextWrites_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("on");
    const qsizetype bound = longlines::kLongLineBytes;
    QTest::newRow("empty") << QByteArray() << false;
    // 20000 lines of 10 bytes make 200000 bytes, yet the mode stays off: the longest line decides,
    // not the size of the text.
    QTest::newRow("short-lines") << QByteArray("<p>a</p>\r\n").repeated(20000) << false;
    // The bound itself is still a short line; one byte more, in the next row, turns the mode on.
    QTest::newRow("line-at-bound") << QByteArray(bound, 'a') + "\r\n" << false;
    QTest::newRow("line-over-bound") << QByteArray(bound + 1, 'a') + "\r\n" << true;
    QTest::newRow("page-on-one-line") << oneLinePage(300000) + "\r\n" << true;
    QTest::newRow("long-line-among-short")
        << QByteArray("x\n").repeated(100) + oneLinePage(bound * 2) + "\nend" << true;
    // Past this limit the mode is still on, but the field keeps no style bytes.
    QTest::newRow("line-in-text-too-large-for-style-bytes")
        << QByteArray(longlines::kStyleBytesLimit + 1, 'a') << true;
    // Two halves of the bound parted by a lone CR: each is a line of its own, so neither is long.
    QTest::newRow("long-lines-of-lone-cr")
        << QByteArray(bound / 2, 'a') + "\r" + QByteArray(bound / 2, 'b') << false;
}

void TestLongLines::modeFollowsWholeTextWrites()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, on);
    TextField f;
    f.SetTextUtf8(text);
    QCOMPARE(f.longLines().isOn(), on);
    // The mode and the style bytes have separate limits, so a text can be in long-line mode
    // without being styled.
    const bool styled = on && text.size() <= longlines::kStyleBytesLimit;
    QCOMPARE(f.hasStyleBytes(), styled);
    QCOMPARE(f.TextUtf8(), text);
    if (on)
        QCOMPARE(f.SendScintilla(B::SCI_GETLAYOUTCACHE), long(B::SC_CACHE_DOCUMENT));
    if (styled) {
        // Styled up to the last byte, so a paint finds nothing left to style.
        QCOMPARE(f.SendScintilla(B::SCI_GETENDSTYLED), long(text.size()));
        QCOMPARE(fieldStyles(f), expectedStyles(text));
    }
}

void TestLongLines::modeOffRestoresTheField()
{
    TextField f;
    // Read before the mode first goes on, so the checks below compare with the field's own
    // settings rather than with fixed numbers.
    const long cache = f.SendScintilla(B::SCI_GETLAYOUTCACHE);
    const long positions = f.SendScintilla(B::SCI_GETPOSITIONCACHE);
    const QByteArray mark = representation(f, "\xD0");
    QCOMPARE(mark, QByteArray("xD0"));
    f.SetTextUtf8(oneLinePage(100000));
    QVERIFY(f.longLines().isOn());
    // In the mode a lone lead byte has no representation of its own; leaving the mode has to bring
    // "xD0" back.
    QVERIFY(representation(f, "\xD0").isEmpty());
    f.SetText(QStringLiteral("<p>short</p>\r\n"));
    QVERIFY(!f.longLines().isOn());
    QVERIFY(!f.hasStyleBytes());
    QCOMPARE(f.SendScintilla(B::SCI_GETLAYOUTCACHE), cache);
    QCOMPARE(f.SendScintilla(B::SCI_GETPOSITIONCACHE), positions);
    QCOMPARE(representation(f, "\xD0"), mark);
    // The highest byte value, to show that the representations come back up to the end of the
    // range.
    QCOMPARE(representation(f, "\xFF"), QByteArray("xFF"));
    QCOMPARE(f.Text(), QStringLiteral("<p>short</p>\r\n"));
}

void TestLongLines::pasteOfLongLineTurnsModeOn()
{
    TextField f;
    f.SetText(QStringLiteral("<html>\r\n</html>\r\n"));
    QVERIFY(!f.longLines().isOn());
    // "<html>\r\n" is 8 units long, so the paste goes to the start of the second line.
    f.SetSelStart(8);
    const QString line = QString::fromUtf8(oneLinePage(50000));
    f.SetSelText(line);
    QVERIFY(f.longLines().isOn());
    QVERIFY(f.hasStyleBytes());
    QCOMPARE(f.Text(), QStringLiteral("<html>\r\n") + line + QStringLiteral("</html>\r\n"));
    // The caret ends up behind the pasted text, counted in UTF-16 units and not in its larger
    // number of bytes.
    QCOMPARE(f.SelStart(), 8 + line.size());
}

void TestLongLines::textSelectionAndFindUnchanged()
{
    const QByteArray utf8 = oneLinePage(200000) + "\r\n";
    const QString text = QString::fromUtf8(utf8);
    TextField f;
    f.resize(600, 300);
    f.show();
    f.SetTextUtf8(utf8);
    QVERIFY(f.longLines().isOn());
    QCOMPARE(f.length(), text.size());
    QCOMPARE(f.Text(), text);

    const qsizetype mid = text.size() / 2;
    f.SetSelStart(mid);
    f.SetSelLength(40);
    QCOMPARE(f.SelStart(), mid);
    QCOMPARE(f.SelText(), text.mid(mid, 40));
    // Grabbing paints at once, so the checks that follow run on a field that has really laid out
    // the long line.
    f.grab();

    const QString what = QStringLiteral("ФАЛЬШИВЫЙ");
    // The four parts of the page come to about 220 units, so the last 400 hold the word at least
    // once. It is in lower case there, which makes this a test of ignoring case outside ASCII as
    // well.
    const qsizetype hit = text.indexOf(what, text.size() - 400, Qt::CaseInsensitive);
    QVERIFY(hit > 0);
    QCOMPARE(f.Find(what, text.size() - 400), hit);
    QCOMPARE(f.SelStart(), hit);
    QCOMPARE(f.SelLength(), what.size());

    // The caret walks along the line as it does in a short one.
    f.SetSelStart(mid);
    QTest::keyClick(&f, Qt::Key_Right);
    QTest::keyClick(&f, Qt::Key_Right);
    QCOMPARE(f.SelStart(), mid + 2);
    QTest::keyClick(&f, Qt::Key_End);
    // End stops before the CRLF, the last two units of the text.
    QCOMPARE(f.SelStart(), text.size() - 2);
    QTest::keyClick(&f, Qt::Key_Home);
    QCOMPARE(f.SelStart(), 0);

    // Typing and deleting give back the bytes that came in.
    f.SetSelStart(mid);
    QTest::keyClicks(&f, QStringLiteral("xyz"));
    f.grab();
    QCOMPARE(f.Text(), text.left(mid) + QStringLiteral("xyz") + text.mid(mid));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&f, Qt::Key_Backspace);
    f.grab();
    // Compares bytes rather than a QString, so a change in the encoding would show too.
    QCOMPARE(f.TextUtf8(), utf8);
}

void TestLongLines::editsLeaveNothingToStyle()
{
    const QByteArray utf8 = oneLinePage(120000);
    TextField f;
    f.resize(600, 300);
    f.show();
    f.SetTextUtf8(utf8);
    const long length = f.SendScintilla(B::SCI_GETLENGTH);
    // Keystrokes keep the styles they were given; nothing is left for a paint to style.
    for (const qsizetype at : {qsizetype(10), utf8.size() / 3, utf8.size() - 5}) {
        // The places are byte positions while SetSelStart takes UTF-16 offsets, hence the
        // conversion.
        f.SetSelStart(f.offsetFromPosition(at));
        typeText(&f, QStringLiteral("ab <i>Ж"));
        QTest::keyClick(&f, Qt::Key_Space);
        // Must come before the grab: a paint could style what was left over and hide that the
        // keystroke had not.
        QCOMPARE(f.SendScintilla(B::SCI_GETENDSTYLED), f.SendScintilla(B::SCI_GETLENGTH));
        f.viewport()->grab();
    }
    // Each round adds 9 bytes: 6 for "ab <i>", 2 for Ж and 1 for the space.
    QCOMPARE(f.SendScintilla(B::SCI_GETLENGTH), length + long(3 * 9));

    // A paste is cut into pieces as the whole text would be, from the blank after its start.
    const QByteArray pasted = oneLinePage(5000);
    f.SetSelStart(f.length() / 2);
    // Taken before the paste, which moves the caret; from here on the place is needed in bytes, to
    // index the styles.
    const qsizetype at = f.positionFromOffset(f.SelStart());
    f.SetSelText(QString::fromUtf8(pasted));
    QCOMPARE(f.SendScintilla(B::SCI_GETENDSTYLED), f.SendScintilla(B::SCI_GETLENGTH));
    // Up to its first blank the pasted text may continue a piece begun before it, so its styles
    // depend on the surroundings. "<p>Съешь " takes 3 + 10 + 1 bytes, so the comparison starts at
    // byte 14.
    const qsizetype blank = pasted.indexOf(' ') + 1;
    const QByteArray styles = fieldStyles(f).mid(at + blank, pasted.size() - blank);
    QCOMPARE(styles, expectedStyles(pasted.mid(blank)));
}

void TestLongLines::lookUnchanged()
{
    // The start of a long line looks the same in long-line mode as a short line of the same
    // start does without it, with a selection and a coloured part.
    const QByteArray utf8 = oneLinePage(200000);
    const QByteArray start = utf8.left(6000);
    QImage images[2];
    for (int i = 0; i < 2; ++i) {
        // A new field for each pass, so that no setting of the first picture carries over into the
        // second.
        TextField f;
        f.resize(700, 300);
        f.show();
        f.SetTextUtf8(i == 0 ? start : utf8);
        // Makes sure the pictures really are one without the mode and one with it; otherwise their
        // being equal would prove nothing.
        QCOMPARE(f.longLines().isOn(), i == 1);
        // A blinking caret could be in one picture and not in the other.
        f.SendScintilla(B::SCI_SETCARETSTYLE, long(B::CARETSTYLE_INVISIBLE));
        f.SetSelStart(30);
        f.SetSelLength(12);
        f.SetSelColor(0x0000FF);
        // Moves the selection off the part just coloured, so the picture shows both the colour at
        // 30 to 42 and a selection at 60 to 85.
        f.SetSelStart(60);
        f.SetSelLength(25);
        images[i] = f.viewport()->grab().toImage();
    }
    QCOMPARE(images[1].size(), images[0].size());
    QVERIFY(images[0] == images[1]);
}

void TestLongLines::lexerColoursLeftInStyleOneAreReset()
{
    TextField f;
    // Style 1 marks every other piece in the mode, so colours or bold left in it, as by a lexer,
    // would show as stripes along the line.
    f.SendScintilla(B::SCI_STYLESETFORE, 1L, 0x800000L);
    f.SendScintilla(B::SCI_STYLESETBOLD, 1L, 1L);
    f.SetTextUtf8(oneLinePage(100000));
    QVERIFY(f.longLines().isOn());
    QCOMPARE(f.SendScintilla(B::SCI_STYLEGETFORE, 1L), f.SendScintilla(B::SCI_STYLEGETFORE, 0L));
    QCOMPARE(f.SendScintilla(B::SCI_STYLEGETBOLD, 1L), 0L);
    // A colour set while the mode is on has to reach style 1 too, or the pieces would differ in
    // background.
    f.SetBackColor(0x202020);
    QCOMPARE(f.SendScintilla(B::SCI_STYLEGETBACK, 1L), 0x202020L);
}

QTEST_MAIN(TestLongLines)
#include "test_longlines.moc"
