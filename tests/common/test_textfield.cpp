/*
 * Drives a text field built on QsciScintilla and holds it to the behaviour of a QString: offsets
 * and lengths count UTF-16 units, while Scintilla keeps UTF-8 bytes. init() and cleanup() give
 * each case its own field. A typical case writes a text, selects with SetSelStart() and then
 * SetSelLength(), in that order because a new start drops the selection, acts, and compares with a
 * QString model. A QSignalSpy or a Recorder watches the reports, and applyInverses() and
 * applyForward() replay them between old and new text. Random cases use fixed seeds, so a failure
 * can be repeated.
 */
#include "common/textfield.h"
#include "support/fieldrecorder.h"
#include "common/utf8text.h"

#include <Qsci/qsciscintillabase.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QImage>
#include <QMainWindow>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace {

// Takes a change back. An offset counts in the text as it stood when that modification was made,
// so the list must run from last to first. With "ab", X inserted at 0 and Y at 3 give "XabY";
// going back, Y leaves offset 3 and then X offset 0. In the other order, offset 3 would point past
// the end of "abY".
QString applyInverses(QString text, const QList<Modification> &mods)
{
    for (qsizetype i = mods.size() - 1; i >= 0; --i) {
        const Modification &m = mods.at(i);
        text.replace(m.offset, m.inserted.size(), m.removed);
    }
    return text;
}

// Replays a change on the old text. It uses just the size of what was removed, so a wrong removed
// text goes unnoticed here and shows in applyInverses(), which puts that text back.
QString applyForward(QString text, const QList<Modification> &mods)
{
    for (const Modification &m : mods)
        text.replace(m.offset, m.removed.size(), m.inserted);
    return text;
}

// Types a character as a keyboard would send it, also outside Latin-1.
void typeText(QWidget *w, const QString &text)
{
    // The loop goes by UTF-16 units, so a character outside the basic plane would be sent as two
    // halves.
    for (QChar c : text) {
        // The field gets the character from the event's text. The key code is the capital letter's
        // own code where there is one, so that a letter does not look like a command key.
        const Qt::Key key = c.isLetterOrNumber() ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, w, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, key, QString(c), Qt::NoModifier);
    }
}

const QString kCyr = QStringLiteral("\u043F\u0440\u0438\u0432\u0435\u0442"); // привет
// The same six letters as capitals, for searches that ignore case. Letters of both strings take
// two bytes each in UTF-8.
const QString kCyrUpper = QStringLiteral("\u041F\u0420\u0418\u0412\u0415\u0422");
// One character that counts as two units in a QString and four bytes in Scintilla, so offsets and
// byte positions drift apart after it.
const QString kSmile = QStringLiteral("\U0001F600");
const QString kNul = QString(QChar(0));

// A text of every kind of character and line end, at random.
QString mixedText(qsizetype pieces, quint32 seed, bool withBreaks)
{
    // The seed alone decides the text, so a row has the same data in each run.
    QRandomGenerator rng(seed);
    // The three line ends stand last on purpose: without breaks the index is drawn from the first
    // 7 entries, with breaks from all 10. A new kind of character has to go before them, and both
    // bounds must grow with it.
    const QString kinds[] = {QStringLiteral("a"),
                             QStringLiteral("\u044F"),
                             kSmile,
                             QStringLiteral("\u20AC"),
                             kNul,
                             QStringLiteral("\x1A"),
                             QStringLiteral("bcdefgh"),
                             QStringLiteral("\r\n"),
                             QStringLiteral("\r"),
                             QStringLiteral("\n")};
    QString t;
    // The count is of pieces, not units: a piece is one, two or seven units long, so the text
    // usually comes out longer than the number asked for. A CR piece followed by an LF piece makes
    // one more CRLF.
    for (qsizetype i = 0; i < pieces; ++i)
        t += kinds[rng.bounded(withBreaks ? 10 : 7)];
    return t;
}

// Offsets that do not fall between the two halves of a surrogate pair.
bool onBoundary(const QString &t, qsizetype o)
{
    // Both ends of the text, and offsets beyond them, count as boundaries, which also keeps at()
    // inside the text. In a text made of one pair, offset 1 is the only one refused.
    return o <= 0 || o >= t.size() || !t.at(o).isLowSurrogate();
}

} // namespace

class TestTextField : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textRoundTrip_data();
    void textRoundTrip();
    void setTextIsOneChange_data();
    void setTextIsOneChange();
    void setTextWritesOnlyTheDifference_data();
    void setTextWritesOnlyTheDifference();
    void setTextResetsCaretViewAndColours();
    void lengthAndOffsetsAfterLargeWrites();
    void selTextWrite_data();
    void selTextWrite();
    void selectionReads_data();
    void selectionReads();
    void selStartClearsSelection();
    void selectionClamps_data();
    void selectionClamps();
    void selectAllThenColour();
    void offsetsFollowQString_data();
    void offsetsFollowQString();
    void longLineOffsetsAfterEdits_data();
    void longLineOffsetsAfterEdits();
    void offsetsSurviveBlockedSignals();

    void colours_data();
    void colours();
    void partColours();
    void coloursAreNoChange();
    void coloursShow();
    void monospaceFont();

    void find_data();
    void find();
    void findAcrossPieces_data();
    void findAcrossPieces();
    void findEveryMatch();
    void byteOrderMarkIsAnOrdinaryCharacter_data();
    void byteOrderMarkIsAnOrdinaryCharacter();
    void findIsNoChange();

    void typingChangesOncePerKey();
    void enterInsertsCrLf_data();
    void enterInsertsCrLf();
    void keyDownListenerWriteIsItsOwnChange();
    void noUndoInside();
    void clashingKeysReachWindow_data();
    void clashingKeysReachWindow();
    void noContextMenu();
    void mouseUpButtons();
    void setFocusTakesFocus();
    void writesReadOnlyField();
    void wrapsOnlyTextsUpToTheLimit();

    void modificationsInvert_data();
    void modificationsInvert();
    void changeOutsideOperationsReportedLater();
    void qsciLookAlikesAreTheOperations_data();
    void qsciLookAlikesAreTheOperations();

private:
    // Made by init() without a parent and deleted by cleanup(), so a case must not delete it or
    // hand it to a window. Cases that need a window make a field of their own.
    TextField *m_field = nullptr;
};

void TestTextField::wrapsOnlyTextsUpToTheLimit()
{
    // A whole-text write decides: wrapped as wished up to the limit, unwrapped above it.
    m_field->setWrapMode(QsciScintilla::WrapWord);
    QCOMPARE(m_field->wrapMode(), QsciScintilla::WrapWord);
    // ASCII takes one byte a character, so this text is exactly one byte over the limit.
    const QString big(TextField::kWrapLimitBytes + 1, QLatin1Char('x'));
    m_field->SetText(big);
    QCOMPARE(m_field->wrapMode(), QsciScintilla::WrapNone);
    // The mode in use and the mode wished for are kept apart. Without that, a large text would
    // lose the wish and the small text after it would stay unwrapped.
    QCOMPARE(m_field->wishedWrapMode(), QsciScintilla::WrapWord);
    QCOMPARE(m_field->Text(), big);
    // Half as many letters of two bytes fill the limit exactly: it counts bytes, not characters,
    // and a text that just reaches it is still wrapped.
    const QString atLimit(TextField::kWrapLimitBytes / 2, QChar(0x0436)); // two bytes each
    m_field->SetText(atLimit);
    QCOMPARE(m_field->wrapMode(), QsciScintilla::WrapWord);
    m_field->SetText(QStringLiteral("small"));
    QCOMPARE(m_field->wrapMode(), QsciScintilla::WrapWord);
    // With no wrapping as the wish, a small text must not switch it on.
    m_field->setWrapMode(QsciScintilla::WrapNone);
    m_field->SetText(QStringLiteral("small"));
    QCOMPARE(m_field->wrapMode(), QsciScintilla::WrapNone);
}

void TestTextField::init()
{
    m_field = new TextField;
    m_field->resize(400, 300);
}

void TestTextField::cleanup()
{
    // The field is a window of its own when a case shows it, so deleting it also takes that window
    // away before the next case asks for the active one.
    delete m_field;
    m_field = nullptr;
}

void TestTextField::textRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("ascii") << QStringLiteral("<b>bold</b>");
    QTest::newRow("crlf") << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("lone-lf") << QStringLiteral("a\nb\n");
    QTest::newRow("lone-cr") << QStringLiteral("a\rb\r");
    QTest::newRow("mixed-breaks") << QStringLiteral("a\r\nb\nc\rd\n\r\r\n");
    QTest::newRow("cyrillic") << kCyr + QStringLiteral("\r\n") + kCyrUpper;
    QTest::newRow("nul") << QStringLiteral("a") + kNul + QStringLiteral("b") + kNul;
    QTest::newRow("ctrl-z") << QStringLiteral("end\x1A") + QStringLiteral("more");
    QTest::newRow("non-bmp") << kSmile + QStringLiteral("x") + kSmile;
    // These are one unit each but two bytes in UTF-8 (U+0080 is C2 80), so a field that took bytes
    // for characters would give them back doubled.
    QTest::newRow("c1-controls") << QStringLiteral("\u0080\u0098\u009F");
    QTest::newRow("mixed-random") << mixedText(5000, 7, true);
}

