// The text field's whole-text write in pieces and the room it keeps for typing: the same
// text, offsets, reports and end state as one whole-text write.
#include "common/longlines.h"
#include "common/textfield.h"
#include "support/fieldrecorder.h"
#include "common/utf8text.h"

#include <Qsci/qsciscintillabase.h>

#include <QSignalSpy>
#include <QTest>

namespace {

QString applyForward(QString text, const QList<Modification> &mods)
{
    for (const Modification &m : mods)
        text.replace(m.offset, m.removed.size(), m.inserted);
    return text;
}

QString applyInverses(QString text, const QList<Modification> &mods)
{
    for (qsizetype i = mods.size() - 1; i >= 0; --i) {
        const Modification &m = mods.at(i);
        text.replace(m.offset, m.inserted.size(), m.removed);
    }
    return text;
}

/** utf8 cut into pieces of about size bytes, each ending between characters. */
QList<QByteArray> piecesOf(const QByteArray &utf8, qsizetype size)
{
    QList<QByteArray> out;
    for (qsizetype at = 0; at < utf8.size();) {
        qsizetype end = qMin(utf8.size(), at + size);
        while (end < utf8.size() && end > at + 1 && utf8text::isContinuation(uchar(utf8[end])))
            --end;
        while (end < utf8.size() && utf8text::isContinuation(uchar(utf8[end])))
            ++end;
        out << utf8.mid(at, end - at);
        at = end;
    }
    return out;
}

const QString kSmile = QStringLiteral("\U0001F600");

QString repeated(const QString &s, qsizetype units)
{
    QString t;
    while (t.size() < units)
        t += s;
    return t;
}

/** Every offset of a small text, or a spread of them in a large one. */
QList<qsizetype> probeOffsets(const QString &t)
{
    QList<qsizetype> out;
    const qsizetype step = qMax<qsizetype>(1, t.size() / 97);
    for (qsizetype o = 0; o <= t.size(); o += step)
        out << o;
    out << t.size() << t.size() + 1;
    return out;
}

/** The field and a field written whole map every offset and position alike. */
void compareMappings(TextField &pieces, TextField &whole, const QString &text)
{
    QCOMPARE(pieces.length(), whole.length());
    for (qsizetype o : probeOffsets(text)) {
        const qsizetype pos = whole.positionFromOffset(o);
        QCOMPARE(pieces.positionFromOffset(o), pos);
        QCOMPARE(pieces.offsetFromPosition(pos), whole.offsetFromPosition(pos));
        // A position inside a character rounds down in both.
        QCOMPARE(pieces.offsetFromPosition(pos + 1), whole.offsetFromPosition(pos + 1));
    }
}

} // namespace

class TestTextFieldPieces : public QObject
{
    Q_OBJECT

private slots:
    void piecesAreOneWholeWrite_data();
    void piecesAreOneWholeWrite();
    void piecesLeaveCaretViewAndWrapAsAWholeWrite();
    void piecesWriteAReadOnlyField();
    void piecesChooseTheLongLineModeAsAWholeWrite_data();
    void piecesChooseTheLongLineModeAsAWholeWrite();
    void listenerSeesWholeTextsBetweenPieces();
    void roomForTypingChangesNothing_data();
    void roomForTypingChangesNothing();

    void rewriteIsOneWholeWrite_data();
    void rewriteIsOneWholeWrite();
    void rewriteSharesItsCopyWithTheRemovalReport();
    void rewriteWithoutPiecesKeepsOrEmptiesTheText();
    void rewriteStopsWhenTheTextChangesFirst();
    void rewriteStopsWhenAWholeWriteTakesOver();
    void rewriteKeepsTheFieldReadOnlyBetweenPieces();
    void copiedTextLeavesTheGapWhereItIs();
};

