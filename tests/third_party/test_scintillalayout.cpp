// The layout of a long line after edits, whichever QScintilla the suite is built with: after
// inserts and deletes at the start, in the middle and at the end of one long line, the x of
// every position, the caret after End, the scroll width and the number of wrapped lines are
// those of a fresh widget given the same text. The bundled library lays out only the changed
// part of a long line it laid out before; this is where a wrong reuse would show.
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QtTest>

#include <memory>

namespace {

using B = QsciScintillaBase;

long send(QsciScintillaBase &sci, unsigned int message, qint64 wParam = 0, qint64 lParam = 0)
{
    return sci.SendScintilla(message, static_cast<unsigned long>(wParam),
                             static_cast<long>(lParam));
}

// One long line made of a repeated piece, without its end of line.
QByteArray longLine(const QByteArray &piece, qsizetype bytes)
{
    QByteArray line;
    while (line.size() < bytes)
        line += piece;
    return line;
}

std::unique_ptr<QsciScintilla> makeEditor(bool wrap, bool lexer)
{
    auto sci = std::make_unique<QsciScintilla>();
    sci->resize(640, 300);
    sci->setUtf8(true);
    sci->setTabWidth(4);
    if (lexer)
        sci->setLexer(new QsciLexerHTML(sci.get()));
    sci->setWrapMode(wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    send(*sci, B::SCI_SETSCROLLWIDTHTRACKING, 1);
    sci->show();
    QCoreApplication::processEvents();
    return sci;
}

void settle(QsciScintilla &sci)
{
    send(sci, B::SCI_COLOURISE, 0, -1);
    QCoreApplication::processEvents();
}

QByteArray text(QsciScintilla &sci)
{
    const long length = send(sci, B::SCI_GETLENGTH);
    const char *p = static_cast<const char *>(
        sci.SendScintillaPtrResult(B::SCI_GETCHARACTERPOINTER));
    return QByteArray(p, length);
}

// What a layout shows of the line, position by position, and of the caret after End.
struct Layout {
    QList<long> xs;
    long wrapCount = 0;
    long endCaret = 0;
    long endCaretX = 0;
    long endXOffset = 0;
    long scrollWidth = 0;
};

Layout layoutOf(QsciScintilla &sci)
{
    Layout l;
    settle(sci);
    send(sci, B::SCI_SETXOFFSET, 0);
    // Painted first: wrapping is done there, and the scroll width is the widest line painted
    // since it was reset
    send(sci, B::SCI_SETSCROLLWIDTH, 1);
    sci.viewport()->repaint();
    QCoreApplication::processEvents();
    l.scrollWidth = send(sci, B::SCI_GETSCROLLWIDTH);
    const long length = send(sci, B::SCI_GETLENGTH);
    l.xs.reserve(length + 1);
    for (long pos = 0; pos <= length; ++pos)
        l.xs.append(send(sci, B::SCI_POINTXFROMPOSITION, 0, pos));
    l.wrapCount = send(sci, B::SCI_WRAPCOUNT, 0);
    send(sci, B::SCI_DOCUMENTSTART);
    send(sci, B::SCI_LINEEND);
    QCoreApplication::processEvents();
    l.endCaret = send(sci, B::SCI_GETCURRENTPOS);
    l.endXOffset = send(sci, B::SCI_GETXOFFSET);
    l.endCaretX = send(sci, B::SCI_POINTXFROMPOSITION, 0, l.endCaret);
    send(sci, B::SCI_DOCUMENTSTART);
    return l;
}

// The first difference between two layouts, or an empty string.
QString difference(const Layout &got, const Layout &fresh)
{
    if (got.xs.size() != fresh.xs.size())
        return QStringLiteral("%1 positions, fresh %2").arg(got.xs.size()).arg(fresh.xs.size());
    for (qsizetype i = 0; i < got.xs.size(); ++i) {
        if (got.xs[i] != fresh.xs[i])
            return QStringLiteral("x of position %1: %2, fresh %3")
                .arg(i)
                .arg(got.xs[i])
                .arg(fresh.xs[i]);
    }
    if (got.wrapCount != fresh.wrapCount)
        return QStringLiteral("wrapped lines %1, fresh %2").arg(got.wrapCount).arg(fresh.wrapCount);
    if (got.scrollWidth != fresh.scrollWidth)
        return QStringLiteral("scroll width %1, fresh %2")
            .arg(got.scrollWidth)
            .arg(fresh.scrollWidth);
    if (got.endCaret != fresh.endCaret || got.endCaretX != fresh.endCaretX
        || got.endXOffset != fresh.endXOffset)
        return QStringLiteral("End: caret %1 at x %2 offset %3, fresh %4 at x %5 offset %6")
            .arg(got.endCaret)
            .arg(got.endCaretX)
            .arg(got.endXOffset)
            .arg(fresh.endCaret)
            .arg(fresh.endCaretX)
            .arg(fresh.endXOffset);
    return {};
}

// An edit: at a place of the line (0 start, 1 middle, 2 end), insert bytes or delete some.
struct Edit {
    int place;
    QByteArray insert;
    int deleteBytes;
};

long placeOf(QsciScintilla &sci, int place)
{
    const long length = send(sci, B::SCI_GETLINEENDPOSITION, 0);
    const long at = place == 0 ? 0 : place == 1 ? length / 2 : length;
    // On a character boundary
    return send(sci, B::SCI_POSITIONBEFORE, send(sci, B::SCI_POSITIONAFTER, at));
}

void apply(QsciScintilla &sci, const Edit &e)
{
    long at = placeOf(sci, e.place);
    if (e.deleteBytes > 0) {
        const long length = send(sci, B::SCI_GETLINEENDPOSITION, 0);
        long from = e.place == 2 ? std::max(0L, at - e.deleteBytes) : at;
        long to = std::min(length, from + e.deleteBytes);
        from = send(sci, B::SCI_POSITIONBEFORE, send(sci, B::SCI_POSITIONAFTER, from));
        to = send(sci, B::SCI_POSITIONBEFORE, send(sci, B::SCI_POSITIONAFTER, to));
        send(sci, B::SCI_DELETERANGE, from, to - from);
    } else {
        send(sci, B::SCI_SETTARGETRANGE, at, at);
        sci.SendScintilla(B::SCI_REPLACETARGET, static_cast<unsigned long>(e.insert.size()),
                          e.insert.constData());
    }
}

} // namespace

class TestScintillaLayout : public QObject
{
    Q_OBJECT

private slots:
    void editsOfALongLine_data();
    void editsOfALongLine();
};

void TestScintillaLayout::editsOfALongLine_data()
{
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<bool>("lexer");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("place");

    const struct {
        const char *name;
        QByteArray piece;
        bool lexer;
    } kinds[] = {
        {"ascii", "The quick brown fox jumps over the lazy dog again and again, ", false},
        {"cyrillic",
         QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. ").toUtf8(),
         false},
        {"tabs", "col\tcolumn\t\tx\tlonger words here\t", false},
        {"control", "text\x01more\x1b[0m and\x7f \xc2\x85 next\x02 ", false},
        // One long word: the layout cuts it into pieces of its own choosing
        {"no spaces", "abcdefghijklmnopqrstuvwxyz0123456789", false},
        {"html styled",
         QStringLiteral("<p class=\"x\">Текст <b>bold</b> &amp; <a href=\"a.html\">link</a></p>")
             .toUtf8(),
         true},
    };
    const char *places[] = {"start", "middle", "end"};
    for (const auto &k : kinds) {
        for (int place = 0; place < 3; ++place) {
            for (bool wrap : {false, true})
                QTest::addRow("%s, %s, %s", k.name, places[place], wrap ? "wrap" : "no wrap")
                    << k.piece << k.lexer << wrap << place;
        }
    }
}

void TestScintillaLayout::editsOfALongLine()
{
    QFETCH(QByteArray, piece);
    QFETCH(bool, lexer);
    QFETCH(bool, wrap);
    QFETCH(int, place);

    auto sci = makeEditor(wrap, lexer);
    sci->SendScintilla(B::SCI_SETTEXT, longLine(piece, 9000).constData());
    settle(*sci);
    send(*sci, B::SCI_POINTXFROMPOSITION, 0, send(*sci, B::SCI_GETLENGTH));

    const Edit edits[] = {
        {place, "x", 0},
        {place, "y", 0},
        {place, "", 1},
        {place, piece.left(17), 0},
        {place, "\t", 0},
        {place, "", 40},
        {place, piece, 0},
        {place, QStringLiteral("ж").toUtf8(), 0},
        {place, "", 3},
        // The line cut in two: the layout kept is now that of a shorter line
        {place, "\r\n", 0},
        {place, "z", 0},
    };
    int step = 0;
    for (const Edit &e : edits) {
        ++step;
        apply(*sci, e);
        // Laid out after each edit, so that the next one starts from this layout
        const Layout got = layoutOf(*sci);
        auto fresh = makeEditor(wrap, lexer);
        const QByteArray now = text(*sci);
        fresh->SendScintilla(B::SCI_SETTEXT, now.constData());
        const QString why = difference(got, layoutOf(*fresh));
        QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("after edit %1: %2").arg(step).arg(why)));
    }
}

QTEST_MAIN(TestScintillaLayout)
#include "test_scintillalayout.moc"