void TestTextField::textRoundTrip()
{
    QFETCH(QString, text);
    m_field->SetText(text);
    QCOMPARE(m_field->Text(), text);
    QCOMPARE(m_field->length(), text.size());
    QCOMPARE(m_field->SelStart(), qsizetype(0));
    QCOMPARE(m_field->SelLength(), qsizetype(0));
    QCOMPARE(m_field->SelText(), QString());
    // Select all gives back the whole text too.
    m_field->SetSelStart(0);
    // The callers take the length from Text(), so the size of that string must be enough to reach
    // the end of the text.
    m_field->SetSelLength(m_field->Text().size());
    QCOMPARE(m_field->SelText(), text);
    QCOMPARE(m_field->SelLength(), text.size());
}

void TestTextField::setTextIsOneChange_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("empty-to-empty") << QString() << QString();
    QTest::newRow("empty-to-text") << QString() << QStringLiteral("abc");
    QTest::newRow("text-to-empty") << QStringLiteral("abc") << QString();
    QTest::newRow("same-text") << QStringLiteral("abc") << QStringLiteral("abc");
    QTest::newRow("cyrillic-lines") << QStringLiteral("x") << kCyr + QStringLiteral("\r\n") + kCyr;
}

// A whole-text write is a change, also of an empty field to "".
void TestTextField::setTextIsOneChange()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    // The first write also reports a change, so the spy is made after it.
    m_field->SetText(before);
    QSignalSpy spy(m_field, &TextField::changed);
    m_field->SetText(after);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(m_field->Text(), after);
}

void TestTextField::setTextWritesOnlyTheDifference_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<int>("offset");      // where the rewritten stretch starts (-1: no change)
    QTest::addColumn<QString>("removed"); // the old text of the stretch
    // The UTF-8 forms are F0 9F 98 80 and F0 9F 98 81. A comparison of bytes finds the first
    // difference inside the character and has to step back to its start.
    const QString smile2 = QStringLiteral("\U0001F601"); // shares three bytes with kSmile
    // One page is 6 * 3000 + 2 = 18002 units, or 36002 bytes, so in the large rows a stretch of
    // one character lies deep in the text.
    const QString pageA = kCyr.repeated(3000) + QStringLiteral("\r\n");
    QTest::newRow("change-at-start") << "Xbcdef"
                                     << "Ybcdef" << false << 0 << "X";
    QTest::newRow("change-at-end") << "abcdeX"
                                   << "abcdeY" << false << 5 << "X";
    QTest::newRow("no-change") << "abc"
                               << "abc" << false << -1 << "";
    QTest::newRow("no-change-utf8") << kCyr << kCyr << true << -1 << "";
    QTest::newRow("whole") << "abc"
                           << "xyz" << false << 0 << "abc";
    QTest::newRow("empty-to-text") << ""
                                   << "abc" << false << 0 << "";
    QTest::newRow("text-to-empty") << "abc"
                                   << "" << false << 0 << "abc";
    QTest::newRow("insert-in-middle") << "abcdef"
                                      << "abcXYdef" << false << 3 << "";
    // The stretch is what lies between the common start "abc" and the common end "def". Nothing
    // takes its place, so the deletion is the whole report.
    QTest::newRow("delete-in-middle") << "abcXYdef"
                                      << "abcdef" << false << 3 << "XY";
    QTest::newRow("grow-at-end") << "abc"
                                 << "abcdef" << false << 3 << "";
    // The two characters differ in their last byte only. The stretch must still begin at offset 2
    // and hold the whole old pair, or the report would contain half a character.
    QTest::newRow("surrogate-pairs-at-the-edge")
        << QStringLiteral("aa") + kSmile + QStringLiteral("bb")
        << QStringLiteral("aa") + smile2 + QStringLiteral("bb") << false << 2 << kSmile;
    QTest::newRow("surrogate-pair-kept-before")
        << kSmile + QStringLiteral("xa") << kSmile + QStringLiteral("ya") << false << 2 << "x";
    QTest::newRow("surrogate-pair-kept-after")
        << QStringLiteral("ax") + kSmile << QStringLiteral("ay") + kSmile << false << 1 << "x";
    // The letters are D0 B6 and D0 B7, so the first byte is shared. The stretch starts at the
    // letter, offset 1, and not one byte into it.
    QTest::newRow("cyrillic-shared-lead-byte")
        << QStringLiteral("a\u0436b") << QStringLiteral("a\u0437b") << false << 1
        << QStringLiteral("\u0436");
    // The capital and the small letter are D0 9F and D0 BF, again with a shared first byte, this
    // time through the UTF-8 write.
    QTest::newRow("cyrillic-utf8")
        << kCyr + QStringLiteral("!") << kCyrUpper.left(1) + kCyr.mid(1) + QStringLiteral("!")
        << true << 0 << kCyr.left(1);
    // A stretch may start between CR and LF: the CR is kept and the LF at offset 3 goes alone,
    // although both made one line end before.
    QTest::newRow("crlf-split-at-the-start") << "ab\r\ncd"
                                             << "ab\rcd" << false << 3 << "\n";
    QTest::newRow("between-cr-and-lf") << "ab\r\ncd"
                                       << "ab\rX\ncd" << false << 3 << "";
    QTest::newRow("cr-and-lf-joined") << "ab\rX\ncd"
                                      << "ab\r\ncd" << false << 3 << "X";
    // The removed line end could be taken as either of the two. The common start is measured first
    // and covers "a\r\n", so the second is reported, at offset 3.
    QTest::newRow("line-end-removed") << "a\r\n\r\nb"
                                      << "a\r\nb" << false << 3 << "\r\n";
    QTest::newRow("nul-bytes") << QStringLiteral("a") + kNul + QStringLiteral("b") + kNul
                                      + QStringLiteral("c")
                               << QStringLiteral("a") + kNul + QStringLiteral("x") + kNul
                                      + QStringLiteral("c")
                               << false << 2 << "b";
    QTest::newRow("nul-written-in")
        << "abcd" << QStringLiteral("ab") + kNul + QStringLiteral("d") << false << 2 << "c";
    // Keeping less than half the old text, the field writes everything anew.
    QTest::newRow("mostly-changed-is-whole") << "abcdefghij"
                                             << "ABCDEFGHij" << false << 0 << "abcdefghij";
    QTest::newRow("large-page-one-letter")
        << pageA + QStringLiteral("x") + pageA << pageA + QStringLiteral("y") + pageA << false
        << int(pageA.size()) << "x";
    QTest::newRow("large-page-utf8")
        << pageA + kSmile + pageA << pageA + pageA << true << int(pageA.size()) << kSmile;
}

// A whole-text write rewrites only the stretch from the first to the last differing
// character: the text, the modification reports (applied backwards they give the old text),
// the single change, the line structure and the offsets are those of a complete rewrite.
void TestTextField::setTextWritesOnlyTheDifference()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, utf8);
    QFETCH(int, offset);
    QFETCH(QString, removed);
    m_field->SetText(before);
    // Attached after the first write, so it holds just the reports of the write under test.
    Recorder rec(m_field);
    if (utf8)
        m_field->SetTextUtf8(after.toUtf8());
    else
        m_field->SetText(after);
    QCOMPARE(m_field->Text(), after);
    QCOMPARE(m_field->length(), after.size());
    // One change, whatever the size of the difference; pending must be empty because a
    // modification left there would belong to no change.
    QCOMPARE(rec.changes.size(), 1);
    QVERIFY(rec.pending.isEmpty());
    const QList<Modification> &mods = rec.changes.first();
    // Where the text stays the same, the change is still reported, with an empty list of
    // modifications.
    if (offset < 0) {
        QVERIFY(mods.isEmpty());
    } else {
        QVERIFY(!mods.isEmpty());
        QCOMPARE(mods.first().offset, qsizetype(offset));
        // A replaced stretch is reported as a deletion first and an insertion after it, so the
        // first entry carries the old text. If the first entry is an insertion, nothing was
        // removed and the row expects an empty text.
        const QString gone = mods.first().inserted.isEmpty() ? mods.first().removed : QString();
        QCOMPARE(gone, removed);
    }
    // Both directions are needed: the way back proves the removed texts, the way forward the
    // inserted ones.
    QCOMPARE(applyInverses(after, mods), before);
    QCOMPARE(applyForward(before, mods), after);
    // The edits are a second report of the same modifications and must match them one for one. For
    // the inserted text just the length is compared.
    QCOMPARE(rec.edits.size(), mods.size());
    for (qsizetype i = 0; i < mods.size(); ++i) {
        QCOMPARE(rec.edits.at(i).offset, mods.at(i).offset);
        QCOMPARE(rec.edits.at(i).removed, mods.at(i).removed);
        QCOMPARE(rec.edits.at(i).inserted.size(), mods.at(i).inserted.size());
    }
    // Scintilla's lines and the offsets agree with a field that got the text in one piece.
    TextField fresh;
    fresh.SetText(after);
    QCOMPARE(m_field->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT),
             fresh.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
    // An edit next to a CR or LF can join or split line ends, so the start of each line is
    // compared and not just their number.
    for (long line = 0; line < fresh.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT); ++line)
        QCOMPARE(m_field->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line),
                 fresh.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    // This limits the probes on large texts: with 36005 units the step is 180 and there are 201 of
    // them, while a text under 400 units is checked at every offset.
    const qsizetype step = qMax<qsizetype>(1, after.size() / 200);
    for (qsizetype o = 0; o <= after.size(); o += step) {
        // An offset inside a pair has no byte position of its own, so the probe moves back to the
        // start of the pair.
        const qsizetype at = onBoundary(after, o) ? o : o - 1;
        // The byte position of an offset is by definition the UTF-8 length of the text before it,
        // and mapping back must give the offset again.
        QCOMPARE(m_field->positionFromOffset(at), qsizetype(after.left(at).toUtf8().size()));
        QCOMPARE(m_field->offsetFromPosition(m_field->positionFromOffset(at)), at);
    }
}