void TestTextFieldPieces::piecesAreOneWholeWrite_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pieceBytes");
    QTest::addColumn<bool>("foreseenExactly"); // beginPieces is told the real size
    const QString mixed = QStringLiteral("<p>Съешь \r\nещё</p>\u20AC") + kSmile
                        + QStringLiteral("a\rb\nc") + QString(QChar(0)) + QStringLiteral("я");
    QTest::newRow("into-empty-ascii") << QString() << QStringLiteral("abc\r\ndef") << 2 << true;
    QTest::newRow("into-empty-mixed-1") << QString() << mixed << 1 << true;
    QTest::newRow("into-empty-mixed-3") << QString() << mixed << 3 << true;
    QTest::newRow("over-text-mixed-5") << QStringLiteral("old text\r\n") << mixed << 5 << true;
    QTest::newRow("smiles-across-pieces")
        << QStringLiteral("x") << repeated(kSmile, 40) << 6 << true;
    QTest::newRow("foreseen-too-small") << QString() << repeated(mixed, 300) << 64 << false;
    QTest::newRow("to-empty") << QStringLiteral("gone") << QString() << 8 << true;
    QTest::newRow("empty-to-empty") << QString() << QString() << 8 << true;
    QTest::newRow("large-ascii") << QStringLiteral("old")
                                 << repeated(QStringLiteral("<td>cell</td>\r\n"), 3 << 20)
                                 << (1 << 20) << true;
    QTest::newRow("large-cyrillic")
        << QString() << repeated(QStringLiteral("Широкая электрификация\r\n"), 1 << 20) << (1 << 20)
        << false;
}

void TestTextFieldPieces::piecesAreOneWholeWrite()
{
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(int, pieceBytes);
    QFETCH(bool, foreseenExactly);
    const QByteArray utf8 = text.toUtf8();

    TextField whole;
    whole.SetText(text);

    TextField f;
    f.SetText(before);
    Recorder rec(&f);
    QSignalSpy replacing(&f, &TextField::textReplacing);
    const qsizetype foreseen = foreseenExactly ? utf8.size() : utf8.size() / 3;
    f.beginPieces(foreseen);
    for (const QByteArray &piece : piecesOf(utf8, pieceBytes))
        f.appendPiece(piece);
    QVERIFY(rec.changes.isEmpty()); // nothing reported as done before the end
    f.endPieces();

    QCOMPARE(f.Text(), text);
    QCOMPARE(f.TextUtf8(), utf8);
    QCOMPARE(replacing.size(), 1);
    QCOMPARE(replacing.at(0).at(0).value<qsizetype>(), foreseen);
    compareMappings(f, whole, text);

    // One change whose modifications lead from the old text to the new and back.
    QCOMPARE(rec.changes.size(), 1);
    QCOMPARE(applyForward(before, rec.changes.at(0)), text);
    QCOMPARE(applyInverses(text, rec.changes.at(0)), before);
    QCOMPARE(rec.edits.size(), rec.changes.at(0).size());
    for (qsizetype i = 0; i < rec.edits.size(); ++i) {
        QCOMPARE(rec.edits.at(i).offset, rec.changes.at(0).at(i).offset);
        QCOMPARE(rec.edits.at(i).removed, rec.changes.at(0).at(i).removed);
        QCOMPARE(rec.edits.at(i).inserted.size(), rec.changes.at(0).at(i).inserted.size());
    }
    // The field keeps no undo of its own: a load is not undoable there.
    QCOMPARE(f.SendScintilla(QsciScintillaBase::SCI_CANUNDO), 0L);
    // Typing after the load lands where the offsets say.
    f.SetSelStart(text.size() / 2);
    const qsizetype at = f.SelStart(); // rounded down out of a surrogate pair
    f.SetSelText(QStringLiteral("Ж"));
    QCOMPARE(f.Text(), QString(text).insert(at, QStringLiteral("Ж")));
}

