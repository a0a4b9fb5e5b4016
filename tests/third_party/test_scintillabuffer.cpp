// QScintilla's text buffer as the suite relies on it, whichever QScintilla it is built
// with: where lines start after texts with CR, LF and CR LF come in pieces cut anywhere
// (a CR LF split between two inserts included), the same after Scintilla's undo and redo
// and after the editor's own, and a large text that room is then made for.
#include "common/textfield.h"
#include "shell/undoredo.h"

#include <Qsci/qsciscintillabase.h>

#include <QAction>
#include <QtTest>

#include <algorithm>
#include <vector>

namespace {

using B = QsciScintillaBase;

long send(const QsciScintillaBase &sci, unsigned int message, qint64 wParam = 0, qint64 lParam = 0)
{
    return sci.SendScintilla(message, static_cast<unsigned long>(wParam),
                             static_cast<long>(lParam));
}

// Where each line starts, found byte by byte: after every LF, and after every CR that no
// LF follows.
std::vector<qint64> referenceLineStarts(const QByteArray &text)
{
    std::vector<qint64> starts{0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            starts.push_back(i + 1);
    }
    return starts;
}

QByteArray bufferText(QsciScintillaBase &sci)
{
    const long length = send(sci, B::SCI_GETLENGTH);
    const char *text = static_cast<const char *>(
        sci.SendScintillaPtrResult(B::SCI_GETCHARACTERPOINTER));
    return QByteArray(text, length);
}

void insertAt(QsciScintillaBase &sci, qsizetype position, QByteArrayView piece)
{
    // With an explicit length (SCI_INSERTTEXT would stop at a NUL); an empty piece is no
    // insertion at all.
    if (piece.isEmpty())
        return;
    send(sci, B::SCI_SETTARGETRANGE, position, position);
    sci.SendScintilla(B::SCI_REPLACETARGET, static_cast<unsigned long>(piece.size()), piece.data());
}

// The buffer's text is expected and its lines start where the byte-by-byte reference says,
// seen from both sides: the start of every line, and the line of every position.
bool linesAsReference(QsciScintillaBase &sci, const QByteArray &expected, QByteArray &why,
                      qsizetype positionStep = 1)
{
    const QByteArray text = bufferText(sci);
    if (text != expected) {
        why = "text " + text.toPercentEncoding() + " instead of " + expected.toPercentEncoding();
        return false;
    }
    const std::vector<qint64> starts = referenceLineStarts(expected);
    const long lines = send(sci, B::SCI_GETLINECOUNT);
    if (lines != long(starts.size())) {
        why = QByteArray::number(lines) + " lines instead of " + QByteArray::number(starts.size());
        return false;
    }
    for (size_t line = 0; line < starts.size(); ++line) {
        const long start = send(sci, B::SCI_POSITIONFROMLINE, qint64(line));
        if (start != starts[line]) {
            why = "line " + QByteArray::number(qulonglong(line)) + " starts at "
                + QByteArray::number(start) + " instead of " + QByteArray::number(starts[line]);
            return false;
        }
    }
    for (qsizetype pos = 0; pos <= expected.size(); pos += positionStep) {
        const auto next = std::upper_bound(starts.begin(), starts.end(), qint64(pos));
        const long wanted = long(next - starts.begin()) - 1;
        const long line = send(sci, B::SCI_LINEFROMPOSITION, pos);
        if (line != wanted) {
            why = "position " + QByteArray::number(pos) + " on line " + QByteArray::number(line)
                + " instead of " + QByteArray::number(wanted);
            return false;
        }
    }
    return true;
}

// Line ends of every kind, side by side and apart, in runs shorter and longer than 16 bytes
// (a scan that looks at many bytes at once must find the ends at every offset of a block).
const char *const kMixedText = "a\r\n\rb\n\r\r\nc\n\rd0123456789abcdefghij\r\n"
                               "klmnopqrstuvwxyzABC\rDEFGHIJKLMNOPQRSTUVWXYZ0123456789\n\n\r\r";

QByteArray manyLines(int lines)
{
    static const char *const ends[] = {"\n", "\r\n", "\r"};
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += QByteArray(1 + i % 37, 'x') + ends[(i / 3) % 3];
    return text;
}

} // namespace

