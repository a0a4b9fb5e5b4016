/*
 * Checks the UTF-8 reader utf8text against fixed tables and against Qt's own decoder. Two helpers
 * turn the same bytes into a list of code points, one through QStringDecoder and one by calling
 * utf8text::step repeatedly, and both give nothing on an error, so a single comparison covers the
 * verdict and the values. Hand-picked rows pin the edges of the format, a sweep over lead and
 * second bytes looks for disagreements elsewhere, and further rows fix the index at which a fault
 * is reported.
 */
#include "common/utf8text.h"

#include <QStringDecoder>
#include <QTest>

#include <optional>

namespace {
/** Qt's strict verdict: the code points of utf8, or nothing when it finds an error. A BOM
 *  is kept, as utf8text keeps it (QString::fromUtf8 would drop one at the start). */
std::optional<QList<uint>> qtDecode(QByteArrayView utf8)
{
    // Stateless makes a sequence cut off at the end an error. Otherwise the decoder would hold the
    // bytes back for a next call and report nothing.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom
                                                       | QStringConverter::Flag::Stateless);
    // decode() returns a lazy object that does its work on conversion to QString. The type must
    // stay QString, not auto, or hasError() would be asked before anything was decoded.
    const QString text = decoder.decode(utf8);
    if (decoder.hasError())
        return std::nullopt;
    // Joins surrogate pairs, so a four-byte sequence gives one value, as it does from step().
    return text.toUcs4();
}

/** The same by utf8text::step, one sequence after another. */
std::optional<QList<uint>> stepDecode(QByteArrayView utf8)
{
    // step() takes unsigned bytes; as plain char, values from 0x80 up could be negative.
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    QList<uint> codes;
    for (qsizetype i = 0; i < utf8.size();) {
        const utf8text::Step s = utf8text::step(p + i, utf8.size() - i);
        // Has to come before the advance: an invalid step has length 0, and adding that would keep
        // the loop at the same place for ever.
        if (!s.valid())
            return std::nullopt;
        codes << uint(s.code);
        i += s.length;
    }
    return codes;
}

// Takes ints because values above 0x7F in a list of char would be narrowing errors where char is
// signed. Unlike a string literal, the list may also hold 0x00 anywhere.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out += char(b);
    return out;
}
} // namespace

class TestUtf8Text : public QObject
{
    Q_OBJECT

private slots:
    void step_data();
    void step();
    void sweepAgreesWithQt_data();
    void sweepAgreesWithQt();
    void firstInvalid_data();
    void firstInvalid();
    void decodeKeepsEveryCharacter();
};

