#include "common/offsetindex.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QTest>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The text in one QByteArray. Each read hands out a copy of just the bytes asked for, gone
// at the next read (as a read of Scintilla's may move its gap), so that a read past them or
// of an older one shows under a sanitizer, and a read outside the text stops the test.
class ByteSource : public Utf8Source
{
public:
    virtual ~ByteSource() = default;
    QByteArray text;
    qsizetype gap = -1; // -1: none

    qsizetype byteLength() const override { return text.size(); }
    const unsigned char *bytes(qsizetype from, qsizetype length) const override
    {
        if (from < 0 || length <= 0 || from + length > text.size())
            qFatal("read outside the text: %lld + %lld of %lld", static_cast<long long>(from),
                   static_cast<long long>(length), static_cast<long long>(text.size()));
        m_copy.reset(new unsigned char[size_t(length)]);
        std::memcpy(m_copy.get(), text.constData() + from, size_t(length));
        return m_copy.get();
    }
    qsizetype gapPosition() const override { return gap < 0 ? text.size() : gap; }

private:
    mutable std::unique_ptr<unsigned char[]> m_copy;
};

// The index's rule, spelled out byte by byte: a character starts at every byte that is no
// continuation byte; one of 0xF0 or above counts two units, any other one.
struct Reference {
    std::vector<qsizetype> unitsBefore; // per position, the units of the bytes before it
    std::vector<qsizetype> start;       // per position, the character start at or before it
    std::vector<qsizetype> posOf;       // per offset, the start of the character holding it

    explicit Reference(const QByteArray &t)
    {
        const qsizetype len = t.size();
        unitsBefore.assign(len + 1, 0);
        start.assign(len + 1, 0);
        qsizetype last = 0;
        for (qsizetype i = 0; i < len; ++i) {
            const auto b = static_cast<unsigned char>(t.at(i));
            const bool lead = (b & 0xC0) != 0x80;
            const qsizetype u = lead ? (b >= 0xF0 ? 2 : 1) : 0;
            if (lead)
                last = i;
            start[i] = last;
            unitsBefore[i + 1] = unitsBefore[i] + u;
            for (qsizetype k = 0; k < u; ++k)
                posOf.push_back(i);
        }
        start[len] = len;
        posOf.push_back(len);
    }
    qsizetype units() const { return unitsBefore.back(); }
    qsizetype offsetFromPosition(qsizetype pos) const
    {
        pos = qBound<qsizetype>(0, pos, qsizetype(start.size()) - 1);
        return unitsBefore[start[pos]];
    }
    qsizetype positionFromOffset(qsizetype off) const
    {
        return off <= 0 ? 0 : posOf[qMin(off, units())];
    }
};

QByteArray u8(const char *s)
{
    return QByteArray(s);
}

// Checks every position and every offset, in an order that makes the index walk both
// forwards from marks and from the start.
void checkAll(OffsetIndex &index, const QByteArray &text, quint32 seed = 1)
{
    const Reference ref(text);
    QCOMPARE(index.units(), ref.units());
    const qsizetype len = text.size();
    std::vector<qsizetype> order;
    for (qsizetype p = -2; p <= len + 2; ++p)
        order.push_back(p);
    QRandomGenerator rng(seed);
    for (qsizetype i = qsizetype(order.size()) - 1; i > 0; --i)
        std::swap(order[i], order[rng.bounded(int(i + 1))]);
    for (qsizetype p : order) {
        if (index.offsetFromPosition(p) != ref.offsetFromPosition(p))
            QFAIL(qPrintable(QStringLiteral("offsetFromPosition(%1): %2, want %3")
                                 .arg(p)
                                 .arg(index.offsetFromPosition(p))
                                 .arg(ref.offsetFromPosition(p))));
    }
    for (qsizetype o = -2; o <= ref.units() + 2; ++o) {
        const qsizetype want = ref.positionFromOffset(o);
        const qsizetype o2 = (o * 7919) % (ref.units() + 5) - 2; // a scattered order
        const qsizetype want2 = ref.positionFromOffset(o2);
        if (index.positionFromOffset(o2) != want2)
            QFAIL(qPrintable(QStringLiteral("positionFromOffset(%1): %2, want %3")
                                 .arg(o2)
                                 .arg(index.positionFromOffset(o2))
                                 .arg(want2)));
        if (index.positionFromOffset(o) != want)
            QFAIL(qPrintable(QStringLiteral("positionFromOffset(%1): %2, want %3")
                                 .arg(o)
                                 .arg(index.positionFromOffset(o))
                                 .arg(want)));
    }
}