class TestScintillaBuffer : public QObject
{
    Q_OBJECT

private slots:
    void lineStartsAfterPiecesCutAnywhere_data();
    void lineStartsAfterPiecesCutAnywhere();
    void manyLinesInOneInsert_data();
    void manyLinesInOneInsert();
    void scintillaUndoAndRedoAcrossPieces();
    void editorUndoAndRedoAcrossPieces();
    void roomMadeAfterALargeText();
};

void TestScintillaBuffer::lineStartsAfterPiecesCutAnywhere_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("base");
    QTest::newRow("lf") << QByteArray("ab\ncd\n\nef\n") << QByteArray();
    QTest::newRow("cr") << QByteArray("ab\rcd\r\ref\r") << QByteArray();
    QTest::newRow("crlf") << QByteArray("ab\r\ncd\r\n\r\nef\r\n") << QByteArray();
    QTest::newRow("mixed") << QByteArray(kMixedText) << QByteArray();
    QTest::newRow("utf8") << QByteArray("п\r\nри\rвет\n\r\nмир") << QByteArray();
    // Into a text that has a CR LF of its own, which an insertion between its CR and its LF
    // splits, and lines ends at both of its edges.
    QTest::newRow("into-crlf") << QByteArray("\n\rx\r\ny\r") << QByteArray("<p>\r\n</p>");
    QTest::newRow("into-cr-and-lf") << QByteArray("\nq\r") << QByteArray("\r\n\r\r\n\n");
}

// The text comes in three pieces cut at every pair of points, into every position of the
// base text: first the pieces in order, then the last first (each before the one after it),
// then the middle one first.
void TestScintillaBuffer::lineStartsAfterPiecesCutAnywhere()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, base);
    QsciScintillaBase sci;
    const qsizetype n = text.size();
    for (qsizetype at = 0; at <= base.size(); ++at) {
        const QByteArray expected = base.left(at) + text + base.mid(at);
        for (qsizetype i = 0; i <= n; ++i) {
            for (qsizetype j = i; j <= n; ++j) {
                const QByteArrayView a = QByteArrayView(text).first(i);
                const QByteArrayView b = QByteArrayView(text).sliced(i, j - i);
                const QByteArrayView c = QByteArrayView(text).sliced(j);
                for (int order = 0; order < 3; ++order) {
                    send(sci, B::SCI_CLEARALL);
                    insertAt(sci, 0, base);
                    if (order == 0) {
                        insertAt(sci, at, a);
                        insertAt(sci, at + i, b);
                        insertAt(sci, at + j, c);
                    } else if (order == 1) {
                        insertAt(sci, at, c);
                        insertAt(sci, at, b);
                        insertAt(sci, at, a);
                    } else {
                        insertAt(sci, at, b);
                        insertAt(sci, at, a);
                        insertAt(sci, at + j, c);
                    }
                    QByteArray why;
                    if (!linesAsReference(sci, expected, why)) {
                        QFAIL(qPrintable(QStringLiteral("at %1, cut %2/%3, order %4: %5")
                                             .arg(at)
                                             .arg(i)
                                             .arg(j)
                                             .arg(order)
                                             .arg(QString::fromUtf8(why))));
                    }
                }
            }
        }
    }
}

void TestScintillaBuffer::manyLinesInOneInsert_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("atLineStart");
    // Across the few hundred line starts a block of them may hold, at a line's start (the
    // lines go before it) and inside a line (after its first part).
    for (int lines : {1, 511, 512, 513, 3000}) {
        for (bool atStart : {true, false}) {
            QTest::addRow("%d-lines-%s", lines, atStart ? "at-start" : "inside")
                << lines << atStart;
        }
    }
}