// Each length is tested at its first and last code point. The payload bits are joined six at a
// time after the lead: E2 82 AC gives 2, 2 and 0x2C, so 0x2000 + 0x80 + 0x2C = 0x20AC.
void TestUtf8Text::step_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<int>("avail"); // bytes step() may read; -1: all of utf8
    QTest::addColumn<uint>("code");
    QTest::addColumn<int>("length"); // 0: not valid

    // Valid, at the edges of each length.
    QTest::newRow("ascii-nul") << bytes({0x00}) << -1 << 0x0u << 1;
    QTest::newRow("ascii-letter") << QByteArray("a") << -1 << 0x61u << 1;
    QTest::newRow("ascii-last") << bytes({0x7F}) << -1 << 0x7Fu << 1;
    // Only the first character is taken, although more bytes can be read.
    QTest::newRow("ascii-with-more-after") << QByteArray("ab") << -1 << 0x61u << 1;
    QTest::newRow("two-byte-first") << bytes({0xC2, 0x80}) << -1 << 0x80u << 2;
    QTest::newRow("two-byte-cyrillic") << bytes({0xD0, 0x96}) << -1 << 0x416u << 2;
    QTest::newRow("two-byte-last") << bytes({0xDF, 0xBF}) << -1 << 0x7FFu << 2;
    QTest::newRow("three-byte-first") << bytes({0xE0, 0xA0, 0x80}) << -1 << 0x800u << 3;
    QTest::newRow("three-byte-euro") << bytes({0xE2, 0x82, 0xAC}) << -1 << 0x20ACu << 3;
    QTest::newRow("just-below-surrogates") << bytes({0xED, 0x9F, 0xBF}) << -1 << 0xD7FFu << 3;
    QTest::newRow("just-above-surrogates") << bytes({0xEE, 0x80, 0x80}) << -1 << 0xE000u << 3;
    QTest::newRow("bom") << bytes({0xEF, 0xBB, 0xBF}) << -1 << 0xFEFFu << 3;
    QTest::newRow("three-byte-last") << bytes({0xEF, 0xBF, 0xBF}) << -1 << 0xFFFFu << 3;
    QTest::newRow("four-byte-first") << bytes({0xF0, 0x90, 0x80, 0x80}) << -1 << 0x10000u << 4;
    QTest::newRow("four-byte-emoji") << bytes({0xF0, 0x9F, 0x98, 0x80}) << -1 << 0x1F600u << 4;
    QTest::newRow("last-code-point") << bytes({0xF4, 0x8F, 0xBF, 0xBF}) << -1 << 0x10FFFFu << 4;

    // Overlong forms.
    QTest::newRow("overlong-c0") << bytes({0xC0, 0x80}) << -1 << 0u << 0;
    QTest::newRow("overlong-c1") << bytes({0xC1, 0xBF}) << -1 << 0u << 0;
    QTest::newRow("overlong-three-nul") << bytes({0xE0, 0x80, 0x80}) << -1 << 0u << 0;
    // These bits would give 0x7FF, which fits in two bytes. The valid three-byte forms start one
    // step later, at E0 A0 80.
    QTest::newRow("overlong-three-last") << bytes({0xE0, 0x9F, 0xBF}) << -1 << 0u << 0;
    QTest::newRow("overlong-four-nul") << bytes({0xF0, 0x80, 0x80, 0x80}) << -1 << 0u << 0;
    // These bits would give 0xFFFF, which fits in three bytes.
    QTest::newRow("overlong-four-last") << bytes({0xF0, 0x8F, 0xBF, 0xBF}) << -1 << 0u << 0;
    // Surrogates, alone or as an encoded pair.
    QTest::newRow("surrogate-first") << bytes({0xED, 0xA0, 0x80}) << -1 << 0u << 0;
    QTest::newRow("surrogate-high-last") << bytes({0xED, 0xAF, 0xBF}) << -1 << 0u << 0;
    QTest::newRow("surrogate-low-first") << bytes({0xED, 0xB0, 0x80}) << -1 << 0u << 0;
    QTest::newRow("surrogate-last") << bytes({0xED, 0xBF, 0xBF}) << -1 << 0u << 0;
    // The two halves are D83D and DE00, which form U+1F600 in UTF-16. In UTF-8 that character must
    // be the four bytes F0 9F 98 80.
    QTest::newRow("surrogate-pair-encoded")
        << bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}) << -1 << 0u << 0;
    // Past U+10FFFF, and leads no valid sequence has.
    QTest::newRow("past-unicode") << bytes({0xF4, 0x90, 0x80, 0x80}) << -1 << 0u << 0;
    QTest::newRow("past-unicode-f7") << bytes({0xF7, 0xBF, 0xBF, 0xBF}) << -1 << 0u << 0;
    QTest::newRow("lead-f5") << bytes({0xF5, 0x80, 0x80, 0x80}) << -1 << 0u << 0;
    QTest::newRow("five-byte-form") << bytes({0xF8, 0x88, 0x80, 0x80, 0x80}) << -1 << 0u << 0;
    QTest::newRow("six-byte-form") << bytes({0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}) << -1 << 0u << 0;
    QTest::newRow("byte-fe") << bytes({0xFE}) << -1 << 0u << 0;
    QTest::newRow("byte-ff") << bytes({0xFF}) << -1 << 0u << 0;
    // A continuation byte without its lead.
    QTest::newRow("stray-continuation-first") << bytes({0x80}) << -1 << 0u << 0;
    QTest::newRow("stray-continuation-last") << bytes({0xBF, 0x41}) << -1 << 0u << 0;
    // Cut short by the end of the bytes, or by avail with more bytes behind it.
    QTest::newRow("truncated-two") << bytes({0xC2}) << -1 << 0u << 0;
    QTest::newRow("truncated-three") << bytes({0xE2, 0x82}) << -1 << 0u << 0;
    QTest::newRow("truncated-four") << bytes({0xF0, 0x9F, 0x98}) << -1 << 0u << 0;
    // The missing byte is there in memory but beyond avail, so a reader that ignored the limit
    // would wrongly accept the sequence.
    QTest::newRow("cut-by-avail-two") << bytes({0xD0, 0x96}) << 1 << 0u << 0;
    QTest::newRow("cut-by-avail-three") << bytes({0xE2, 0x82, 0xAC}) << 2 << 0u << 0;
    QTest::newRow("cut-by-avail-four") << bytes({0xF0, 0x9F, 0x98, 0x80}) << 3 << 0u << 0;
    // A lead followed by something other than a continuation byte.
    QTest::newRow("lead-then-ascii") << bytes({0xC2, 0x41}) << -1 << 0u << 0;
    QTest::newRow("three-lead-then-ascii") << bytes({0xE2, 0x82, 0x41}) << -1 << 0u << 0;
    QTest::newRow("four-lead-ascii-inside") << bytes({0xF0, 0x9F, 0x41, 0x80}) << -1 << 0u << 0;
    QTest::newRow("lead-then-lead") << bytes({0xC2, 0xC2, 0x80}) << -1 << 0u << 0;
}

