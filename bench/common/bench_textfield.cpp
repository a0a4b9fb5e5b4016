/*
 * Times a TextField at mapping UTF-16 offsets to positions and back, editing, searching, and
 * setting and reading its whole text. Before a benchmark runs, its _data slot fills one shared
 * table of eight rows (two sizes, two scripts, with and without line ends), and Qt Test then calls
 * the benchmark for each row. Text and field are built outside QBENCHMARK, so only the block under
 * it is timed, possibly over many passes on the same field. A check after the block confirms the
 * result and keeps the timed work in use.
 */
#include "common/textfield.h"

#include <QRandomGenerator>
#include <QTest>

namespace {
// Texts of about the given size in UTF-16 units: ASCII or Cyrillic, lines of 80 or one line.
QString makeText(qsizetype units, bool cyrillic, bool oneLine)
{
    // Both words are seven UTF-16 units long, so rows of one size match in units. In UTF-8 the
    // Cyrillic word takes 13 bytes against 7.
    const QString word = cyrillic ? QStringLiteral("\u043F\u0440\u0438\u0432\u0435\u0442 ")
                                  : QStringLiteral("hello! ");
    // 80 / 7 gives 11 words, 77 units, and the line end makes 79.
    QString line = word.repeated(80 / word.size());
    if (!oneLine)
        line += QStringLiteral("\r\n");
    QString text;
    // The loop overshoots by less than one piece, so this reservation is enough. For 10,240 units
    // it stops at 130 lines (10,270 units) or 1,463 words (10,241 units).
    text.reserve(units + line.size());
    while (text.size() < units)
        text += oneLine ? word : line;
    return text;
}

void addTexts()
{
    // QFETCH looks values up by these names and needs exactly these types, so a change here must
    // be repeated in each benchmark.
    QTest::addColumn<qsizetype>("units");
    QTest::addColumn<bool>("cyrillic");
    QTest::addColumn<bool>("oneLine");
    for (qsizetype units : {qsizetype(10) << 10, qsizetype(10) << 20})
        for (bool cyrillic : {false, true})
            for (bool oneLine : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1-%2-%3")
                                             .arg(units == (10 << 10) ? "10KB" : "10MB",
                                                  cyrillic ? "cyrillic" : "ascii",
                                                  oneLine ? "one-line" : "lines")))
                    << units << cyrillic << oneLine;
}
} // namespace

class BenchTextField : public QObject
{
    Q_OBJECT

private slots:
    void offsetToPosition_data() { addTexts(); }
    void offsetToPosition();
    void positionToOffset_data() { addTexts(); }
    void positionToOffset();
    void editAtStartThenMapAtEnd_data() { addTexts(); }
    void editAtStartThenMapAtEnd();
    void typeAtCaret_data() { addTexts(); }
    void typeAtCaret();
    void setText_data() { addTexts(); }
    void setText();
    void text_data() { addTexts(); }
    void text();
    void findNearEnd_data() { addTexts(); }
    void findNearEnd();
    void workAreaOutOfSight_data() { addTexts(); }
    void workAreaOutOfSight();
};

// 1000 mappings at random places, per iteration.
void BenchTextField::offsetToPosition()
{
    QFETCH(qsizetype, units);
    QFETCH(bool, cyrillic);
    QFETCH(bool, oneLine);
    TextField f;
    const QString t = makeText(units, cyrillic, oneLine);
    f.SetText(t);
    QList<qsizetype> offsets;
    // The fixed seed gives the same offsets in each run, which keeps results comparable.
    QRandomGenerator rng(1);
    for (int i = 0; i < 1000; ++i)
        offsets << rng.bounded(int(t.size()));
    qsizetype sum = 0;
    QBENCHMARK
    {
        for (qsizetype o : offsets)
            sum += f.positionFromOffset(o);
    }
    QVERIFY(sum > 0);
}

void BenchTextField::positionToOffset()
{
    QFETCH(qsizetype, units);
    QFETCH(bool, cyrillic);
    QFETCH(bool, oneLine);
    TextField f;
    const QString t = makeText(units, cyrillic, oneLine);
    f.SetText(t);
    // Positions are drawn over the UTF-8 length, so in Cyrillic rows some fall between the two
    // bytes of a letter.
    const int bytes = int(t.toUtf8().size());
    QList<qsizetype> positions;
    QRandomGenerator rng(2);
    for (int i = 0; i < 1000; ++i)
        positions << rng.bounded(bytes);
    qsizetype sum = 0;
    QBENCHMARK
    {
        for (qsizetype p : positions)
            sum += f.offsetFromPosition(p);
    }
    QVERIFY(sum > 0);
}