void TestTextFieldPieces::piecesLeaveCaretViewAndWrapAsAWholeWrite()
{
    TextField f;
    f.setWrapMode(QsciScintilla::WrapWord);
    f.SetText(repeated(QStringLiteral("line\r\n"), 600));
    f.SetSelStart(500);
    f.SetSelLength(20);
    f.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 40L);
    f.beginPieces(12);
    QCOMPARE(f.wrapMode(), QsciScintilla::WrapNone); // no layout of every line per piece
    f.appendPiece("first\r\n");
    f.appendPiece("second");
    f.endPieces();
    QCOMPARE(f.Text(), QStringLiteral("first\r\nsecond"));
    QCOMPARE(f.SelStart(), 0);
    QCOMPARE(f.SelLength(), 0);
    QCOMPARE(f.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 0L);
    QCOMPARE(f.wrapMode(), QsciScintilla::WrapWord);
    QCOMPARE(f.wishedWrapMode(), QsciScintilla::WrapWord);
}

void TestTextFieldPieces::piecesWriteAReadOnlyField()
{
    TextField f;
    f.SetText(QStringLiteral("old"));
    f.setReadOnly(true);
    f.beginPieces(3);
    f.appendPiece("new");
    f.endPieces();
    QCOMPARE(f.Text(), QStringLiteral("new"));
    QVERIFY(f.isReadOnly());
}

void TestTextFieldPieces::piecesChooseTheLongLineModeAsAWholeWrite_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("on");
    const QString longLine = repeated(QStringLiteral("<b>слово</b> "),
                                      3 * longlines::kLongLineBytes);
    const QString shortLines = repeated(QStringLiteral("<p>line</p>\r\n"), 4000);
    QTest::newRow("short-to-long") << shortLines << longLine << true;
    QTest::newRow("long-to-short") << longLine << shortLines << false;
    QTest::newRow("long-to-long") << longLine << longLine + QStringLiteral("x") << true;
}

void TestTextFieldPieces::piecesChooseTheLongLineModeAsAWholeWrite()
{
    QFETCH(QString, before);
    QFETCH(QString, text);
    TextField whole;
    whole.SetText(before);
    whole.SetText(text);
    TextField f;
    f.SetText(before);
    f.beginPieces(text.toUtf8().size());
    for (const QByteArray &piece : piecesOf(text.toUtf8(), 4096))
        f.appendPiece(piece);
    f.endPieces();
    QCOMPARE(f.Text(), text);
    QFETCH(bool, on);
    QCOMPARE(whole.longLines().isOn(), on);
    QCOMPARE(f.longLines().isOn(), on);
    QCOMPARE(f.hasStyleBytes(), whole.hasStyleBytes());
}

void TestTextFieldPieces::listenerSeesWholeTextsBetweenPieces()
{
    // Timers may run between pieces (the progress window lets the event loop run): what
    // they read is the pieces so far, with offsets that fit them.
    TextField f;
    f.beginPieces(0);
    QString sofar;
    for (const QString &piece : {QStringLiteral("абв"), kSmile, QStringLiteral("\r\nz")}) {
        f.appendPiece(piece.toUtf8());
        sofar += piece;
        QCOMPARE(f.Text(), sofar);
        QCOMPARE(f.length(), sofar.size());
        QCOMPARE(f.offsetFromPosition(f.SendScintilla(QsciScintillaBase::SCI_GETLENGTH)),
                 sofar.size());
    }
    f.endPieces();
    QCOMPARE(f.Text(), sofar);
}

void TestTextFieldPieces::roomForTypingChangesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("styleBytes");
    const QString big = repeated(QStringLiteral("<p>Съешь же ещё</p>\r\n"),
                                 TextField::kTypingRoomBytes);
    QTest::newRow("small") << QStringLiteral("abc\r\nё") << false;
    QTest::newRow("large") << big << false;
    QTest::newRow("large-with-style-bytes") << big << true;
}