enum class Edit { Insert, Remove };
constexpr int kEnd = -1;
constexpr int kOnMark = -2;

} // namespace

class TestOffsetIndex : public QObject
{
    Q_OBJECT

private slots:
    void mapsBothWays_data();
    void mapsBothWays();
    void referenceAgreesWithQString_data();
    void referenceAgreesWithQString();
    void editsMoveMarks_data();
    void editsMoveMarks();
    void randomEditsOnLargeTexts_data();
    void randomEditsOnLargeTexts();
    void missedEditIsCountedAnew();
    void editsOutsideTheTextAreNoCrash();
    void readsDoNotSpanTheGap();
};

void TestOffsetIndex::mapsBothWays_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("ascii") << u8("hello, world\r\n");
    QTest::newRow("cyrillic") << u8("\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    QTest::newRow("three-byte") << u8("a\xE2\x82\xAC"
                                      "b\xE2\x82\xAC");
    QTest::newRow("surrogate-pairs") << u8("\xF0\x9F\x98\x80x\xF0\x9F\x98\x80\xF0\x9F\x98\x81");
    QTest::newRow("nul") << QByteArray("a\0b\0\0\xD0\xB6", 7);
    QTest::newRow("bom-first") << u8("\xEF\xBB\xBF"
                                     "ab");
    QTest::newRow("bom-inside") << u8("a\xEF\xBB\xBF\xEF\xBB\xBF"
                                      "b");
    QTest::newRow("invalid-stray-continuation") << u8("a\x80\x80"
                                                      "b\xBF");
    QTest::newRow("invalid-leading-continuation") << u8("\x80\x81"
                                                        "ab");
    QTest::newRow("invalid-truncated-lead") << u8("\xE0"
                                                  "a\xF0"
                                                  "b\xD0");
    QTest::newRow("invalid-four-byte-lead-only") << u8("\xF0\x80");
    QTest::newRow("invalid-f8-ff") << u8("\xF8\xFF"
                                         "a\xFE");
    QTest::newRow("long-continuation-run") << u8("a") + QByteArray(10000, '\x80') + u8("b");
    QTest::newRow("only-continuation") << QByteArray(9000, '\xA0');
    // Long enough for marks, with a character across every possible block end.
    QByteArray mixed;
    for (int i = 0; mixed.size() < 70000; ++i)
        mixed += (i % 3 == 0) ? u8("\xF0\x9F\x98\x80") : (i % 3 == 1) ? u8("\xD0\xB6") : u8("q");
    QTest::newRow("long-mixed") << mixed;
    QTest::newRow("long-cyrillic-lines") << QByteArray("\xD0\xB6\xD0\xB7 abc\r\n").repeated(20000);
    QTest::newRow("long-ascii") << QByteArray(50000, 'x');
    QTest::newRow("long-ascii-then-one-cyrillic") << QByteArray(50000, 'x') + u8("\xD0\xB6");
}

// Every position and every offset maps as the reference does, with no edit in between.
void TestOffsetIndex::mapsBothWays()
{
    QFETCH(QByteArray, text);
    ByteSource src;
    src.text = text;
    OffsetIndex index(&src);
    checkAll(index, text);
    if (text.size() > 3 * OffsetIndex::kMarkSpacing && text.size() != index.units())
        QVERIFY(index.markCount() > 0);
    // Asked again, now from the marks.
    checkAll(index, text, 2);
}