// The worst case for remembered places: every edit at the start makes them stale.
void BenchTextField::editAtStartThenMapAtEnd()
{
    QFETCH(qsizetype, units);
    QFETCH(bool, cyrillic);
    QFETCH(bool, oneLine);
    TextField f;
    const QString t = makeText(units, cyrillic, oneLine);
    f.SetText(t);
    qsizetype sum = 0;
    // length() is asked again after the edit, so the target stays two units from the end while the
    // text changes.
    QBENCHMARK
    {
        f.SetSelStart(0);
        f.SetSelText(QStringLiteral("x"));
        f.SetSelStart(f.length() - 2);
        sum += f.SelStart();
    }
    QVERIFY(sum > 0);
}

// One keystroke's worth of work: a write at the caret, then the caret read back, at the
// end of the text.
void BenchTextField::typeAtCaret()
{
    QFETCH(qsizetype, units);
    QFETCH(bool, cyrillic);
    QFETCH(bool, oneLine);
    TextField f;
    f.SetText(makeText(units, cyrillic, oneLine));
    // The caret is placed once, untimed; each pass writes where the previous one left it.
    f.SetSelStart(f.length() - 10);
    qsizetype sum = 0;
    QBENCHMARK
    {
        f.SetSelText(QStringLiteral("\u0436"));
        sum += f.SelStart() + f.SelLength() + f.length();
    }
    QVERIFY(sum > 0);
}

void BenchTextField::setText()
{
    QFETCH(qsizetype, units);
    QFETCH(bool, cyrillic);
    QFETCH(bool, oneLine);
    TextField f;
    const QString t = makeText(units, cyrillic, oneLine);
    // The first pass fills an empty field, the later ones replace a text of equal length.
    QBENCHMARK
    {
        f.SetText(t);
    }
    QCOMPARE(f.length(), t.size());
}

void BenchTextField::text()
{
    QFETCH(qsizetype, units);
    QFETCH(bool, cyrillic);
    QFETCH(bool, oneLine);
    TextField f;
    const QString t = makeText(units, cyrillic, oneLine);
    f.SetText(t);
    QString back;
    QBENCHMARK
    {
        back = f.Text();
    }
    QCOMPARE(back.size(), t.size());
}

void BenchTextField::findNearEnd()
{
    QFETCH(qsizetype, units);
    QFETCH(bool, cyrillic);
    QFETCH(bool, oneLine);
    TextField f;
    // The mark is the text's only "<" and differs in case from the search word, so a hit needs a
    // case-blind search through everything before it.
    const QString t = makeText(units, cyrillic, oneLine) + QStringLiteral("<PRE>");
    f.SetText(t);
    qsizetype hit = -1;
    QBENCHMARK
    {
        hit = f.Find(QStringLiteral("<pre>"), 0);
    }
    QCOMPARE(hit, t.size() - 5);
}

// Leanpage's use: a field in a shown window but beyond its right edge takes the joined
// text, is searched for "<pre>", and is read back and emptied.
void BenchTextField::workAreaOutOfSight()
{
    QFETCH(qsizetype, units);
    QFETCH(bool, cyrillic);
    QFETCH(bool, oneLine);
    QWidget window;
    // The field starts at x = 192, 27 pixels past the window's width of 165.
    window.resize(165, 122);
    // The window owns the field and deletes it on leaving the function.
    auto *t = new TextField(&window);
    t->setGeometry(192, 40, 121, 25);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString text = makeText(units, cyrillic, oneLine) + QStringLiteral("<PRE>");
    qsizetype size = 0;
    // Events are processed inside the block, so work the field has posted for later is timed too.
    QBENCHMARK
    {
        t->SetText(text);
        t->Find(QStringLiteral("<pre>"), 0);
        size = t->SelText().size() + t->Text().size();
        t->SetText(QString());
        QCoreApplication::processEvents();
    }
    // Find leaves the five units of its hit selected, hence the 5 on top of the whole text.
    QCOMPARE(size, text.size() + 5);
}

QTEST_MAIN(BenchTextField)
#include "bench_textfield.moc"