// After a whole-text write the caret is at the start with nothing selected, the view at the
// top left, and no part keeps a colour, also where the text stayed the same.
void TestTextField::setTextResetsCaretViewAndColours()
{
    // 300 lines are more than the field can show, so there is something to scroll.
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("line %1 ").arg(i) + kCyr + QStringLiteral("\r\n");
    m_field->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_field));
    m_field->SetText(text);
    m_field->SetSelStart(10);
    m_field->SetSelLength(20);
    // The two coloured parts lie near the start and near the end, outside the one character that
    // changes in the middle. They would keep their colours if the write reset just the stretch it
    // rewrites.
    m_field->SetSelColor(0x0000FF);
    m_field->SetSelStart(text.size() - 30);
    m_field->SetSelLength(5);
    m_field->SetSelColor(0x00FF00);
    m_field->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 200L);
    QVERIFY(m_field->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE) > 0);
    QCOMPARE(m_field->colorAt(15), quint32(0x0000FF));

    // Replaces one unit in the middle, so nearly all of the text is the same before and after.
    const QString changed = text.left(text.size() / 2) + QStringLiteral("X")
                          + text.mid(text.size() / 2 + 1);
    m_field->SetText(changed);
    QCOMPARE(m_field->Text(), changed);
    QCOMPARE(m_field->SelStart(), qsizetype(0));
    QCOMPARE(m_field->SelLength(), qsizetype(0));
    QCOMPARE(m_field->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 0L);
    QCOMPARE(m_field->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET), 0L);
    // Offsets 15 and 29 were in the first coloured part (10 to 29), and size - 28 in the second
    // (size - 30 to size - 26).
    for (qsizetype o : {qsizetype(0), qsizetype(15), qsizetype(29), changed.size() - 28})
        QCOMPARE(m_field->colorAt(o), quint32(0x000000));
}

// Large writes and edits after them: the field's own count of UTF-16 units and its offsets
// stay those of the QString model.
void TestTextField::lengthAndOffsetsAfterLargeWrites()
{
    QString model = mixedText(200000, 11, true);
    m_field->SetText(model);
    QCOMPARE(m_field->length(), model.size());
    QRandomGenerator rng(17);
    for (int step = 0; step < 30; ++step) {
        // Alternate whole-text writes that change a stretch with edits through SelText.
        QString next = model;
        qsizetype at = rng.bounded(int(next.size()));
        if (!onBoundary(next, at))
            --at;
        // The deletion is cut off at the end of the text. If it would end inside a pair, it is
        // made one unit longer, as the QString model must not be left with half a character.
        qsizetype del = qMin<qsizetype>(rng.bounded(5000), next.size() - at);
        if (!onBoundary(next, at + del))
            ++del;
        next.replace(at, del, mixedText(rng.bounded(3000), quint32(step), true));
        // Odd steps go through the QString write and even ones through the UTF-8 write. Both have
        // to keep the same count of units.
        if (step % 2)
            m_field->SetText(next);
        else
            m_field->SetTextUtf8(next.toUtf8());
        model = next;
        QCOMPARE(m_field->length(), model.size());
        qsizetype probe = rng.bounded(int(model.size()));
        if (!onBoundary(model, probe))
            --probe;
        QCOMPARE(m_field->positionFromOffset(probe), qsizetype(model.left(probe).toUtf8().size()));
        // An edit through the selection follows each whole-text write, so the counts are also
        // tested where the two kinds of write take turns. One letter goes in, and the caret must
        // stand one unit further.
        m_field->SetSelStart(probe);
        m_field->SetSelText(QStringLiteral("\u0416"));
        model.insert(probe, QStringLiteral("\u0416"));
        QCOMPARE(m_field->length(), model.size());
        QCOMPARE(m_field->SelStart(), probe + 1);
    }
    QCOMPARE(m_field->Text(), model);
}

void TestTextField::selTextWrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("changes");
    QTest::newRow("insert-at-caret") << "ac" << 1 << 0 << "b"
                                     << "abc" << 1;
    QTest::newRow("replace-selection") << "a<x>c" << 1 << 3 << "<b></b>"
                                       << "a<b></b>c" << 1;
    QTest::newRow("delete-selection") << "abc" << 1 << 1 << ""
                                      << "ac" << 1;
    // No selection and no text to insert: this write does nothing and must not report a change.
    QTest::newRow("nothing-to-do") << "abc" << 1 << 0 << ""
                                   << "abc" << 0;
    QTest::newRow("at-end") << "abc" << 3 << 0 << "\r\n"
                            << "abc\r\n"
                            << 1;
    QTest::newRow("into-empty") << "" << 0 << 0 << "<p>"
                                << "<p>" << 1;
    // Offsets 1 to 4 hold four letters of two bytes. Six such letters take their place, and the
    // first and the last letter stay.
    QTest::newRow("cyrillic-over-cyrillic")
        << kCyr << 1 << 4 << kCyrUpper
        << QStringLiteral("\u043F") + kCyrUpper + QStringLiteral("\u0442") << 1;
    QTest::newRow("nul-inserted") << "ab" << 1 << 0 << kNul + kNul
                                  << QStringLiteral("a") + kNul + kNul + QStringLiteral("b") << 1;
    QTest::newRow("non-bmp-replaced")
        << QStringLiteral("x") + kSmile + QStringLiteral("y") << 1 << 2 << "z"
        << "xzy" << 1;
    // Offset 2 lies between the CR and the LF. The caret must be allowed to stand there, as it may
    // in a QString, and the write splits the line end.
    QTest::newRow("between-cr-and-lf") << "a\r\nb" << 2 << 0 << "|"
                                       << "a\r|\nb" << 1;
    // Writing the selected text over itself counts as a change, although the text is the same
    // afterwards.
    QTest::newRow("same-text-again") << "abc" << 0 << 3 << "abc"
                                     << "abc" << 1;
}

void TestTextField::selTextWrite()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, insert);
    QFETCH(QString, expected);
    QFETCH(int, changes);
    m_field->SetText(text);
    m_field->SetSelStart(start);
    m_field->SetSelLength(length);
    // Checks the selection before it is written over, so a wrong selection is not mistaken for a
    // wrong write.
    QCOMPARE(m_field->SelLength(), qsizetype(length));
    QSignalSpy spy(m_field, &TextField::changed);
    m_field->SetSelText(insert);
    QCOMPARE(m_field->Text(), expected);
    QCOMPARE(spy.count(), changes);
    // The caret ends after the inserted text, with nothing selected.
    QCOMPARE(m_field->SelStart(), qsizetype(start + insert.size()));
    QCOMPARE(m_field->SelLength(), qsizetype(0));
    QCOMPARE(m_field->SelText(), QString());
    // A second write goes in at that caret.
    m_field->SetSelText(QStringLiteral("#"));
    // The model repeats the second write at the same offset. The text would differ if the caret
    // had been reported in one place and used in another.
    QCOMPARE(m_field->Text(), QString(expected).insert(start + insert.size(), QLatin1Char('#')));
}

void TestTextField::selectionReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::newRow("ascii") << "hello world" << 6 << 5;
    // The selection is "cd\r\n": each CRLF counts as two units, both before the start and inside
    // it.
    QTest::newRow("after-crlf") << "ab\r\ncd\r\nef" << 4 << 4;
    QTest::newRow("cyrillic") << kCyr + QStringLiteral("\r\n") + kCyrUpper << 3 << 6;
    // Two pairs are four units but eight bytes, so offset 4 is byte 8 and the selection is "ab".
    QTest::newRow("after-non-bmp") << kSmile + kSmile + QStringLiteral("abc") << 4 << 2;
    QTest::newRow("non-bmp-whole") << QStringLiteral("a") + kSmile + QStringLiteral("b") << 1 << 2;
    QTest::newRow("nul-around") << kNul + QStringLiteral("x") + kNul + QStringLiteral("y") << 1
                                << 3;
    QTest::newRow("lone-cr-and-lf") << "a\rb\nc\r\nd" << 1 << 6;
}

void TestTextField::selectionReads()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    m_field->SetText(text);
    m_field->SetSelStart(start);
    QCOMPARE(m_field->SelStart(), qsizetype(start));
    m_field->SetSelLength(length);
    // Setting the length must extend the selection forward and leave its start where it was.
    QCOMPARE(m_field->SelStart(), qsizetype(start));
    QCOMPARE(m_field->SelLength(), qsizetype(length));
    QCOMPARE(m_field->SelText(), text.mid(start, length));
}

void TestTextField::selStartClearsSelection()
{
    m_field->SetText(kCyr + kCyr);
    m_field->SetSelStart(2);
    m_field->SetSelLength(5);
    QCOMPARE(m_field->SelLength(), qsizetype(5));
    // Offset 4 lies inside the old selection from 2 to 6. The new start must drop that selection
    // and not just shorten it.
    m_field->SetSelStart(4);
    QCOMPARE(m_field->SelStart(), qsizetype(4));
    QCOMPARE(m_field->SelLength(), qsizetype(0));
    QCOMPARE(m_field->SelText(), QString());
    // SelLength counts from the new start.
    m_field->SetSelLength(3);
    QCOMPARE(m_field->SelText(), (kCyr + kCyr).mid(4, 3));
}

void TestTextField::selectionClamps_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("gotStart");
    QTest::addColumn<int>("gotLength");
    // A start below zero becomes 0 and the length then counts from there, so -5 and 2 give the
    // first two letters, not an empty selection.
    QTest::newRow("negative-start") << -5 << 2 << 0 << 2;
    QTest::newRow("start-past-end") << 99 << 0 << 6 << 0;
    // The text has six letters, so from offset 4 a length of 99 leaves two.
    QTest::newRow("length-past-end") << 4 << 99 << 4 << 2;
    QTest::newRow("negative-length") << 3 << -2 << 3 << 0;
}