// Fold levels and markers belong to lines: after a block of lines goes in, each old line
// keeps its own, and the new lines take what an insertion one line at a time gives them (the
// level of the line the insertion splits, no marker).
void TestScintillaBuffer::manyLinesInOneInsert()
{
    QFETCH(int, lines);
    QFETCH(bool, atLineStart);
    QsciScintillaBase sci;
    const QByteArray base("zero\r\none\ntwo\rthree\r\nfour");
    insertAt(sci, 0, base);
    const int baseLines = 5;
    for (int line = 0; line < baseLines; ++line) {
        send(sci, B::SCI_SETFOLDLEVEL, line, B::SC_FOLDLEVELBASE + 10 * line);
        send(sci, B::SCI_MARKERADD, line, line % 2 == 0 ? 1 : 2);
    }
    const int target = 2; // "two"
    const long lineStart = send(sci, B::SCI_POSITIONFROMLINE, target);
    const long at = atLineStart ? lineStart : lineStart + 1;
    const QByteArray block = manyLines(lines);
    insertAt(sci, at, block);

    QByteArray why;
    const QByteArray expected = base.left(at) + block + base.mid(at);
    QVERIFY2(linesAsReference(sci, expected, why, 7), why.constData());
    const int added = int(referenceLineStarts(expected).size()) - baseLines;
    QCOMPARE(added, lines);
    for (int line = 0; line < baseLines + added; ++line) {
        int oldLine = line;
        if (atLineStart)
            oldLine = line < target ? line : (line < target + added ? -1 : line - added);
        else
            oldLine = line <= target ? line : (line <= target + added ? -1 : line - added);
        const long level = send(sci, B::SCI_GETFOLDLEVEL, line) & B::SC_FOLDLEVELNUMBERMASK;
        const long markers = send(sci, B::SCI_MARKERGET, line);
        if (oldLine >= 0) {
            QCOMPARE(level, long(B::SC_FOLDLEVELBASE + 10 * oldLine));
            QCOMPARE(markers, long(oldLine % 2 == 0 ? 1 << 1 : 1 << 2));
        } else {
            // One line at a time, a new line takes the level of the line it goes before.
            QCOMPARE(level, long(B::SC_FOLDLEVELBASE + 10 * target + (atLineStart ? 0 : 10)));
            QCOMPARE(markers, 0L);
        }
    }
}

// Scintilla's own undo puts texts back with the same insertion: each step back and forth
// leaves the lines where the text says.
void TestScintillaBuffer::scintillaUndoAndRedoAcrossPieces()
{
    QsciScintillaBase sci;
    send(sci, B::SCI_SETUNDOCOLLECTION, 1L);
    send(sci, B::SCI_EMPTYUNDOBUFFER);
    const QByteArray text(kMixedText);
    std::vector<QByteArray> states{QByteArray()};
    // Pieces cut inside CR LF pairs, each its own undo step, then a deletion that takes a CR
    // LF apart and one that joins a CR to an LF.
    const qsizetype cuts[] = {0, 2, 5, 9, 12, 35, 37, 58, text.size()};
    for (size_t k = 0; k + 1 < std::size(cuts); ++k) {
        insertAt(sci, cuts[k], QByteArrayView(text).sliced(cuts[k], cuts[k + 1] - cuts[k]));
        states.push_back(text.left(cuts[k + 1]));
    }
    auto remove = [&](qsizetype from, qsizetype length) {
        send(sci, B::SCI_DELETERANGE, from, length);
        QByteArray next = states.back();
        states.push_back(next.remove(from, length));
    };
    remove(2, 3); // "\n\rb" of "a\r\n\rb\n": the CR of the first pair stays
    remove(1, 3); // "\rb\n": joins nothing, leaves "a\r" before "\r\r\nc"
    remove(2, 1); // the lone CR between two CRs: "a\r" then "\r\nc"
    QByteArray why;
    QVERIFY2(linesAsReference(sci, states.back(), why), why.constData());
    for (size_t k = states.size() - 1; k > 0; --k) {
        QVERIFY(send(sci, B::SCI_CANUNDO));
        send(sci, B::SCI_UNDO);
        QVERIFY2(linesAsReference(sci, states[k - 1], why),
                 qPrintable(
                     QStringLiteral("undo to %1: %2").arg(k - 1).arg(QString::fromUtf8(why))));
    }
    for (size_t k = 1; k < states.size(); ++k) {
        QVERIFY(send(sci, B::SCI_CANREDO));
        send(sci, B::SCI_REDO);
        QVERIFY2(linesAsReference(sci, states[k], why),
                 qPrintable(QStringLiteral("redo to %1: %2").arg(k).arg(QString::fromUtf8(why))));
    }
}