void TestTextFieldPieces::roomForTypingChangesNothing()
{
    QFETCH(QString, text);
    QFETCH(bool, styleBytes);
    TextField f;
    f.setStyleBytes(styleBytes);
    f.SetText(text);
    QCOMPARE(f.Text(), text);
    QCOMPARE(f.length(), text.size());
    QCOMPARE(f.SendScintilla(QsciScintillaBase::SCI_GETLENGTH), long(text.toUtf8().size()));
    // Switching the document's kind keeps the room and the text.
    f.setStyleBytes(!styleBytes);
    QCOMPARE(f.Text(), text);
    f.setStyleBytes(styleBytes);
    QCOMPARE(f.length(), text.size());
    // Typing at the start, in the middle and at the end, then a whole write again.
    QString expected = text;
    for (qsizetype at : {qsizetype(0), text.size() / 2, text.size() + 1}) {
        f.SetSelStart(at);
        const qsizetype where = f.SelStart();
        f.SetSelText(QStringLiteral("xя"));
        expected.insert(where, QStringLiteral("xя"));
        QCOMPARE(f.SelStart(), where + 2);
    }
    QCOMPARE(f.Text(), expected);
    QCOMPARE(f.positionFromOffset(expected.size()),
             qsizetype(f.SendScintilla(QsciScintillaBase::SCI_GETLENGTH)));
    f.SetText(text + QStringLiteral("!"));
    QCOMPARE(f.Text(), text + QStringLiteral("!"));
    QCOMPARE(f.length(), text.size() + 1);
}

void TestTextFieldPieces::rewriteIsOneWholeWrite_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<qsizetype>("pieceBytes");
    const QString big = repeated(QStringLiteral("<p>Съешь же ещё</p>\r\n") + kSmile, 80000);
    QTest::newRow("small") << QStringLiteral("абв\r\n") << QStringLiteral("где") << qsizetype(2);
    QTest::newRow("from-empty") << QString() << QStringLiteral("new\r\n") << qsizetype(3);
    QTest::newRow("megabytes") << big << QString(big).replace(QStringLiteral("ешь"), kSmile)
                               << (qsizetype(1) << 20);
    QTest::newRow("shorter") << big << big.left(1000) << qsizetype(100);
}

void TestTextFieldPieces::rewriteIsOneWholeWrite()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(qsizetype, pieceBytes);
    TextField f;
    f.SetText(before);
    f.SetSelStart(before.size() / 2);
    Recorder rec(&f);
    QSignalSpy changes(&f, &TextField::changed);
    {
        TextField::Rewrite rewrite(f);
        QCOMPARE(rewrite.oldText(), QByteArrayView(before.toUtf8()));
        for (const QByteArray &piece : piecesOf(after.toUtf8(), pieceBytes))
            rewrite.put(piece);
        rewrite.finish(true);
        QVERIFY(!rewrite.stopped());
    }
    QCOMPARE(f.Text(), after);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(f.SelStart(), 0);
    QCOMPARE(f.SelLength(), 0);
    // The reports give back the old text and lead to the new one, as the undo record needs.
    QCOMPARE(applyForward(before, rec.edits).size(), after.size());
    QCOMPARE(applyForward(before, rec.changes.value(0)), after);
    QCOMPARE(applyInverses(after, rec.changes.value(0)), before);
    TextField whole;
    whole.SetText(after);
    compareMappings(f, whole, after);
}

void TestTextFieldPieces::rewriteSharesItsCopyWithTheRemovalReport()
{
    // The undo record keeps the removed text: it must be the rewrite's own copy, not a
    // second one of the whole text.
    TextField f;
    f.SetText(repeated(QStringLiteral("текст "), 200000));
    const char *removedData = nullptr;
    qsizetype removedSize = 0;
    connect(&f, &TextField::edited, this, [&](qsizetype, const QByteArray &removed, qsizetype) {
        if (!removed.isEmpty()) {
            removedData = removed.constData();
            removedSize = removed.size();
        }
    });
    TextField::Rewrite rewrite(f);
    const QByteArrayView old = rewrite.oldText();
    rewrite.put("x");
    rewrite.finish(true);
    QCOMPARE(removedSize, old.size());
    QCOMPARE(removedData, old.data());
    QCOMPARE(f.Text(), QStringLiteral("x"));
}