void TestTextField::selectionClamps()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, gotStart);
    QFETCH(int, gotLength);
    m_field->SetText(kCyr);
    m_field->SetSelStart(start);
    m_field->SetSelLength(length);
    QCOMPARE(m_field->SelStart(), qsizetype(gotStart));
    QCOMPARE(m_field->SelLength(), qsizetype(gotLength));
}

// The callers' way of colouring everything: remember the caret, select all, colour, go back.
void TestTextField::selectAllThenColour()
{
    const QString text = kCyr + QStringLiteral("\r\n<b>") + kSmile;
    m_field->SetText(text);
    m_field->SetSelStart(3);
    // The selection replaces the caret, so its place has to be read first and set again at the
    // end. That last step also drops the selection.
    const qsizetype keep = m_field->SelStart();
    m_field->SetSelStart(0);
    m_field->SetSelLength(m_field->Text().size());
    QCOMPARE(m_field->SelText(), text);
    m_field->SetSelColor(0x0000FF);
    m_field->SetSelStart(keep);
    QCOMPARE(m_field->SelStart(), qsizetype(3));
    QCOMPARE(m_field->SelLength(), qsizetype(0));
    // The offsets include the CR, the LF and the second half of the pair, each of which must
    // report the colour of its character.
    for (qsizetype o = 0; o < text.size(); ++o)
        QCOMPARE(m_field->colorAt(o), quint32(0x0000FF));
}

void TestTextField::offsetsFollowQString_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("short-lines") << mixedText(3000, 1, true);
    // With no line break, the whole text is one line, so the start of the line gives no help in
    // finding an offset far along it.
    QTest::newRow("one-long-line") << mixedText(30000, 2, false);
    QTest::newRow("ascii") << QString(70000, QLatin1Char('q'));
}

// Every offset maps to the byte position of the text before it, and back.
void TestTextField::offsetsFollowQString()
{
    QFETCH(QString, text);
    m_field->SetText(text);
    QRandomGenerator rng(99);
    for (int i = 0; i < 400; ++i) {
        // The upper bound of bounded() is left out, so size + 1 lets the end of the text be drawn
        // too.
        qsizetype o = rng.bounded(int(text.size() + 1));
        if (!onBoundary(text, o))
            --o;
        const qsizetype pos = m_field->positionFromOffset(o);
        QCOMPARE(pos, qsizetype(text.left(o).toUtf8().size()));
        QCOMPARE(m_field->offsetFromPosition(pos), o);
        const int len = rng.bounded(20);
        m_field->SetSelStart(o);
        m_field->SetSelLength(len);
        // The model of SetSelLength(): the length is cut off at the end of the text, and a
        // selection that would end inside a pair is one unit shorter.
        qsizetype want = qMin<qsizetype>(len, text.size() - o);
        if (!onBoundary(text, o + want))
            --want;
        QCOMPARE(m_field->SelText(), text.mid(o, want));
    }
    // Half a surrogate pair or half a UTF-8 sequence rounds down to the character's start.
    const qsizetype smile = text.indexOf(kSmile);
    // The ASCII row holds no such character, and the check does not apply to it.
    if (smile >= 0) {
        // The character has four bytes and two units. The offset one further, and the positions
        // one and three bytes further, must all map to its start.
        const qsizetype pos = m_field->positionFromOffset(smile);
        QCOMPARE(m_field->positionFromOffset(smile + 1), pos);
        QCOMPARE(m_field->offsetFromPosition(pos + 1), smile);
        QCOMPARE(m_field->offsetFromPosition(pos + 3), smile);
    }
    // Values outside the text are brought to its nearest end, in both directions of the mapping.
    QCOMPARE(m_field->positionFromOffset(text.size() + 10), qsizetype(text.toUtf8().size()));
    QCOMPARE(m_field->offsetFromPosition(-3), qsizetype(0));
}

void TestTextField::longLineOffsetsAfterEdits_data()
{
    QTest::addColumn<QString>("filler");
    // Four units and seven bytes, repeated 100000 times, make a single line of 700000 bytes.
    QTest::newRow("cyrillic") << QStringLiteral("\u0436\u0437\u0438 ");
    QTest::newRow("non-bmp") << kSmile + QStringLiteral("ab");
}

// Edits before, inside and after the places already mapped on a line of hundreds of
// kilobytes: the offsets stay those of the QString model of the text.
void TestTextField::longLineOffsetsAfterEdits()
{
    QFETCH(QString, filler);
    QString model = filler.repeated(100000);
    m_field->SetText(model);
    QRandomGenerator rng(5);
    // Some edits are longer than the field's 4 KiB between remembered places.
    const QString inserts[] = {QStringLiteral("X"),
                               QStringLiteral("\u0416\u0416"),
                               kSmile,
                               QString(),
                               QStringLiteral("\r\n"),
                               QStringLiteral("\u0416").repeated(5000) + kSmile};
    for (int step = 0; step < 120; ++step) {
        // Map somewhere far along first, so there is something to be stale.
        const qsizetype far = model.size() - 1 - rng.bounded(1000);
        // A place near the end is mapped before each edit. If the field kept it unchanged after an
        // edit further ahead, the probes below would land on the wrong text.
        m_field->SetSelStart(onBoundary(model, far) ? far : far - 1);
        QCOMPARE(m_field->SelStart(), onBoundary(model, far) ? far : far - 1);

        qsizetype at = rng.bounded(int(model.size()));
        if (!onBoundary(model, at))
            --at;
        // A third of the steps delete up to 39 units, a sixth up to 19999 and the other half
        // nothing. So there are edits within one remembered stretch and edits that take out
        // several.
        qsizetype del = rng.bounded(3) == 0 ? rng.bounded(40)
                      : rng.bounded(4) == 0 ? rng.bounded(20000)
                                            : 0;
        del = qMin(del, model.size() - at);
        if (!onBoundary(model, at + del))
            ++del;
        // One of the six is empty, which makes a pure deletion, or no edit at all when nothing is
        // selected either.
        const QString ins = inserts[rng.bounded(6)];
        m_field->SetSelStart(at);
        m_field->SetSelLength(del);
        QCOMPARE(m_field->SelText(), model.mid(at, del));
        m_field->SetSelText(ins);
        // The model gets the same replacement, and the checks after it compare the field with the
        // model.
        model.replace(at, del, ins);
        QCOMPARE(m_field->SelStart(), at + ins.size());

        qsizetype probe = rng.bounded(int(model.size()));
        if (!onBoundary(model, probe))
            --probe;
        m_field->SetSelStart(probe);
        m_field->SetSelLength(10);
        // Ten units are asked for, and nine come back when the tenth is the first half of a pair.
        // Near the end mid() is shorter by itself, and offsets past the end count as boundaries.
        QCOMPARE(m_field->SelText(),
                 model.mid(probe, 10).left(onBoundary(model, probe + 10) ? 10 : 9));
        QCOMPARE(m_field->SelStart(), probe);
    }
    QCOMPARE(m_field->length(), model.size());
    QCOMPARE(m_field->Text(), model);
}

void TestTextField::offsetsSurviveBlockedSignals()
{
    QString model = QStringLiteral("\u0436").repeated(200000);
    m_field->SetText(model);
    // Mapping a far place first gives the field something to remember that the edit below makes
    // out of date.
    m_field->SetSelStart(190000);
    QCOMPARE(m_field->SelStart(), qsizetype(190000));
    // While signals are blocked, the field's own signals do not arrive. Its offsets must follow
    // the edit all the same.
    m_field->blockSignals(true);
    m_field->SetSelStart(10);
    m_field->SetSelText(QStringLiteral("abc"));
    m_field->blockSignals(false);
    model.insert(10, QStringLiteral("abc"));
    m_field->SetSelStart(190000);
    m_field->SetSelLength(3);
    QCOMPARE(m_field->SelText(), model.mid(190000, 3));
    // Three ASCII letters went in at offset 10, so the place is now byte 20 + 3 + 2 * 189987 =
    // 379997. An old mapping would still give 380000.
    QCOMPARE(m_field->positionFromOffset(190000), qsizetype(model.left(190000).toUtf8().size()));
}

void TestTextField::colours_data()
{
    QTest::addColumn<quint32>("color");
    QTest::newRow("black") << quint32(0x000000);
    QTest::newRow("white") << quint32(0xFFFFFF);
    // Colours are numbers with red in the low byte and blue in the high one, so 0x0000FF is red.
    QTest::newRow("red-low-byte") << quint32(0x0000FF);
    QTest::newRow("blue-high-byte") << quint32(0xFF0000);
    QTest::newRow("mixed") << quint32(0x123456);
}

void TestTextField::colours()
{
    QFETCH(quint32, color);
    m_field->SetText(QStringLiteral("abc"));
    m_field->SetBackColor(color);
    QCOMPARE(m_field->BackColor(), color);
    m_field->SetSelStart(0);
    m_field->SetSelLength(3);
    m_field->SetSelColor(color);
    QCOMPARE(m_field->SelColor(), color);
    QCOMPARE(m_field->colorAt(1), color);
    // The whole text's colour stays for text written later.
    m_field->SetText(QStringLiteral("new"));
    // A colour given to the whole text becomes the field's own and holds for the text that
    // replaces it. A colour given to a part is lost with a whole-text write.
    QCOMPARE(m_field->colorAt(0), color);
    QCOMPARE(m_field->SelColor(), color);
    // Scintilla's style 0 must carry both colours, as text without a colour of its own is drawn in
    // that style.
    QCOMPARE(quint32(m_field->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, 0L)), color);
    QCOMPARE(quint32(m_field->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, 0L)), color);
}