void TestUtf8Text::step()
{
    QFETCH(QByteArray, utf8);
    QFETCH(int, avail);
    QFETCH(uint, code);
    QFETCH(int, length);
    // Where avail is given it replaces the real size, and the same cut is applied to the view that
    // Qt gets below.
    const qsizetype readable = avail < 0 ? utf8.size() : avail;
    const utf8text::Step s =
        utf8text::step(reinterpret_cast<const unsigned char *>(utf8.constData()), readable);
    QCOMPARE(s.length, length);
    QCOMPARE(s.valid(), length != 0);
    if (length)
        QCOMPARE(uint(s.code), code);

    // Qt reads the same bytes the same way: an error exactly where step finds one.
    const QByteArrayView seen(utf8.constData(), readable);
    const std::optional<QList<uint>> qt = qtDecode(seen);
    QCOMPARE(qt.has_value(), utf8text::isValid(seen));
    // Two empty optionals compare equal, so this covers the invalid rows as well.
    QCOMPARE(stepDecode(seen), qt);
    if (length)
        QCOMPARE(qt->first(), code);
    else
        QCOMPARE(utf8text::firstInvalid(seen), qsizetype(0));
}

void TestUtf8Text::sweepAgreesWithQt_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("one-byte") << 1;
    QTest::newRow("two-bytes") << 2;
    QTest::newRow("three-bytes") << 3;
    QTest::newRow("four-bytes") << 4;
}