// The editor's own undo record writes the old text back into the field: every level, back
// and forth, leaves the lines where the text says.
void TestScintillaBuffer::editorUndoAndRedoAcrossPieces()
{
    TextField field;
    QAction undoItem, redoItem;
    UndoRedo undo(field, &undoItem, &redoItem, nullptr);
    undo.setManyLevels(true);
    connect(&field, &TextField::changed, &undo, &UndoRedo::RecordUndo);
    const QByteArray text = QByteArray(kMixedText) + manyLines(700);
    std::vector<QByteArray> states{QByteArray()};
    const qsizetype cuts[] = {0, 3, 11, 36, 700, text.size() - 3, text.size()};
    for (size_t k = 0; k + 1 < std::size(cuts); ++k) {
        field.SetSelStart(int(cuts[k]));
        field.SetSelLength(0);
        field.SetSelText(QString::fromUtf8(text.mid(cuts[k], cuts[k + 1] - cuts[k])));
        states.push_back(text.left(cuts[k + 1]));
    }
    QByteArray why;
    QVERIFY2(linesAsReference(field, states.back(), why, 5), why.constData());
    for (size_t k = states.size() - 1; k > 0; --k) {
        undo.UndoChange();
        QVERIFY2(linesAsReference(field, states[k - 1], why, 5),
                 qPrintable(
                     QStringLiteral("undo to %1: %2").arg(k - 1).arg(QString::fromUtf8(why))));
    }
    for (size_t k = 1; k < states.size(); ++k) {
        undo.RedoChange();
        QVERIFY2(linesAsReference(field, states[k], why, 5),
                 qPrintable(QStringLiteral("redo to %1: %2").arg(k).arg(QString::fromUtf8(why))));
    }
}

// A text of several megabytes in pieces of a megabyte (CR LF pairs cut at their edges), then
// room made for far more: the text, its lines and its styles are as before, room smaller than
// the text changes nothing, and text written into the new room reads back with its lines and
// with no style of its own.
void TestScintillaBuffer::roomMadeAfterALargeText()
{
    QsciScintillaBase sci;
    QByteArray text;
    while (text.size() < 6 * 1024 * 1024)
        text += manyLines(1000);
    const qsizetype piece = 1024 * 1024;
    for (qsizetype at = 0; at < text.size(); at += piece)
        insertAt(sci, at, QByteArrayView(text).sliced(at, std::min(piece, text.size() - at)));
    // Styles on a stretch in the middle: they must stay where they are.
    const qsizetype styledFrom = 3 * piece - 10;
    send(sci, B::SCI_STARTSTYLING, styledFrom);
    send(sci, B::SCI_SETSTYLING, 20L, 5L);

    QByteArray why;
    QVERIFY2(linesAsReference(sci, text, why, 4093), why.constData());
    send(sci, B::SCI_ALLOCATE, 1024L);
    QVERIFY2(linesAsReference(sci, text, why, 4093), why.constData());
    send(sci, B::SCI_ALLOCATE, 64L * 1024 * 1024);
    QVERIFY2(linesAsReference(sci, text, why, 4093), why.constData());
    for (qsizetype pos = styledFrom - 2; pos < styledFrom + 22; ++pos) {
        const long wanted = (pos >= styledFrom && pos < styledFrom + 20) ? 5 : 0;
        QCOMPARE(send(sci, B::SCI_GETSTYLEAT, pos), wanted);
    }

    // Into the new room: at the end (the gap is there), then in the middle.
    const QByteArray more = manyLines(20000);
    insertAt(sci, text.size(), more);
    text += more;
    insertAt(sci, 5, more);
    text.insert(5, more);
    QVERIFY2(linesAsReference(sci, text, why, 4093), why.constData());
    for (qsizetype pos = text.size() - more.size(); pos < text.size(); pos += 997)
        QCOMPARE(send(sci, B::SCI_GETSTYLEAT, pos), 0L);
}

QTEST_MAIN(TestScintillaBuffer)
#include "test_scintillabuffer.moc"