// Two parts coloured apart keep their own colours; colouring the whole text again
// replaces both.
void TestTextField::partColours()
{
    m_field->SetText(QStringLiteral("aaabbbccc"));
    m_field->SetSelStart(0);
    m_field->SetSelLength(3);
    m_field->SetSelColor(0x0000FF);
    m_field->SetSelStart(6);
    m_field->SetSelLength(3);
    m_field->SetSelColor(0x00FF00);
    QCOMPARE(m_field->colorAt(1), quint32(0x0000FF));
    // The letters between the two parts were not coloured and must still be black.
    QCOMPARE(m_field->colorAt(4), quint32(0x000000));
    QCOMPARE(m_field->colorAt(7), quint32(0x00FF00));
    m_field->SetSelStart(0);
    m_field->SetSelLength(2);
    QCOMPARE(m_field->SelColor(), quint32(0x0000FF));
    m_field->SetSelStart(6);
    // Nothing is selected now, so the colour is that of the text at the caret, the second part.
    QCOMPARE(m_field->SelColor(), quint32(0x00FF00));
    m_field->SetSelStart(0);
    m_field->SetSelLength(9);
    // Colouring the whole text must also clear the colours of the two parts, or they would show
    // through at 0 to 2 and 6 to 8.
    m_field->SetSelColor(0x808080);
    for (int o = 0; o < 9; ++o)
        QCOMPARE(m_field->colorAt(o), quint32(0x808080));
}

void TestTextField::coloursAreNoChange()
{
    Recorder rec(m_field);
    m_field->SetText(QStringLiteral("some text"));
    // The spy starts after the text is written, as that write is a change and would be counted.
    QSignalSpy spy(m_field, &TextField::changed);
    m_field->SetSelStart(0);
    m_field->SetSelLength(9);
    m_field->SetSelColor(0x0000FF);
    m_field->SetSelStart(2);
    m_field->SetSelLength(2);
    m_field->SetSelColor(0x00FF00);
    m_field->SetBackColor(0x000000);
    QCOMPARE(spy.count(), 0);
    // Colouring must not be recorded as a modification of the text, or it would end up in the list
    // of some later change.
    QVERIFY(rec.pending.isEmpty());
    QCOMPARE(m_field->Text(), QStringLiteral("some text"));
}

// The field paints its background and text in the colours given.
void TestTextField::coloursShow()
{
    // Yellow is red and green together, and red is the low byte, hence 0x00FFFF.
    m_field->SetBackColor(0x00FFFF); // yellow
    m_field->SetText(QStringLiteral("MMMMMMMMMMMMMMMMMMMM\r\nMMMMMMMMMMMMMMMMMMMM"));
    m_field->SetSelStart(0);
    m_field->SetSelLength(m_field->length());
    m_field->SetSelColor(0x0000FF); // red
    // Drops the selection, because a selected text is painted in the colours of the selection and
    // not in its own.
    m_field->SetSelStart(0);
    m_field->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_field));
    const QImage image = m_field->viewport()->grab().toImage();
    int yellow = 0, reddish = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Letter edges are blends of red and yellow. The limits for red are loose enough to
            // count some of them, while yellow must be nearly pure.
            if (c.red() > 240 && c.green() > 240 && c.blue() < 20)
                ++yellow;
            else if (c.red() > 150 && c.green() < 110 && c.blue() < 110)
                ++reddish;
        }
    }
    // The background has to fill more than half of the picture; the count is printed when it does
    // not.
    QVERIFY2(yellow > image.width() * image.height() / 2, qPrintable(QString::number(yellow)));
    QVERIFY2(reddish > 50, qPrintable(QString::number(reddish)));
}

void TestTextField::monospaceFont()
{
    // The buffer is filled with zeros, so the name copied into it ends at the first of them.
    QByteArray face(256, '\0');
    m_field->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, 0UL, face.data());
    const QString family = QString::fromUtf8(face.constData());
    QVERIFY(!family.isEmpty());
    QVERIFY2(QFontDatabase::families().contains(family), qPrintable(family));
    // Scintilla asks for the face by name alone: it must exist and be fixed-pitch, Latin
    // and Cyrillic alike.
    const QFont byName(family);
    // QFontInfo names the font that is really used. If the face were missing, Qt would put another
    // in its place and the names would differ.
    QCOMPARE(QFontInfo(byName).family(), family);
    const QFontMetrics m(byName);
    const int w = m.horizontalAdvance(QLatin1Char('M'));
    QVERIFY(w > 0);
    // Narrow and wide letters, Latin and Cyrillic, must all be as wide as the M. A font without
    // Cyrillic would borrow those letters from another one, often with another width.
    for (QChar c : QStringLiteral("i.W\u0436\u0429<"))
        QCOMPARE(m.horizontalAdvance(c), w);
}

void TestTextField::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("found");
    QTest::newRow("ascii") << "<p>one</p>"
                           << "one" << 0 << 3;
    QTest::newRow("any-case") << "<P>One</P>"
                              << "<p>" << 0 << 0;
    QTest::newRow("cyrillic-upper-finds-lower")
        << QStringLiteral("x ") + kCyr << kCyrUpper << 0 << 2;
    QTest::newRow("cyrillic-lower-finds-upper") << kCyrUpper << kCyr << 0 << 0;
    // This letter is not in the row of the others: its capital and small forms are 0x50 apart, the
    // others here 0x20. A search that folds case by one fixed distance would miss it.
    QTest::newRow("yo") << QStringLiteral("\u0401\u043B\u043A\u0430")
                        << QStringLiteral("\u0451\u041B\u041A\u0410") << 0 << 0;
    // The start lies inside the first match, at its second letter, so the next match, at 3, is the
    // answer.
    QTest::newRow("from-offset") << "ab ab ab"
                                 << "ab" << 1 << 3;
    QTest::newRow("start-on-match") << "ab ab"
                                    << "ab" << 3 << 3;
    QTest::newRow("absent") << "abc"
                            << "x" << 0 << -1;
    QTest::newRow("only-before-start") << "ab cd"
                                       << "ab" << 1 << -1;
    QTest::newRow("start-past-end") << "abc"
                                    << "c" << 10 << -1;
    QTest::newRow("start-at-end") << "abc"
                                  << "c" << 3 << -1;
    QTest::newRow("negative-start") << "abc"
                                    << "a" << -4 << 0;
    // An empty search text finds nothing, unlike QString::indexOf(), which would find it at the
    // start.
    QTest::newRow("empty-what") << "abc"
                                << "" << 0 << -1;
    QTest::newRow("after-crlf") << "a\r\nb\r\nc"
                                << "c" << 0 << 6;
    QTest::newRow("across-crlf") << "a\r\nb"
                                 << "a\r\nB" << 0 << 0;
    QTest::newRow("nul-in-text") << QStringLiteral("a") + kNul + QStringLiteral("b")
                                 << QStringLiteral("b") << 0 << 2;
    // The search text goes on after the NUL. If it ended there, "A" alone would be looked for and
    // the selection below would be too short.
    QTest::newRow("nul-in-what") << QStringLiteral("xa") + kNul + QStringLiteral("b")
                                 << QStringLiteral("A") + kNul + QStringLiteral("B") << 0 << 1;
    QTest::newRow("after-non-bmp") << kSmile + QStringLiteral("Z") << "z" << 0 << 2;
    QTest::newRow("non-bmp-what") << QStringLiteral("ab") + kSmile << kSmile << 1 << 2;
    // Offset 2 is the middle of the pair, which begins at 1 and so before the start. The start
    // must not be moved back to make it match.
    QTest::newRow("start-inside-pair")
        << QStringLiteral("x") + kSmile + QStringLiteral("y") << kSmile << 2 << -1;
    // ASCII search texts are looked for in the bytes: offsets past letters of two and four
    // bytes, and the characters past ASCII that fold into ASCII letters still match.
    QTest::newRow("ascii-after-cyrillic-and-pairs")
        << kCyr + kSmile + QStringLiteral(">1703< >1703<") << ">1703<" << 0 << 8;
    // The first tag begins at 2, before the start, so the second one counts: 2 + 4 + 2 = 8.
    QTest::newRow("ascii-from-an-offset-past-pairs")
        << kSmile + QStringLiteral("<TD>") + kSmile + QStringLiteral("<td>") << "<td>" << 3 << 8;
    QTest::newRow("kelvin-sign-is-a-k") << QStringLiteral("xKey") << "KEY" << 0 << 1;
    // The matched text has five units but seven bytes, as the long s takes two, while the search
    // text has five of both. The length of the match must come from the text and not from the
    // bytes searched for.
    QTest::newRow("long-s-is-an-s") << QStringLiteral("claſſ") << "class" << 0 << 0;
    QTest::newRow("ascii-absent-after-start") << QStringLiteral("<b>ж</b>") << "<B>" << 1 << -1;
}

void TestTextField::find()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(int, start);
    QFETCH(int, found);
    m_field->SetText(text);
    // Puts the caret at 1, so that a search without a result can be seen to leave it there. An
    // empty text would hold it at 0.
    m_field->SetSelStart(1);
    QCOMPARE(m_field->Find(what, start), qsizetype(found));
    if (found >= 0) {
        QCOMPARE(m_field->SelStart(), qsizetype(found));
        // A match has as many units as the search text, also where its letters take more bytes.
        QCOMPARE(m_field->SelLength(), what.size());
        QCOMPARE(m_field->SelText(), text.mid(found, what.size()));
    } else {
        // Nothing found: the selection stays.
        QCOMPARE(m_field->SelStart(), qsizetype(qMin<qsizetype>(1, text.size())));
        QCOMPARE(m_field->SelLength(), qsizetype(0));
    }
}