void TestOffsetIndex::referenceAgreesWithQString_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("mixed") << QStringLiteral("a\u0436\u20AC\U0001F600\uFEFF\r\n") + QChar(0);
    QTest::newRow("bom-first") << QStringLiteral("\uFEFFx");
}

// On valid UTF-8 the rule is QString's count: offsets are the lengths of QString prefixes.
void TestOffsetIndex::referenceAgreesWithQString()
{
    QFETCH(QString, text);
    ByteSource src;
    src.text = text.toUtf8();
    OffsetIndex index(&src);
    QCOMPARE(index.units(), text.size());
    for (qsizetype o = 0; o <= text.size(); ++o) {
        if (o < text.size() && text.at(o).isLowSurrogate())
            continue;
        const qsizetype pos = text.left(o).toUtf8().size();
        QCOMPARE(index.positionFromOffset(o), pos);
        QCOMPARE(index.offsetFromPosition(pos), o);
    }
}

void TestOffsetIndex::editsMoveMarks_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("edit");         // Edit
    QTest::addColumn<int>("at");           // in bytes; kEnd: the end, kOnMark: the first mark
    QTest::addColumn<QByteArray>("bytes"); // inserted; for a removal only its length counts

    // Groups of 7 and 6 bytes: a multiple of 42 is a character's start in both.
    const QByteArray cyr = QByteArray("\xD0\xB6\xD0\xB7\xD0\xB8 ").repeated(12000);
    const QByteArray smiles = QByteArray("\xF0\x9F\x98\x80"
                                         "ab")
                                  .repeated(12000);
    const int ins = int(Edit::Insert);
    const int rem = int(Edit::Remove);
    for (const auto &[name, text] : {std::pair{"cyrillic", cyr}, std::pair{"non-bmp", smiles}}) {
        const auto row = [&name = name](const char *what) -> QTestData & {
            return QTest::newRow((QByteArray(name) + '-' + what).constData());
        };
        row("insert-before-marks") << text << ins << 0 << u8("\xD0\xAF");
        row("insert-inside-marks") << text << ins << 42000 << u8("\xF0\x9F\x98\x81z");
        row("insert-on-mark") << text << ins << kOnMark << u8("x");
        row("insert-after-marks") << text << ins << int(text.size() - 1) << u8("\xE2\x82\xAC");
        row("insert-at-end") << text << ins << kEnd << u8("end");
        row("insert-long") << text << ins << 42 * 714 << QByteArray("\xD0\xAF").repeated(9000);
        row("insert-nul") << text << ins << 42 << QByteArray("\0\0", 2);
        row("insert-bom") << text << ins << 0 << u8("\xEF\xBB\xBF");
        row("remove-before-marks") << text << rem << 0 << QByteArray(42, ' ');
        row("remove-inside-marks") << text << rem << 42000 << QByteArray(42, ' ');
        row("remove-from-mark") << text << rem << kOnMark << QByteArray(42, ' ');
        row("remove-across-marks")
            << text << rem << 42 * 70 << QByteArray(qsizetype(42) * 700, ' ');
        row("remove-after-marks") << text << rem << int(text.size() - 42) << QByteArray(42, ' ');
        row("remove-all") << text << rem << 0 << QByteArray(text.size(), ' ');
        // Not on a character's start: the index still follows its rule.
        row("insert-inside-character") << text << ins << 41000 << u8("\x80\x80");
        row("remove-half-character") << text << rem << 41000 << QByteArray(1, ' ');
    }
}