void TestUtf8Text::sweepAgreesWithQt()
{
    // Every lead with every second byte; the later bytes from the edges of the continuation
    // range and just outside it (every value where the second byte decides a boundary).
    QFETCH(int, length);
    // Twelve third bytes make 256 * 256 * 12 = 786432 inputs, and the four-byte row has 256 * 256
    // * 16 = 1048576. Trying every four-byte value would take over four billion.
    const QList<int> edges{0x00, 0x41, 0x7F, 0x80, 0x81, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    qsizetype checked = 0;
    // QCOMPARE returns only from the lambda when it fails, so the loops have to ask
    // currentTestFailed() to stop. Without that, one disagreement could repeat for thousands of
    // inputs.
    const auto check = [&checked](const QByteArray &b) {
        const std::optional<QList<uint>> qt = qtDecode(b);
        const std::optional<QList<uint>> ours = stepDecode(b);
        QCOMPARE(utf8text::isValid(b), qt.has_value());
        QCOMPARE(ours, qt);
        ++checked;
    };
    for (int lead = 0; lead < 256; ++lead) {
        const auto c = static_cast<unsigned char>(lead);
        if (length == 1) {
            check(bytes({lead}));
            QCOMPARE(utf8text::isContinuation(c), lead >= 0x80 && lead <= 0xBF);
            if (QTest::currentTestFailed())
                return;
            continue;
        }
        for (int second = 0; second < 256; ++second) {
            if (length == 2) {
                check(bytes({lead, second}));
            } else if (length == 3) {
                // The surrogate and overlong boundaries hang on the second byte alone.
                for (int third : edges)
                    check(bytes({lead, second, third}));
            } else {
                for (int third : {0x7F, 0x80, 0xBF, 0xC0})
                    for (int fourth : {0x7F, 0x80, 0xBF, 0xC0})
                        check(bytes({lead, second, third, fourth}));
            }
            if (QTest::currentTestFailed()) {
                // The row name tells only the length, so the bytes that failed are printed here.
                qWarning("lead %02X second %02X", lead, second);
                return;
            }
        }
    }
    // Guards against a sweep that passes because its loops ran no check.
    QVERIFY(checked > 0);
}

void TestUtf8Text::firstInvalid_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<int>("at");
    // Holds characters of one, two, three and four bytes, so indexes in bytes differ from indexes
    // in characters.
    const QByteArray text = QStringLiteral("<p>Съешь же ещё этих булок 😀 €</p>\r\n").toUtf8();
    QTest::newRow("empty") << QByteArray() << -1;
    QTest::newRow("valid-mixed") << text << -1;
    QTest::newRow("long-ascii-run") << QByteArray(100, 'x') << -1;
    // The fault lies just past the first eight bytes, and the next row has one among ASCII bytes.
    // A scan that skips several bytes at a time must still give the exact index in both.
    QTest::newRow("after-an-ascii-run") << QByteArray(9, 'x') + bytes({0x80}) << 9;
    QTest::newRow("inside-an-eight-byte-word")
        << QByteArray("abc") + bytes({0xFF}) + "defghijk" << 3;
    QTest::newRow("after-multibyte-text") << text + bytes({0xC0, 0x80}) + text << int(text.size());
    // The index is that of the unfinished sequence's lead, not the end of the bytes.
    QTest::newRow("truncated-at-the-end") << text + bytes({0xE2, 0x82}) << int(text.size());
    QTest::newRow("surrogate-inside") << QByteArray("ab") + bytes({0xED, 0xA0, 0x80}) + "cd" << 2;
    // D0 96 is a whole character, C2 at index 2 lacks its continuation, and FF at 6 must not be
    // reported in its place.
    QTest::newRow("second-of-two-faults")
        << bytes({0xD0, 0x96, 0xC2}) + QByteArray("xyz") + bytes({0xFF}) << 2;
}

void TestUtf8Text::firstInvalid()
{
    QFETCH(QByteArray, utf8);
    QFETCH(int, at);
    QCOMPARE(utf8text::firstInvalid(utf8), qsizetype(at));
    QCOMPARE(utf8text::isValid(utf8), at < 0);
    QCOMPARE(qtDecode(utf8).has_value(), at < 0);
    // Everything before the fault is valid on its own.
    if (at >= 0)
        QVERIFY(utf8text::isValid(QByteArrayView(utf8).first(at)));
}

// The second U+FEFF stands inside the text, and the last character needs a surrogate pair in the
// QString. The round trip must keep both.
void TestUtf8Text::decodeKeepsEveryCharacter()
{
    // A BOM at the start is a character of the text like any other.
    const QString text = QStringLiteral("\uFEFFa\uFEFF\u0416\U0001F600");
    QCOMPARE(utf8text::decode(text.toUtf8()), text);
    QCOMPARE(utf8text::decode(QByteArray()), QString());
}

QTEST_APPLESS_MAIN(TestUtf8Text)
#include "test_utf8text.moc"