void TestTextFieldPieces::rewriteWithoutPiecesKeepsOrEmptiesTheText()
{
    for (const bool madeNew : {false, true}) {
        TextField f;
        f.SetText(QStringLiteral("keep \r\n me"));
        f.SetSelStart(3);
        QSignalSpy changes(&f, &TextField::changed);
        TextField::Rewrite rewrite(f);
        rewrite.finish(madeNew);
        // No new text: the text stays (a whole-text write of the same text); a new text
        // that came in no piece is the empty text.
        QCOMPARE(f.Text(), madeNew ? QString() : QStringLiteral("keep \r\n me"));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(f.SelStart(), 0);
    }
}

void TestTextFieldPieces::rewriteStopsWhenTheTextChangesFirst()
{
    TextField f;
    f.SetText(QStringLiteral("original"));
    TextField::Rewrite rewrite(f);
    f.SetSelStart(0);
    f.SetSelText(QStringLiteral("meanwhile "));
    QVERIFY(rewrite.stopped());
    rewrite.put("replaced");
    rewrite.finish(true);
    QVERIFY(!rewrite.begun());
    QCOMPARE(f.Text(), QStringLiteral("meanwhile original"));
}

void TestTextFieldPieces::rewriteStopsWhenAWholeWriteTakesOver()
{
    TextField f;
    f.SetText(QStringLiteral("original"));
    QSignalSpy changes(&f, &TextField::changed);
    TextField::Rewrite rewrite(f);
    rewrite.put("first half, ");
    QVERIFY(rewrite.begun());
    // A reload while the pieces go in: it wins, and nothing more of the rewrite lands.
    f.SetText(QStringLiteral("reloaded"));
    QVERIFY(rewrite.stopped());
    rewrite.put("second half");
    rewrite.finish(true);
    QCOMPARE(f.Text(), QStringLiteral("reloaded"));
    QCOMPARE(changes.size(), 2);
    // The field is whole again: a later rewrite works as usual.
    TextField::Rewrite again(f);
    again.put("again");
    again.finish(true);
    QCOMPARE(f.Text(), QStringLiteral("again"));
}

void TestTextFieldPieces::rewriteKeepsTheFieldReadOnlyBetweenPieces()
{
    TextField f;
    f.SetText(QStringLiteral("old"));
    f.setReadOnly(true);
    TextField::Rewrite rewrite(f);
    rewrite.put("ne");
    QVERIFY(f.isReadOnly());
    // A key that reaches the field between pieces types nothing.
    QTest::keyClick(&f, Qt::Key_Z);
    rewrite.put("w");
    rewrite.finish(true);
    QCOMPARE(f.Text(), QStringLiteral("new"));
    QVERIFY(f.isReadOnly());
}

void TestTextFieldPieces::copiedTextLeavesTheGapWhereItIs()
{
    // Typing in the middle of a large text leaves Scintilla's gap there; a copy of the whole
    // text reads both sides of it and moves nothing, in slices or at once.
    TextField f;
    const QString text = repeated(QStringLiteral("<p>\u0436\u0451</p>\r\n") + kSmile, 3000000);
    f.SetText(text);
    f.SetSelStart(text.size() / 2);
    f.SetSelText(QStringLiteral("\u044f"));
    const QByteArray expected =
        QString(text).insert(text.size() / 2, QStringLiteral("\u044f")).toUtf8();
    const long gap = f.SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION);
    QVERIFY(gap > 0 && gap < f.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    QCOMPARE(f.TextUtf8(), expected);
    QList<qint64> steps;
    QCOMPARE(f.TextUtf8InSlices([&steps](qint64 done, qint64) {
        steps << done;
        return true;
    }),
             expected);
    QCOMPARE(f.SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION), gap);
    // One slice ends at the gap; each is 16 MB at most.
    QVERIFY(steps.contains(gap));
    QCOMPARE(steps.last(), qint64(expected.size()));
    for (qsizetype i = 0; i < steps.size(); ++i)
        QVERIFY(steps.at(i) - (i ? steps.at(i - 1) : 0) <= (qint64(16) << 20));
    // A copy told to stop gives nothing.
    QVERIFY(f.TextUtf8InSlices([](qint64, qint64) { return false; }).isEmpty());
}

QTEST_MAIN(TestTextFieldPieces)
#include "test_textfieldpieces.moc"