// An edit before, on, inside or after the marks already known: they move with it, and every
// position and offset maps as in a text read afresh.
void TestOffsetIndex::editsMoveMarks()
{
    QFETCH(QByteArray, text);
    QFETCH(int, edit);
    QFETCH(int, at);
    QFETCH(QByteArray, bytes);
    ByteSource src;
    src.text = text;
    OffsetIndex index(&src);
    // Marks over the whole text first.
    QCOMPARE(index.offsetFromPosition(text.size() - 1),
             Reference(text).offsetFromPosition(text.size() - 1));
    QVERIFY(index.markCount() > 10);
    // Walks from the start keep their first mark on the character start at or before
    // kMarkSpacing.
    const qsizetype pos = at == kEnd    ? text.size()
                        : at == kOnMark ? Reference(text).start[OffsetIndex::kMarkSpacing]
                                        : at;
    if (Edit(edit) == Edit::Insert) {
        index.beforeInsert(pos, bytes.size());
        src.text.insert(pos, bytes);
    } else {
        const qsizetype n = qMin<qsizetype>(bytes.size(), text.size() - pos);
        index.beforeRemove(pos, n);
        src.text.remove(pos, n);
    }
    checkAll(index, src.text);
}

void TestOffsetIndex::randomEditsOnLargeTexts_data()
{
    QTest::addColumn<QByteArray>("alphabet"); // pieces separated by '|'
    QTest::addColumn<bool>("valid");
    QTest::newRow("ascii") << u8("a|bc|\r\n|defgh") << true;
    QTest::newRow("cyrillic") << u8("\xD0\xB6|\xD1\x8F\xD1\x8F| |\r\n") << true;
    QTest::newRow("mixed") << u8("q|\xD0\xB6|\xE2\x82\xAC|\xF0\x9F\x98\x80|\xEF\xBB\xBF|\r")
                           << true;
    QTest::newRow("invalid") << u8("q|\x80|\xF0|\xE2\x82|\xD0\xB6|\xFF") << false;
}

// Many edits at random places of a text with many marks, a query between them as the field
// makes: the mapping stays that of the text as it is.
void TestOffsetIndex::randomEditsOnLargeTexts()
{
    QFETCH(QByteArray, alphabet);
    QFETCH(bool, valid);
    const QList<QByteArray> pieces = alphabet.split('|');
    QRandomGenerator rng(7);
    auto randomText = [&](qsizetype bytes) {
        QByteArray t;
        while (t.size() < bytes)
            t += pieces.at(rng.bounded(int(pieces.size())));
        return t;
    };
    // Edits of valid text stay on character starts, as Scintilla's do.
    auto charStart = [&](const QByteArray &t, qsizetype p) {
        while (valid && p > 0 && p < t.size()
               && (static_cast<unsigned char>(t.at(p)) & 0xC0) == 0x80)
            --p;
        return p;
    };
    ByteSource src;
    src.text = randomText(200000);
    OffsetIndex index(&src);
    QCOMPARE(index.units(), Reference(src.text).units());
    Reference ref(src.text);
    for (int step = 0; step < 300; ++step) {
        // A query far along, then an edit, then a query somewhere: as typing and SelStart do.
        const qsizetype far = src.text.size() - rng.bounded(2000);
        QCOMPARE(index.offsetFromPosition(far), ref.offsetFromPosition(far));
        const qsizetype pos = charStart(src.text, rng.bounded(int(src.text.size() + 1)));
        switch (rng.bounded(3)) {
        case 0: {
            const QByteArray bytes = randomText(rng.bounded(4) == 0 ? 6000 : 3);
            index.beforeInsert(pos, bytes.size());
            src.text.insert(pos, bytes);
            break;
        }
        case 1: {
            const qsizetype end = charStart(
                src.text, qMin<qsizetype>(src.text.size(),
                                          pos + rng.bounded(rng.bounded(4) == 0 ? 20000 : 10)));
            index.beforeRemove(pos, end - pos);
            src.text.remove(pos, end - pos);
            break;
        }
        default: {
            // A replacement (the removal, then the insertion), then an edit elsewhere, with
            // no query between: the marks' moves add up.
            const qsizetype end = charStart(src.text, qMin<qsizetype>(src.text.size(), pos + 5));
            index.beforeRemove(pos, end - pos);
            src.text.remove(pos, end - pos);
            const QByteArray bytes = randomText(4);
            index.beforeInsert(pos, bytes.size());
            src.text.insert(pos, bytes);
            const qsizetype elsewhere = charStart(src.text, rng.bounded(int(src.text.size() + 1)));
            if (rng.bounded(2)) {
                const QByteArray more = randomText(rng.bounded(600));
                index.beforeInsert(elsewhere, more.size());
                src.text.insert(elsewhere, more);
            } else {
                const qsizetype to = charStart(src.text,
                                               qMin<qsizetype>(src.text.size(), elsewhere + 900));
                index.beforeRemove(elsewhere, to - elsewhere);
                src.text.remove(elsewhere, to - elsewhere);
            }
            break;
        }
        }
        ref = Reference(src.text);
        const qsizetype probe = rng.bounded(int(src.text.size() + 1));
        QCOMPARE(index.offsetFromPosition(probe), ref.offsetFromPosition(probe));
        const qsizetype off = rng.bounded(int(ref.units() + 1));
        QCOMPARE(index.positionFromOffset(off), ref.positionFromOffset(off));
        QCOMPARE(index.units(), ref.units());
    }
    if (src.text.size() != Reference(src.text).units() || !valid)
        QVERIFY(index.markCount() > 10);
    checkAll(index, src.text);
}