void TestTextField::findAcrossPieces_data()
{
    QTest::addColumn<QString>("filler");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // The field searches in pieces of 64 KiB and more; these put the match across the end
    // of the first piece at every byte.
    QTest::newRow("ascii") << QStringLiteral("a") << 65500 << 65600;
    // 32768 letters of two bytes fill 64 KiB, and the counts run from 18 below that to 31 above
    // it.
    QTest::newRow("cyrillic") << QStringLiteral("\u0436") << 32750 << 32800;
    QTest::newRow("non-bmp") << kSmile << 16370 << 16400;
}

void TestTextField::findAcrossPieces()
{
    QFETCH(QString, filler);
    QFETCH(int, from);
    QFETCH(int, to);
    // The search text is in capitals and the text in small letters, so case folding is at work at
    // the join too. It has five units and eight bytes.
    const QString needle = QStringLiteral("<\u041F\u0420\u0415>");
    for (int count = from; count < to; ++count) {
        const QString text = filler.repeated(count) + QStringLiteral("<\u043F\u0440\u0435>")
                           + filler;
        m_field->SetText(text);
        // The offset is in units, and the filler outside the basic plane counts as two of them.
        const qsizetype at = filler.size() * count;
        QCOMPARE(m_field->Find(needle, 0), at);
        QCOMPARE(m_field->SelText(), text.mid(at, 5));
        // One unit further there is no match left, so text near the end of a piece must not be
        // found twice.
        QCOMPARE(m_field->Find(needle, at + 1), qsizetype(-1));
    }
    // And far beyond the first pieces.
    const QString far = filler.repeated(400000) + QStringLiteral("<\u043F\u0440\u0435>");
    m_field->SetText(far);
    // The match is the last thing in the text, so the search has to reach the end of the last
    // piece.
    QCOMPARE(m_field->Find(needle, 10), far.size() - 5);
}

// U+FEFF is a character like any other: kept by every read, wherever it stands (a plain
// UTF-8 decode drops it at the start of its input, shifting every offset after it).
void TestTextField::byteOrderMarkIsAnOrdinaryCharacter_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::newRow("at-start") << QString();
    QTest::newRow("after-line-end") << QStringLiteral("x\r\n");
    QTest::newRow("after-cyrillic") << kCyr;
    // 70000 bytes are more than the first 64 KiB piece, so the mark stands in a later one.
    QTest::newRow("after-a-piece") << QString(70000, QLatin1Char('a'));
}

void TestTextField::byteOrderMarkIsAnOrdinaryCharacter()
{
    QFETCH(QString, prefix);
    const QString text = prefix + QStringLiteral("\uFEFF<b>\u0436</b>");
    const qsizetype mark = prefix.size();
    // The mark must survive both ways of writing; the UTF-8 one hands over bytes that begin with
    // it in the first row.
    for (bool utf8 : {false, true}) {
        if (utf8)
            m_field->SetTextUtf8(text.toUtf8());
        else
            m_field->SetText(text);
        QCOMPARE(m_field->Text(), text);
        QCOMPARE(m_field->length(), text.size());
        // A search from the start, and one whose first piece begins at the mark.
        QCOMPARE(m_field->Find(QStringLiteral("<B>\u0416"), 0), mark + 1);
        QCOMPARE(m_field->Find(QStringLiteral("<B>\u0416"), mark), mark + 1);
        QCOMPARE(m_field->SelText(), QStringLiteral("<b>\u0436"));
        m_field->SetSelStart(mark);
        m_field->SetSelLength(2);
        // The mark is selected as one unit, and the "<" after it as the second.
        QCOMPARE(m_field->SelText(), QStringLiteral("\uFEFF<"));
    }
}

// The callers' loop: the next search starts at the previous start + length.
void TestTextField::findEveryMatch()
{
    const QString text = QStringLiteral("<PRE> \u0436 <pre>\r\n")
                       + QString(200000, QLatin1Char('.')) + QStringLiteral("<Pre>") + kSmile
                       + QStringLiteral("<pre>");
    m_field->SetText(text);
    QList<qsizetype> found;
    qsizetype from = 0;
    // A search that finds nothing returns -1 and ends the loop. Find() selects its match, so the
    // next start can be taken from the selection.
    for (qsizetype hit; (hit = m_field->Find(QStringLiteral("<pre>"), from)) >= 0;) {
        found << hit;
        from = m_field->SelStart() + m_field->SelLength();
    }
    QList<qsizetype> want;
    // The same walk over the QString: case is ignored, and each step goes on five units further,
    // past the match.
    for (qsizetype i = 0; (i = text.indexOf(QStringLiteral("<pre>"), i, Qt::CaseInsensitive)) >= 0;
         i += 5)
        want << i;
    QCOMPARE(found, want);
    // Two empty lists would be equal, so the number is checked as well.
    QCOMPARE(found.size(), 4);
}

void TestTextField::findIsNoChange()
{
    m_field->SetText(QStringLiteral("abc abc"));
    QSignalSpy spy(m_field, &TextField::changed);
    // The start is the second letter of the first match, so the second match at 4 is selected. A
    // new selection is not a change of the text.
    QCOMPARE(m_field->Find(QStringLiteral("ABC"), 1), qsizetype(4));
    QCOMPARE(spy.count(), 0);
}

void TestTextField::typingChangesOncePerKey()
{
    m_field->show();
    QVERIFY(QTest::qWaitForWindowActive(m_field));
    QSignalSpy spy(m_field, &TextField::changed);
    QTest::keyClicks(m_field, QStringLiteral("ab"));
    typeText(m_field, kCyr);
    QCOMPARE(m_field->Text(), QStringLiteral("ab") + kCyr);
    // Two Latin and six Cyrillic letters give eight changes. A letter of two bytes must still
    // count as one change and move the caret by one.
    QCOMPARE(spy.count(), 8);
    QCOMPARE(m_field->SelStart(), qsizetype(8));
    QTest::keyClick(m_field, Qt::Key_Backspace);
    QCOMPARE(m_field->Text(), QStringLiteral("ab") + kCyr.left(5));
    QCOMPARE(spy.count(), 9);
}