// A change the index was not told of (a notification lost while signals were blocked)
// shows in the text's length: the index counts anew rather than map by stale marks.
void TestOffsetIndex::missedEditIsCountedAnew()
{
    ByteSource src;
    src.text = QByteArray("\xD0\xB6").repeated(50000);
    OffsetIndex index(&src);
    QCOMPARE(index.positionFromOffset(49000), qsizetype(98000));
    QVERIFY(index.markCount() > 0);
    src.text.insert(10, "abc");
    checkAll(index, src.text);
    // Told of an insertion that then did not happen: also no stale answer.
    index.beforeInsert(5, 4);
    checkAll(index, src.text);
    index.reset();
    src.text.remove(0, 2);
    checkAll(index, src.text);
}

// Edits announced outside the text are not this text's: the index counts anew.
void TestOffsetIndex::editsOutsideTheTextAreNoCrash()
{
    ByteSource src;
    src.text = QByteArray("\xD0\xB6\xD0\xB7");
    OffsetIndex index(&src);
    QCOMPARE(index.units(), qsizetype(2));
    index.beforeRemove(3, 10);
    index.beforeRemove(-1, 1);
    index.beforeInsert(-4, 1);
    index.beforeInsert(99, 1);
    index.beforeInsert(1, 0);
    index.beforeRemove(1, -5);
    checkAll(index, src.text);
}

// Counting never reads across the gap, which would make Scintilla move it.
void TestOffsetIndex::readsDoNotSpanTheGap()
{
    class GapSource : public ByteSource
    {
    public:
        mutable bool spanned = false;
        const unsigned char *bytes(qsizetype from, qsizetype length) const override
        {
            if (from < gap && from + length > gap)
                spanned = true;
            return ByteSource::bytes(from, length);
        }
    };
    GapSource src;
    src.text = QByteArray("\xD0\xB6 ").repeated(30000);
    src.gap = 40001;
    OffsetIndex index(&src);
    QCOMPARE(index.units(), qsizetype(60000));
    index.beforeRemove(39000, 3000);
    src.text.remove(39000, 3000);
    index.beforeInsert(39000, 5000);
    src.text.insert(39000, QByteArray(5000, 'y'));
    QCOMPARE(index.units(), Reference(src.text).units());
    QVERIFY(!src.spanned);
}

QTEST_APPLESS_MAIN(TestOffsetIndex)
#include "test_offsetindex.moc"