void TestTextField::enterInsertsCrLf_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("mask");
    QTest::newRow("enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << 0;
    // The keypad modifier has no bit in the mask, so this key reports 0 like the plain one.
    QTest::newRow("keypad-enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 0;
    QTest::newRow("shift-enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier)
                                 << int(TextField::ShiftBit);
    QTest::newRow("ctrl-enter") << int(Qt::Key_Return) << int(Qt::ControlModifier)
                                << int(TextField::CtrlBit);
    QTest::newRow("alt-enter") << int(Qt::Key_Return) << int(Qt::AltModifier)
                               << int(TextField::AltBit);
    QTest::newRow("ctrl-shift-enter")
        << int(Qt::Key_Return) << int(Qt::ControlModifier | Qt::ShiftModifier)
        << int(TextField::CtrlBit | TextField::ShiftBit);
}

void TestTextField::enterInsertsCrLf()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, mask);
    m_field->show();
    QVERIFY(QTest::qWaitForWindowActive(m_field));
    // The text has a bare LF. Enter must put in CRLF all the same and not follow the line ends
    // already there.
    m_field->SetText(QStringLiteral("a\nb"));
    m_field->SetSelStart(1);
    QSignalSpy keys(m_field, &TextField::keyDown);
    QSignalSpy changes(m_field, &TextField::changed);
    QTest::keyClick(m_field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(m_field->Text(), QStringLiteral("a\r\n\nb"));
    QCOMPARE(m_field->SelStart(), qsizetype(3));
    QCOMPARE(changes.count(), 1);
    // The modifier keys go down first and are reported too.
    QList<int> masks;
    // Sending a key with modifiers also presses the modifier keys, and each press is reported. The
    // filter keeps the reports of the Enter key alone, and there must be exactly one.
    for (const QList<QVariant> &k : keys)
        if (k.at(0).toInt() == key)
            masks << k.at(1).toInt();
    QCOMPARE(masks, QList<int>{mask});
}

// The main window answers Shift+Enter with a SelText write of its own: that write is one
// change, the line break another, in that order.
void TestTextField::keyDownListenerWriteIsItsOwnChange()
{
    m_field->show();
    QVERIFY(QTest::qWaitForWindowActive(m_field));
    QStringList seen;
    // Notes the whole text at each change, which gives the number of changes, their order and
    // their contents in one list.
    connect(m_field, &TextField::changed, this, [&] { seen << m_field->Text(); });
    connect(m_field, &TextField::keyDown, this, [&](int key, int mask) {
        // Without the check of the key, the Shift press that comes first would be answered with a
        // write too.
        if (key == Qt::Key_Return && mask != 0)
            m_field->SetSelText(QStringLiteral("<br>"));
    });
    QTest::keyClick(m_field, Qt::Key_Return, Qt::ShiftModifier);
    // The listener runs before the field puts in its line break, so the tag stands in front of it.
    QCOMPARE(seen, (QStringList{QStringLiteral("<br>"), QStringLiteral("<br>\r\n")}));
}

void TestTextField::noUndoInside()
{
    m_field->show();
    QVERIFY(QTest::qWaitForWindowActive(m_field));
    QTest::keyClicks(m_field, QStringLiteral("abc"));
    QCOMPARE(m_field->SendScintilla(QsciScintillaBase::SCI_CANUNDO), 0L);
    // These are the usual keys for undo and redo. None may bring anything back, and Alt+Backspace
    // must not delete a letter either.
    QTest::keyClick(m_field, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(m_field, Qt::Key_Backspace, Qt::AltModifier);
    QTest::keyClick(m_field, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(m_field->Text(), QStringLiteral("abc"));
    // The call that Scintilla offers itself must do nothing as well, as there is no history behind
    // it.
    m_field->undo();
    QCOMPARE(m_field->Text(), QStringLiteral("abc"));
}

void TestTextField::clashingKeysReachWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("windowGetsIt");
    const int ctrl = int(Qt::ControlModifier);
    const int shift = int(Qt::ShiftModifier);
    // Commands that a menu may claim, though Scintilla binds many of these keys to actions of its
    // own.
    for (auto [name, key] :
         std::initializer_list<std::pair<const char *, Qt::Key>>{{"ctrl-z", Qt::Key_Z},
                                                                 {"ctrl-y", Qt::Key_Y},
                                                                 {"ctrl-l", Qt::Key_L},
                                                                 {"ctrl-d", Qt::Key_D},
                                                                 {"ctrl-u", Qt::Key_U},
                                                                 {"ctrl-h", Qt::Key_H},
                                                                 {"ctrl-q", Qt::Key_Q},
                                                                 {"ctrl-p", Qt::Key_P},
                                                                 {"ctrl-a", Qt::Key_A},
                                                                 {"ctrl-x", Qt::Key_X},
                                                                 {"ctrl-c", Qt::Key_C},
                                                                 {"ctrl-v", Qt::Key_V},
                                                                 {"ctrl-t", Qt::Key_T},
                                                                 {"ctrl-n", Qt::Key_N},
                                                                 {"ctrl-o", Qt::Key_O},
                                                                 {"ctrl-s", Qt::Key_S},
                                                                 {"ctrl-insert", Qt::Key_Insert},
                                                                 {"ctrl-f3", Qt::Key_F3}})
        QTest::newRow(name) << int(key) << ctrl << true;
    QTest::newRow("ctrl-shift-u") << int(Qt::Key_U) << (ctrl | shift) << true;
    QTest::newRow("ctrl-shift-l") << int(Qt::Key_L) << (ctrl | shift) << true;
    QTest::newRow("shift-delete") << int(Qt::Key_Delete) << shift << true;
    QTest::newRow("shift-insert") << int(Qt::Key_Insert) << shift << true;
    QTest::newRow("f3") << int(Qt::Key_F3) << 0 << true;
    QTest::newRow("f12") << int(Qt::Key_F12) << 0 << true;
    // Keys the field keeps: plain letters and its own movement keys.
    QTest::newRow("plain-letter-stays") << int(Qt::Key_K) << 0 << false;
    QTest::newRow("shift-enter-stays") << int(Qt::Key_Return) << shift << false;
}

// With a menu item holding the key as its shortcut, the window gets the key and the field
// does nothing with it.
void TestTextField::clashingKeysReachWindow()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, windowGetsIt);
    QMainWindow window;
    auto *field = new TextField(&window);
    window.setCentralWidget(field);
    auto *action = new QAction(QStringLiteral("Item"), &window);
    // Qt first offers a key to the widget with the focus, and the shortcut fires only if that
    // widget does not claim it. The item holds the key in the last two rows too, so there the
    // field must claim it.
    action->setShortcut(
        QKeySequence(QKeyCombination(Qt::KeyboardModifiers(modifiers), Qt::Key(key))));
    window.addAction(action);
    QSignalSpy triggered(action, &QAction::triggered);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->SetText(QStringLiteral("one\r\ntwo"));
    field->SetSelStart(1);
    // With "ne" selected, a cut, a paste, a deletion or a move of the caret by the field would
    // show in the text or in the selection.
    field->SetSelLength(2);
    field->SetFocus();
    QVERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(triggered.count(), windowGetsIt ? 1 : 0);
    if (windowGetsIt) {
        QCOMPARE(field->Text(), QStringLiteral("one\r\ntwo"));
        QCOMPARE(field->SelStart(), qsizetype(1));
        QCOMPARE(field->SelLength(), qsizetype(2));
    } else {
        // The letter or the line break has replaced the selected text.
        QVERIFY(field->Text() != QStringLiteral("one\r\ntwo"));
    }
}

void TestTextField::noContextMenu()
{
    m_field->show();
    QVERIFY(QTest::qWaitForWindowActive(m_field));
    QCOMPARE(m_field->contextMenuPolicy(), Qt::NoContextMenu);
    m_field->SetText(QStringLiteral("abc def"));
    m_field->SetSelStart(4);
    m_field->SetSelLength(3);
    // Sent straight to the viewport, where a mouse event would arrive, so the check does not
    // depend on how the platform opens menus.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            m_field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(m_field->viewport(), &event);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    // A right click elsewhere leaves the selection for the window's menu to act on.
    QSignalSpy ups(m_field, &TextField::mouseUp);
    // The point lies over the start of the text, well away from the selected "def". An editor
    // would often move the caret there on a click.
    QTest::mouseClick(m_field->viewport(), Qt::RightButton, {}, QPoint(3, 3));
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(ups.count(), 1);
    // The signal reports the right button as 2 and, in the case below, the left one as 1.
    QCOMPARE(ups.at(0).at(0).toInt(), 2);
    QCOMPARE(m_field->SelText(), QStringLiteral("def"));
}

void TestTextField::mouseUpButtons()
{
    m_field->show();
    QVERIFY(QTest::qWaitForWindowActive(m_field));
    m_field->SetText(QStringLiteral("abc"));
    QSignalSpy ups(m_field, &TextField::mouseUp);
    QTest::mouseClick(m_field->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(ups.count(), 1);
    QCOMPARE(ups.at(0).at(0).toInt(), 1);
    // In the viewport's coordinates: a menu shown there opens under the pointer.
    QCOMPARE(m_field->viewport()->mapToGlobal(ups.at(0).at(1).toPoint()),
             m_field->viewport()->mapToGlobal(QPoint(2, 2)));
}

void TestTextField::setFocusTakesFocus()
{
    QWidget window;
    auto *other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    auto *field = new TextField(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The focus goes to the other widget first, so the field cannot have had it from the start.
    other->setFocus();
    QVERIFY(!field->hasFocus());
    field->SetFocus();
    QVERIFY(field->hasFocus());
}

// The user cannot type into a read-only field; the program's own writes still go in.
void TestTextField::writesReadOnlyField()
{
    m_field->setReadOnly(true);
    m_field->SetText(QStringLiteral("abc"));
    m_field->SetSelStart(3);
    // A write through the selection must go in while the field is read-only, and the next check
    // makes sure the field is still read-only afterwards.
    m_field->SetSelText(QStringLiteral("d"));
    QCOMPARE(m_field->Text(), QStringLiteral("abcd"));
    QVERIFY(m_field->isReadOnly());
    m_field->show();
    QVERIFY(QTest::qWaitForWindowActive(m_field));
    // The field has the focus, so these keys do reach it and must be refused there.
    QTest::keyClicks(m_field, QStringLiteral("xy"));
    QTest::keyClick(m_field, Qt::Key_Return);
    QCOMPARE(m_field->Text(), QStringLiteral("abcd"));
}

void TestTextField::modificationsInvert_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("action"); // type:<text>, key:<name>, seltext:<text>, settext:<text>
    QTest::newRow("typing") << "ab" << 1 << 0 << "type:xyz";
    QTest::newRow("typing-over-selection") << "abcdef" << 1 << 3 << "type:Q";
    QTest::newRow("typing-cyrillic") << kCyr << 2 << 2 << QStringLiteral("type:") + kCyrUpper;
    QTest::newRow("enter-over-selection") << kCyr << 1 << 2 << "key:return";
    // The caret stands after the CRLF, and one key press takes away both characters. However many
    // modifications that makes, together they must lead back.
    QTest::newRow("backspace-crlf") << "a\r\nb" << 3 << 0 << "key:backspace";
    QTest::newRow("delete-cyrillic") << kCyr << 0 << 0 << "key:delete";
    QTest::newRow("ctrl-backspace-word")
        << QStringLiteral("one ") + kCyr << 10 << 0 << "key:ctrl-backspace";
    QTest::newRow("seltext-insert") << "ab" << 1 << 0 << "seltext:<b></b>";
    // The five units are the last three letters and the two halves of the pair.
    QTest::newRow("seltext-replace-cyrillic")
        << kCyr + kSmile << 3 << 5 << QStringLiteral("seltext:") + kCyrUpper;
    QTest::newRow("seltext-delete") << "a\r\nb" << 0 << 3 << "seltext:";
    QTest::newRow("seltext-nul") << "ab" << 1 << 1 << QStringLiteral("seltext:") + kNul;
    QTest::newRow("settext") << "old text\r\n" << 0 << 0 << QStringLiteral("settext:new ") + kCyr;
    QTest::newRow("settext-empty") << kCyr << 0 << 0 << "settext:";
    QTest::newRow("settext-from-empty") << "" << 0 << 0 << "settext:abc";
    QTest::newRow("settext-utf8") << "old text\r\n"
                                  << 0 << 0 << QStringLiteral("utf8:new ") + kCyr + kSmile;
    // The removed text is the mark itself. If it were lost while decoding the report, the way back
    // would miss one character.
    QTest::newRow("delete-leading-mark") << QStringLiteral("\uFEFFab") << 0 << 0 << "key:delete";
    QTest::newRow("seltext-over-mark") << QStringLiteral("a\uFEFFb") << 1 << 2 << "seltext:x";
    QTest::newRow("settext-mark-to-mark")
        << QStringLiteral("\uFEFFold") << 0 << 0 << QStringLiteral("settext:\uFEFFnew");
}

// Applying the inverses of one change's modifications, last to first, gives back the text
// from before the change; applying them in order gives the text after it.
void TestTextField::modificationsInvert()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, action);
    m_field->show();
    QVERIFY(QTest::qWaitForWindowActive(m_field));
    m_field->SetText(text);
    m_field->SetSelStart(start);
    m_field->SetSelLength(length);
    // Attached after the text and the selection are set, so their reports are not mixed with those
    // of the action.
    Recorder rec(m_field);
    const QString kind = action.section(QLatin1Char(':'), 0, 0);
    // Takes all that follows the first colon, so a text with colons in it stays whole.
    const QString arg = action.section(QLatin1Char(':'), 1);
    if (kind == QLatin1String("type")) {
        typeText(m_field, arg);
    } else if (kind == QLatin1String("key")) {
        if (arg == QLatin1String("return"))
            QTest::keyClick(m_field, Qt::Key_Return);
        else if (arg == QLatin1String("backspace"))
            QTest::keyClick(m_field, Qt::Key_Backspace);
        else if (arg == QLatin1String("delete"))
            QTest::keyClick(m_field, Qt::Key_Delete);
        else
            QTest::keyClick(m_field, Qt::Key_Backspace, Qt::ControlModifier);
    } else if (kind == QLatin1String("seltext")) {
        m_field->SetSelText(arg);
    } else if (kind == QLatin1String("utf8")) {
        m_field->SetTextUtf8(arg.toUtf8());
    } else {
        m_field->SetText(arg);
    }
    QVERIFY(rec.pending.isEmpty()); // every modification belongs to a change
    // Typing makes one change for each key, while the edits run on across them. The lists are
    // joined so that both can be compared entry by entry.
    QList<Modification> all;
    for (const QList<Modification> &c : rec.changes)
        all << c;
    QCOMPARE(rec.edits.size(), all.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        QCOMPARE(rec.edits.at(i).offset, all.at(i).offset);
        QCOMPARE(rec.edits.at(i).removed, all.at(i).removed);
        QCOMPARE(rec.edits.at(i).inserted.size(), all.at(i).inserted.size());
    }
    QVERIFY(!rec.changes.isEmpty());
    // Undo the changes one by one, newest first, back to the start.
    QString now = m_field->Text();
    // The action must have had an effect, or the way back would be trivial. Whole-text writes are
    // let through, as they may write the same text.
    QVERIFY(now != text || kind == QLatin1String("settext") || kind == QLatin1String("utf8"));
    // A change can only be taken back from the text it produced, so the newest goes first and its
    // result is the text for the one before.
    for (qsizetype c = rec.changes.size() - 1; c >= 0; --c) {
        const QString before = applyInverses(now, rec.changes.at(c));
        QCOMPARE(applyForward(before, rec.changes.at(c)), now);
        now = before;
    }
    QCOMPARE(now, text);
}

// Other code may still use QsciScintilla's own calls: those changes are reported too, once
// they are done.
void TestTextField::changeOutsideOperationsReportedLater()
{
    m_field->SetText(kCyr);
    Recorder rec(m_field);
    QStringList seen;
    connect(m_field, &TextField::changed, this, [&] { seen << m_field->Text(); });
    // insertAt() belongs to QsciScintilla and takes a line and an index in it. The field does not
    // know when such a call is part of a longer operation.
    m_field->insertAt(QStringLiteral("ab"), 0, 2);
    m_field->insertAt(QStringLiteral("c"), 0, 0);
    // Runs the event loop until the report arrives. Both insertions were made before it had a
    // turn, so they come as one change.
    QTRY_COMPARE(seen.size(), 1);
    QCOMPARE(seen.first(), QStringLiteral("c\u043F\u0440ab\u0438\u0432\u0435\u0442"));
    QCOMPARE(rec.changes.size(), 1);
    QCOMPARE(applyInverses(seen.first(), rec.changes.first()), kCyr);
    // The offset is 2, as it was when "ab" went in. The later "c" at the start moved that text to
    // 3, but a report keeps the offset of its own moment.
    QCOMPARE(rec.changes.first().at(0).offset, qsizetype(2));
    QCOMPARE(rec.changes.first().at(0).inserted, QStringLiteral("ab"));
}

void TestTextField::qsciLookAlikesAreTheOperations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start"); // of the selection, in text
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("arg");
    // Everything that a plain conversion might lose or count wrongly: the mark, a NUL, a CRLF, a
    // pair and letters of two bytes.
    const QString all = QStringLiteral("\uFEFFa") + kNul + QStringLiteral("b\r\n") + kSmile + kCyr;
    QTest::newRow("setText") << kCyr << 1 << 2 << "setText" << all;
    QTest::newRow("setText-same") << all << 0 << 0 << "setText" << all;
    QTest::newRow("setText-empty") << all << 0 << 0 << "setText" << QString();
    QTest::newRow("clear") << all << 3 << 5 << "clear" << QString();
    QTest::newRow("replaceSelectedText") << kCyr << 1 << 2 << "replaceSelectedText" << all;
    QTest::newRow("replaceSelectedText-caret") << kSmile << 2 << 0 << "replaceSelectedText" << kNul;
    QTest::newRow("replaceSelectedText-pair") << QStringLiteral("a") + kSmile + QStringLiteral("b")
                                              << 1 << 2 << "replaceSelectedText" << kCyrUpper;
    // The five units from offset 1 are a, the NUL, b, CR and LF, so the mark before them and the
    // pair after them must stay.
    QTest::newRow("removeSelectedText") << all << 1 << 5 << "removeSelectedText" << QString();
    QTest::newRow("removeSelectedText-none") << kCyr << 2 << 0 << "removeSelectedText" << QString();
}

// QsciScintilla's own names for the field's operations, called as QsciScintilla's virtuals
// or as the field's reads: each is the operation itself, one change reported at once, every
// character kept, the offsets those of the text as it is.
void TestTextField::qsciLookAlikesAreTheOperations()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, call);
    QFETCH(QString, arg);
    // A long first line, mapped far along, so that offsets kept from before would show.
    const QString lead = kCyr.repeated(4000) + QStringLiteral("\r\n");
    const QString before = lead + text;
    m_field->SetText(before);
    // Setting the caret at the very end maps the line of 24000 letters and what follows, before
    // the call under test changes the text.
    m_field->SetSelStart(before.size());
    QCOMPARE(m_field->SelStart(), before.size());
    m_field->SetSelStart(lead.size() + start);
    m_field->SetSelLength(length);
    QCOMPARE(m_field->selectedText(), before.mid(lead.size() + start, length));
    QCOMPARE(m_field->text(), before);

    QString after = before;
    qsizetype caret = 0;
    Recorder rec(m_field);
    // The calls go through the base class, as code would make them that knows the field just as a
    // QsciScintilla. They have to reach the field's own versions.
    QsciScintilla *base = m_field;
    if (call == QLatin1String("setText")) {
        base->setText(arg);
        // Here and for clear() the caret of the model stays 0, as after any whole-text write.
        after = arg;
    } else if (call == QLatin1String("clear")) {
        base->clear();
        after.clear();
    } else if (call == QLatin1String("replaceSelectedText")) {
        base->replaceSelectedText(arg);
        after.replace(lead.size() + start, length, arg);
        // After a replacement the caret stands behind the new text; after a removal, where the
        // removed text began.
        caret = lead.size() + start + arg.size();
    } else {
        base->removeSelectedText();
        after.remove(lead.size() + start, length);
        caret = lead.size() + start;
    }
    // Reported at once, as one change, before the event loop has had a turn (a whole-text
    // write is a change even when the text stays; removing no selection is none).
    const qsizetype changes = after != before || !call.endsWith(QLatin1String("SelectedText"));
    QCOMPARE(rec.changes.size(), changes);
    QVERIFY(rec.pending.isEmpty());
    if (changes)
        QCOMPARE(applyInverses(after, rec.changes.first()), before);
    QCOMPARE(m_field->Text(), after);
    QCOMPARE(m_field->text(), after);
    QCOMPARE(m_field->length(), after.size());
    QCOMPARE(m_field->SelStart(), caret);
    QCOMPARE(m_field->SelLength(), qsizetype(0));
    // Places on both sides of the join between the long line and the text under test, and at both
    // ends of the whole.
    for (qsizetype o : {qsizetype(0), qsizetype(1), lead.size() - 1, lead.size(), lead.size() + 1,
                        lead.size() + 3, after.size() - 1, after.size()}) {
        // After clear() or an empty setText() most of these lie outside the text, and size - 1 is
        // even negative; those are skipped.
        if (o < 0 || o > after.size() || !onBoundary(after, o))
            continue;
        QCOMPARE(m_field->positionFromOffset(o), qsizetype(after.left(o).toUtf8().size()));
        QCOMPARE(m_field->offsetFromPosition(after.left(o).toUtf8().size()), o);
    }
    // Reads the last four units, or all there is in a shorter text.
    m_field->SetSelStart(qMax<qsizetype>(0, after.size() - 4));
    m_field->SetSelLength(4);
    QCOMPARE(m_field->selectedText(), m_field->SelText());
    QCOMPARE(m_field->selectedText(), after.mid(qMax<qsizetype>(0, after.size() - 4), 4));
    // Nothing is left over for the event loop to report.
    QCoreApplication::processEvents();
    // The count must be the same as before the events ran; a second report of the same edit would
    // raise it.
    QCOMPARE(rec.changes.size(), changes);
}

// The cases make widgets, windows and fonts, so this needs the macro that creates an application
// object first.
QTEST_MAIN(TestTextField)
#include "test_textfield.moc"
