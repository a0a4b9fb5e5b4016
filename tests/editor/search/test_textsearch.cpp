// Replace All's matching and replacing, and the locale case folding under it.
#include "common/piecesink.h"
#include "common/utf8text.h"
#include "search/textsearch.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// The obvious quadratic Replace All: try every position, compare case-insensitively.
QString naiveReplaceAll(const QString &text, const QString &what, const QString &with)
{
    // An empty search text would match at each position and advance by zero, so the loop below
    // would not end.
    if (what.isEmpty())
        return text;
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        // The size test comes first, so that a slice cut short by the end of the text is not
        // compared.
        if (i + what.size() <= text.size()
            && QStringView(text).mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0) {
            // The scan goes on behind the hit, so hits cannot overlap: in "aaaa", "aa" is found at
            // 0 and 2, not at 1.
            out += with;
            i += what.size();
        } else {
            out += text.at(i);
            ++i;
        }
    }
    return out;
}

// Replace All in pieces, joined again; *pieces counts what the receiver heard.
QByteArray replacedInPieces(const QByteArray &utf8, const QString &what, const QString &with,
                            qsizetype *hits, int *pieces)
{
    QByteArray joined;
    *pieces = 0;
    // The view does not own its bytes, so each piece is appended to the joined array while the
    // call is running. The lambda refers to locals of this function, which is fine because the
    // sink does not outlive it.
    PieceSink sink([&](QByteArrayView piece) {
        joined += piece;
        ++*pieces;
    });
    *hits = textsearch::ReplaceAllUtf8Into(utf8, what, with, QLocale(QLocale::English), sink);
    return joined;
}

} // namespace

// The tests build on one another. Hand-written rows and the naive scan pin down ReplaceAllText; it
// then serves as the reference for the UTF-8 functions, whose output and hit count must equal
// decoding, replacing and encoding again. If ReplaceAllText changes its behaviour, the UTF-8 tests
// follow it, and the literal rows are what notices.
class TestTextSearch : public QObject
{
    Q_OBJECT

private slots:
    void replaceAll_data();
    void replaceAll();
    void replaceAllFollowsTheLocale_data();
    void replaceAllFollowsTheLocale();
    void replaceAllAgreesWithNaiveScan();
    void replaceAllUtf8MatchesTheTextRoute_data();
    void replaceAllUtf8MatchesTheTextRoute();
    void replaceAllUtf8OverLargeTexts();
    void asciiRouteTakesOnlyWhatItCanMatch_data();
    void asciiRouteTakesOnlyWhatItCanMatch();
    void asciiRouteChecksUtf8LikeTheReader();
    void twoByteRouteTakesOnlyWhatItCanMatch_data();
    void twoByteRouteTakesOnlyWhatItCanMatch();
    void replaceAllUtf8AcrossMegabyteCuts();
    void occursInUtf8_data();
    void occursInUtf8();
    void progressReportsAndStops_data();
    void progressReportsAndStops();
    void foldKeepsLength_data();
    void foldKeepsLength();
};

void TestTextSearch::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("hits");

    // Both a and A are hits, and the replacement goes in unchanged, without taking over the
    // capital.
    QTest::newRow("case-ignored-replacement-as-typed") << "a-b-A"
                                                       << "a"
                                                       << "x"
                                                       << "x-b-x" << 2;
    QTest::newRow("non-overlapping") << "aaaa"
                                     << "aa"
                                     << "a"
                                     << "aa" << 2;
    // Hits start at 0 and 2; the fifth letter at 4 is too short for another and is copied.
    QTest::newRow("odd-run-keeps-rest") << "aaaaa"
                                        << "aa"
                                        << "b"
                                        << "bba" << 2;
    // The letters a written by the replacement are not searched, or the output would grow without
    // end.
    QTest::newRow("output-not-rescanned") << "aXa"
                                          << "a"
                                          << "aa"
                                          << "aaXaa" << 2;
    // The hit at 0 becomes a, and with the b left over the output reads "ab" again. That new
    // occurrence stays, and the count is 1.
    QTest::newRow("replacement-creates-new-match") << "abb"
                                                   << "ab"
                                                   << "a"
                                                   << "ab" << 1;
    QTest::newRow("mixed-case-search-text") << "Hello HELLO hello"
                                            << "hElLo"
                                            << "Bye"
                                            << "Bye Bye Bye" << 3;
    QTest::newRow("empty-replacement-removes") << "abab"
                                               << "ab"
                                               << ""
                                               << "" << 2;
    QTest::newRow("empty-search-text") << "abc"
                                       << ""
                                       << "x"
                                       << "abc" << 0;
    QTest::newRow("no-occurrence") << "abc"
                                   << "d"
                                   << "x"
                                   << "abc" << 0;
    QTest::newRow("search-longer-than-text") << "ab"
                                             << "abc"
                                             << "x"
                                             << "ab" << 0;
    QTest::newRow("empty-text") << ""
                                << "a"
                                << "x"
                                << "" << 0;
    QTest::newRow("whole-text") << "ABC"
                                << "abc"
                                << "x"
                                << "x" << 1;
    // Line ends are matched like other characters, and a replacement that contains the search text
    // again is not searched.
    QTest::newRow("crlf-in-search-text") << "a\r\nb\r\nc"
                                         << "\r\n"
                                         << "<br>\r\n"
                                         << "a<br>\r\nb<br>\r\nc" << 2;
    QTest::newRow("cyrillic-case-ignored")
        << QStringLiteral("Привет ПРИВЕТ привет") << QStringLiteral("пРиВеТ") << "X"
        << "X X X" << 3;
    QTest::newRow("cyrillic-yo") << QStringLiteral("Ёж ёж") << QStringLiteral("ёж")
                                 << QStringLiteral("уж") << QStringLiteral("уж уж") << 2;
    // Capital sigma, small sigma and final sigma count as the same letter, so the final form at
    // the end of the second word matches too.
    QTest::newRow("greek-final-sigma")
        << QStringLiteral("ΟΔΟΣ οδος") << QStringLiteral("οδοσ") << "x"
        << "x x" << 2;
    // The two letters differ in the low half of their surrogate pairs, so folding has to work on
    // whole pairs, not on single units.
    QTest::newRow("supplementary-plane-case")
        << QStringLiteral("\U00010400a\U00010428") << QStringLiteral("\U00010428") << "x"
        << "xax" << 2;
    // 1000 hits turn 1000 characters into 3000, which makes the output outgrow the input many
    // times over during one run.
    QTest::newRow("long-replacement-many-hits")
        << QString(1000, QLatin1Char('a')) << "A"
        << "bcd" << QStringLiteral("bcd").repeated(1000) << 1000;
}

void TestTextSearch::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, with);
    QFETCH(QString, expected);
    QFETCH(int, hits);
    // Starting at -1 tells a count that was set to zero from one that was not written, which
    // matters in the rows without a hit.
    qsizetype count = -1;
    QCOMPARE(textsearch::ReplaceAllText(text, what, with, QLocale(QLocale::English), &count),
             expected);
    QCOMPARE(count, qsizetype(hits));
}

void TestTextSearch::replaceAllFollowsTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");

    // Turkish pairs I with dotless ı and İ with i; elsewhere I goes with i.
    QTest::newRow("english-I-is-i")
        << "en_US" << QStringLiteral("I ı i") << "i" << QStringLiteral("x ı x");
    QTest::newRow("turkish-I-is-dotless")
        << "tr_TR" << QStringLiteral("I ı i") << QStringLiteral("ı") << QStringLiteral("x x i");
    QTest::newRow("turkish-dotted-capital")
        << "tr_TR" << QStringLiteral("İ i I") << "i" << QStringLiteral("x x I");
    // Full lower-casing turns the dotted capital into i plus a combining dot, two units. Folding
    // here yields one unit, so the capital followed by a matches "ia".
    QTest::newRow("english-dotted-capital-keeps-length")
        << "en_US" << QStringLiteral("İa ia") << "ia" << QStringLiteral("x x");
}

void TestTextSearch::replaceAllFollowsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    QCOMPARE(textsearch::ReplaceAllText(text, what, QStringLiteral("x"), QLocale(locale)),
             expected);
}

void TestTextSearch::replaceAllAgreesWithNaiveScan()
{
    // Small alphabets make overlapping and adjacent hits common.
    const QString alphabet = QStringLiteral("aAbBжЖ\r\n");
    // A fixed seed gives the same 500 texts on each run, so a failure can be repeated.
    QRandomGenerator gen(20240611);
    for (int round = 0; round < 500; ++round) {
        QString text, what;
        // The upper bounds are exclusive: texts have 0 to 59 draws and search texts 1 to 3. The
        // text may be empty, the search text may not.
        const int n = gen.bounded(0, 60), m = gen.bounded(1, 4);
        for (int i = 0; i < n; ++i)
            text += alphabet.at(gen.bounded(int(alphabet.size())));
        for (int i = 0; i < m; ++i)
            what += alphabet.at(gen.bounded(int(alphabet.size())));
        // Two rounds out of three put the search text inside the replacement, so scanning the
        // output again would show up as a difference. The third removes the hits.
        const QString with = round % 3 ? QStringLiteral("<") + what + QStringLiteral(">")
                                       : QString();
        // The naive scan uses Qt's case folding, which knows no locale. It is comparable because
        // the letters of this alphabet fold the same way in English.
        QCOMPARE(textsearch::ReplaceAllText(text, what, with, QLocale(QLocale::English)),
                 naiveReplaceAll(text, what, with));
    }
}

void TestTextSearch::replaceAllUtf8MatchesTheTextRoute_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("with");
    const QString smile = QStringLiteral("\U0001F600");
    const QString deseret = QStringLiteral("\U00010400\U00010428"); // a capital and its small
    // This helper encodes a QString, so it suits text that can be written as UTF-8. Rows with
    // broken bytes call newRow directly with a byte array.
    auto row = [](const char *name, const QString &text, const QString &what, const QString &with) {
        QTest::newRow(name) << text.toUtf8() << what << with;
    };
    row("ascii", "a-b-A", "a", "x");
    row("non-overlapping", "aaaa", "aa", "a");
    row("cyrillic", QStringLiteral("Привет ПРИВЕТ привет"), QStringLiteral("пРиВеТ"), "X");
    row("longer-replacement", QStringLiteral("жжж"), QStringLiteral("Ж"),
        QStringLiteral("\u20AC\u20AC"));
    row("to-empty", "abab", "ab", "");
    row("no-hit", QStringLiteral("жук"), "x", "y");
    row("empty-text", "", "a", "x");
    row("empty-search", "abc", "", "x");
    // The Kelvin sign takes three bytes and folds to k, which takes one. A hit can therefore be
    // longer in the text than the search text is, and its length cannot be taken from the latter.
    row("kelvin-sign-shrinks", QStringLiteral("\u212A k K"), "k", "x");
    row("dotted-capital-i", QStringLiteral("\u0130a ia"), "ia", "x");
    // The text holds four hits of four bytes each around the emoji, which is equally long in UTF-8
    // but has no case.
    row("supplementary-case", deseret + smile + deseret, QStringLiteral("\U00010428"), "x");
    row("emoji-in-search", QStringLiteral("a") + smile + QStringLiteral("b") + smile, smile + "b",
        "_");
    row("emoji-in-replacement", "a.b.c", ".", smile);
    // QStringLiteral takes its length from the literal, so the embedded NUL does not end the
    // string. The search must not stop there either, and must find both a NUL b and its capital
    // form.
    row("nul-and-line-ends", QStringLiteral("a\0b\r\nA\0B\r"), QStringLiteral("a\0b"), "\r\n");
    row("crlf-search", "a\r\nb\r\nc", "\r\n", "<br>\r\n");
    row("bom-inside", QStringLiteral("x\uFEFFa\uFEFFa"), "a", "b");
    // Whatever decoding does with a mark at the very start, the byte functions have to give the
    // same bytes as the text route.
    row("leading-bom", QStringLiteral("\uFEFFabc abc"), "b", "x");
    row("leading-bom-replaced", QStringLiteral("\uFEFFabc"), QStringLiteral("\uFEFFa"), "x");
    // The QString route: half pairs.
    row("lone-high-surrogate-search", QStringLiteral("ab"), QString(QChar(0xD83D)), "x");
    // Half a surrogate pair has no valid UTF-8 form, so the output must hold whatever toUtf8 puts
    // in its place.
    row("lone-low-surrogate-replacement", "abc", "b", QString(QChar(0xDE00)));
    // The literals are split because a hex escape takes in all hex digits that follow: \x80b would
    // be read as one escape. The bytes hold an overlong form, two values that do not occur in
    // UTF-8, and an encoded surrogate.
    QTest::newRow("invalid-utf8") << QByteArray("a\xC0\x80"
                                                "b\xFF\xFE"
                                                "ab\xED\xA0\x80")
                                  << "b"
                                  << "x";
    QTest::newRow("truncated-utf8") << QByteArray("abc\xD0") << "b"
                                    << "x";
    // The byte route for search texts that fold to ASCII: sixteen bytes are looked at
    // at once, so the edges sit before, on and after such blocks.
    const QString ru = QStringLiteral("\u0441\u0441\u044B\u043B\u043A\u0430 ");
    // The Cyrillic word and its blank take 13 bytes, so the first HREF covers offsets 13 to 16 and
    // crosses the edge between two sixteen-byte blocks. Since 13 is odd, repeated words also meet
    // the edges at different places.
    row("hits-between-letters", ru + "HREF" + ru + "href" + ru + "hReF", "href", "link");
    // No hit is allowed here: the two halves must not be joined across the Cyrillic letter, and
    // the three letters at the end are one short.
    row("search-text-cut-by-a-letter", ru + QStringLiteral("hr\u0436ef hre"), "href", "x");
    row("hit-at-the-very-start", "href" + ru.repeated(5), "HREF", "x");
    row("hit-at-the-very-end", ru.repeated(5) + "hreF", "href", "x");
    // 41 letters give 13 hits of three and a rest of two, with the last stretch of nine bytes
    // falling short of a full block.
    row("overlapping-hits-long", QString(41, QLatin1Char('a')), "aaa", "b");
    // All bytes are removed, so there are 37 hits but an empty result: emptiness alone does not
    // mean that nothing was found.
    row("every-byte-a-hit", QString(37, QLatin1Char('A')), "a", "");
    row("empty-replacement-long", ru.repeated(3) + QStringLiteral("ab").repeated(30), "B", "");
    // Each b of one byte becomes seven, three for the euro sign and four for the emoji, so the
    // output has to grow while it is written.
    row("longer-replacement-long", QStringLiteral("ab").repeated(30) + ru, "b",
        QStringLiteral("\u20AC\U0001F600"));
    row("nul-in-search-text", QStringLiteral("a\0b").repeated(12), QStringLiteral("\0B"), "-");
    // The long s is past ASCII but folds to s, so an ASCII search text can match a two-byte
    // character.
    row("long-s-is-an-s", ru + QStringLiteral("\u017Fs S") + ru, "s", "x");
    // Three words take 39 bytes, which places the sign behind the second full block, in the
    // remaining bytes.
    row("kelvin-sign-after-a-block", ru.repeated(3) + QStringLiteral("\u212A"), "k", "x");
    row("kelvin-sign-elsewhere-keeps-route", ru + QStringLiteral("\u212A a A"), "a", "x");
    row("three-and-four-byte-in-blocks", (QStringLiteral("\u20ACab\U0001F600") + ru).repeated(4),
        "AB", "x");
    row("mixed-search-text", ru + QStringLiteral("a\u0436 A\u0416"), QStringLiteral("A\u0416"),
        "x");
    const QByteArray ruUtf8 = ru.repeated(3).toUtf8();
    // The two-byte route: search texts folding below U+0800.
    row("cyrillic-case-in-blocks",
        (ru + QStringLiteral("\u0422\u0435\u041A\u0441\u0442 ")).repeated(5),
        QStringLiteral("\u0442\u0415\u043A\u0421\u0442"), "x");
    row("cyrillic-hit-at-the-very-end", ru.repeated(4) + QStringLiteral("\u0416\u0443\u043A"),
        QStringLiteral("\u0436\u0443\u043A"), QStringLiteral("\u0436"));
    // 42 letters in alternating case make 14 hits of three, and nothing is left over.
    row("cyrillic-overlapping", QStringLiteral("\u0436\u0416").repeated(21),
        QStringLiteral("\u0436\u0436\u0436"), "");
    row("latin-and-cyrillic-mixed", ru + QStringLiteral("a\u0436 A\u0416 a\u0436") + ru,
        QStringLiteral("a\u0416"), QStringLiteral("\U0001F600"));
    // The rounded letter takes three bytes and folds to a letter of two, so even a search text
    // below U+0800 can match a longer character.
    row("rounded-ve-is-a-ve", ru + QStringLiteral("\u1C80\u0430 \u0432\u0430"),
        QStringLiteral("\u0432\u0430"), "x");
    row("long-s-in-a-two-byte-search", ru + QStringLiteral("\u017F\u0436 s\u0436 S\u0416"),
        QStringLiteral("s\u0436"), "x");
    row("dotted-capital-i-with-cyrillic", ru + QStringLiteral("\u0130\u0436 i\u0436"),
        QStringLiteral("I\u0436"), "x");
    // Each group holds five sigmas in three shapes that all fold to the same letter, which gives
    // 15 hits.
    row("greek-sigmas", QStringLiteral("\u03A3\u03C3\u03C2 \u03C3\u03A3").repeated(3),
        QStringLiteral("\u03C3"), "s");
    row("euro-in-text-not-in-search", (QStringLiteral("\u20AC\u0436") + ru).repeated(3),
        QStringLiteral("\u0436"), "x");
    // 39 valid bytes put the stray byte at offset 41, inside the third block, with valid text on
    // both sides.
    QTest::newRow("stray-continuation-in-a-block") << ruUtf8 + QByteArray("ab\x80") + ruUtf8 << "a"
                                                   << "x";
    // The lead byte sits at offset 15, the last of the first block, and what should continue it
    // would be in the next. The fault shows only if the check carries over from block to block.
    QTest::newRow("lead-then-ascii-across-blocks")
        << QByteArray(15, 'a') + QByteArray("\xD0") + QByteArray(20, 'a') << "a"
        << "x";
    // Nothing follows the lead byte at offset 54, so the sequence is cut off by the end of the
    // text.
    QTest::newRow("lead-at-the-very-end-of-blocks") << ruUtf8 + QByteArray(15, 'a') + "\xD0"
                                                    << "a"
                                                    << "x";
    // The first lead byte is broken by the second, which itself starts a valid letter. That letter
    // must survive.
    QTest::newRow("two-leads-in-a-row") << ruUtf8 + QByteArray("\xD0\xD0\xB0") + ruUtf8 << "a"
                                        << "x";
    // These two bytes would encode U+007F, which fits in one byte, so UTF-8 does not allow the
    // form.
    QTest::newRow("overlong-in-a-block") << ruUtf8 + QByteArray("\xC1\xBF") + ruUtf8 << "a"
                                         << "x";
    QTest::newRow("encoded-surrogate-in-a-block")
        << ruUtf8 + QByteArray("\xED\xA0\x80") + ruUtf8 << "a"
        << "x";
    QTest::newRow("stray-continuation") << QByteArray("\x80\x80\x80\x80\x80"
                                                      "ab")
                                        << "a"
                                        << "x";
}

// Over UTF-8 the result is, byte for byte, that of the QString route.
void TestTextSearch::replaceAllUtf8MatchesTheTextRoute()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QString, what);
    QFETCH(QString, with);
    const QLocale english(QLocale::English);
    qsizetype textHits = -1;
    // The reference is the long way round: decode, replace in the QString, encode. For broken
    // input this also settles what stands in for the bytes that cannot be decoded.
    const QByteArray expected =
        textsearch::ReplaceAllText(utf8text::decode(utf8), what, with, english, &textHits).toUtf8();
    qsizetype hits = -1;
    QCOMPARE(textsearch::ReplaceAllUtf8(utf8, what, with, english, &hits), expected);
    QCOMPARE(hits, textHits);
    // In pieces: the same bytes, or nothing at all when there is no occurrence.
    int pieces = -1;
    const QByteArray joined = replacedInPieces(utf8, what, with, &hits, &pieces);
    QCOMPARE(hits, textHits);
    // Without a hit the receiver gets nothing rather than a copy of the input, so a caller has to
    // keep the original when the count is zero.
    QCOMPARE(joined, hits > 0 ? expected : QByteArray());
    // Pieces arrive only if there is something to write. Removing "ab" from "abab" gives two hits
    // and an empty result, hence no piece.
    QCOMPARE(pieces > 0, hits > 0 && !expected.isEmpty());
}

// Texts many pieces long, with occurrences across the cuts between pieces: random mixes of
// ASCII, Cyrillic, three-byte and four-byte characters.
void TestTextSearch::replaceAllUtf8OverLargeTexts()
{
    const QString kinds[] = {QStringLiteral("a"),      QStringLiteral("A"),
                             QStringLiteral("\u0436"), QStringLiteral("\u0416"),
                             QStringLiteral("\u20AC"), QStringLiteral("\U0001F600"),
                             QStringLiteral("\r\n"),   QString(QChar(0)),
                             QStringLiteral("\u212A"), QStringLiteral("b")};
    const QString whats[] = {QStringLiteral("a"), QStringLiteral("a\u0436"),
                             QStringLiteral("\u0436\U0001F600A"), QStringLiteral("ab"),
                             QStringLiteral("\u20ACk")};
    QRandomGenerator rng(2024);
    for (int round = 0; round < 6; ++round) {
        QString text;
        // The size counts UTF-16 units, so the encoded text is larger still, as many of the
        // characters take two to four bytes.
        while (text.size() < 300000)
            text += kinds[rng.bounded(10)];
        // Six rounds over five search texts: round 5 takes the first again, but being odd it
        // inserts five bytes per hit where round 0 removed them.
        const QString what = whats[round % 5];
        const QString with = round % 2 ? QStringLiteral("\U0001F601!") : QString();
        const QByteArray utf8 = text.toUtf8();
        qsizetype textHits = -1;
        const QByteArray expected = textsearch::ReplaceAllText(text, what, with,
                                                               QLocale(QLocale::English), &textHits)
                                        .toUtf8();
        qsizetype hits = -1;
        QCOMPARE(textsearch::ReplaceAllUtf8(utf8, what, with, QLocale(QLocale::English), &hits),
                 expected);
        QCOMPARE(hits, textHits);
        // Guards the comparison itself: two routes that both found nothing would agree as well.
        QVERIFY(hits > 0);
        int pieces = 0;
        // The joined pieces can be compared with the result directly, because the check before it
        // ruled out a run without hits.
        QCOMPARE(replacedInPieces(utf8, what, with, &hits, &pieces), expected);
        QCOMPARE(hits, textHits);
    }
}

// The byte route is taken exactly when the search text folds to ASCII, the input is valid
// UTF-8 and no character of it past ASCII folds into the search text.
void TestTextSearch::asciiRouteTakesOnlyWhatItCanMatch_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("taken");
    const QByteArray ru = QStringLiteral("\u0441\u0441\u044B\u043B\u043A\u0430 ").toUtf8();
    QTest::newRow("ascii") << ru + "href"
                           << "HREF"
                           << "en_US" << true;
    // A search text that folds past ASCII is refused before the input matters.
    QTest::newRow("cyrillic-search-text") << ru << QStringLiteral("\u0441") << "en_US" << false;
    // The sign would be a hit for k that a plain byte comparison cannot see, so the route has to
    // decline.
    QTest::newRow("kelvin-sign-folds-to-k") << ru + QStringLiteral("\u212A").toUtf8() << "k"
                                            << "en_US" << false;
    // The same character is harmless when the search text has no k.
    QTest::newRow("kelvin-sign-not-in-search-text") << ru + QStringLiteral("\u212A").toUtf8() << "a"
                                                    << "en_US" << true;
    QTest::newRow("dotted-capital-to-i") << ru + QStringLiteral("\u0130").toUtf8() << "i"
                                         << "en_US" << false;
    QTest::newRow("turkish-capital-i-folds-past-ascii") << ru << "I"
                                                        << "tr_TR" << false;
    // The small i stays itself in Turkish, so the refusal depends on the folded search text and
    // not on the locale alone.
    QTest::newRow("turkish-small-i") << ru + "i"
                                     << "i"
                                     << "tr_TR" << true;
    QTest::newRow("invalid-utf8") << ru + "\xFF"
                                  << "a"
                                  << "en_US" << false;
}

void TestTextSearch::asciiRouteTakesOnlyWhatItCanMatch()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QString, what);
    QFETCH(QString, locale);
    QFETCH(bool, taken);
    // An empty optional means that the route declined. It is different from a result without hits,
    // which is a value.
    const std::optional<QByteArray> fast = textsearch::ReplaceAllAsciiFolded(utf8, what,
                                                                             QStringLiteral("x"),
                                                                             QLocale(locale));
    QCOMPARE(fast.has_value(), taken);
    // The value may be read only if the route was taken; it must then equal the result of the text
    // route, whose agreement is worth nothing if the wrong inputs were accepted.
    if (fast)
        QCOMPARE(*fast, textsearch::ReplaceAllText(utf8text::decode(utf8), what,
                                                   QStringLiteral("x"), QLocale(locale))
                            .toUtf8());
}

void TestTextSearch::twoByteRouteTakesOnlyWhatItCanMatch_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("taken");
    const QByteArray ru = QStringLiteral("\u0441\u0441\u044B\u043B\u043A\u0430 ").toUtf8();
    QTest::newRow("cyrillic") << ru << QStringLiteral("\u0421\u0441") << "en_US" << true;
    // U+1C80 takes three bytes but folds to the searched letter of two bytes, so here the route
    // declines, as the ASCII route does for the Kelvin sign.
    QTest::newRow("rounded-ve-folds-to-ve")
        << ru + QStringLiteral("\u1C80").toUtf8() << QStringLiteral("\u0432") << "en_US" << false;
    QTest::newRow("rounded-ve-not-in-search-text")
        << ru + QStringLiteral("\u1C80").toUtf8() << QStringLiteral("\u0441") << "en_US" << true;
    // The euro sign lies above U+07FF and takes three bytes, so it is outside this route's range.
    QTest::newRow("search-text-past-two-bytes")
        << ru << QStringLiteral("\u20AC") << "en_US" << false;
    QTest::newRow("turkish-capital-i") << ru + "I"
                                       << "I"
                                       << "tr_TR" << true;
    QTest::newRow("invalid-utf8") << ru + "\xD0" << QStringLiteral("\u0441") << "en_US" << false;
}

void TestTextSearch::twoByteRouteTakesOnlyWhatItCanMatch()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QString, what);
    QFETCH(QString, locale);
    QFETCH(bool, taken);
    qsizetype hits = -1;
    const std::optional<QByteArray> fast = textsearch::ReplaceAllTwoByteFolded(utf8, what,
                                                                               QStringLiteral("x"),
                                                                               QLocale(locale),
                                                                               &hits);
    QCOMPARE(fast.has_value(), taken);
    if (fast) {
        // The reference is computed just for accepted input, as a declined run has no count to
        // compare.
        qsizetype textHits = -1;
        QCOMPARE(*fast, textsearch::ReplaceAllText(utf8text::decode(utf8), what,
                                                   QStringLiteral("x"), QLocale(locale), &textHits)
                            .toUtf8());
        QCOMPARE(hits, textHits);
    }
}

// The byte route's check of the input agrees with the strict reader on random bytes
// that are mostly valid: Cyrillic, ASCII runs and a broken sequence now and then.
void TestTextSearch::asciiRouteChecksUtf8LikeTheReader()
{
    // The order matters: the first six pieces are valid and the last five are broken, and the
    // random index below relies on that split.
    const QByteArray pieces[] = {"a",
                                 "abcdefghijklmnopq",
                                 "\xD0\xB6",
                                 "\xD1\x8F",
                                 "\xE2\x82\xAC",
                                 "\xF0\x9F\x98\x80",
                                 "\x80",
                                 "\xD0",
                                 "\xC1\xBF",
                                 "\xED\xA0\x80",
                                 "\xF4\x90\x80\x80"};
    QRandomGenerator rng(77);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        const int n = rng.bounded(1, 40);
        for (int i = 0; i < n; ++i) {
            // Broken pieces are rare, so that long valid stretches come up.
            const int k = rng.bounded(100) < 92 ? rng.bounded(6) : rng.bounded(11);
            bytes += pieces[k];
        }
        // Validity is asked of the finished bytes, not derived from the pieces drawn, since broken
        // pieces can complete each other: \xD0 followed by \x80 is a valid letter.
        const bool valid = utf8text::isValid(bytes);
        // The search text is ASCII, and no character past ASCII that the pieces can form folds to
        // q. Invalid input is thus the one reason left to decline.
        const std::optional<QByteArray> fast = textsearch::ReplaceAllAsciiFolded(
            bytes, QStringLiteral("q"), QStringLiteral("Q"), QLocale(QLocale::English));
        // The bytes are printed in hex so that a failing random input can be read from the log.
        QVERIFY2(fast.has_value() == valid, bytes.toHex().constData());
    }
}

// Hits on both sides of, and across, the megabyte cuts between progress reports.
void TestTextSearch::replaceAllUtf8AcrossMegabyteCuts()
{
    const qsizetype mb = qsizetype(1) << 20;
    // A hit covers four bytes. At mb - 5 it ends one byte short of the cut, at mb - 4 right at it;
    // mb - 3 and mb - 1 lie across it, mb starts on it, and 2 * mb - 2 lies across the second cut.
    for (qsizetype at : {mb - 5, mb - 4, mb - 3, mb - 1, mb, 2 * mb - 2}) {
        // The seven extra bytes leave room for the last hit, which starts at 2 * mb + 3, behind
        // the end of the latest middle one at 2 * mb + 1.
        QByteArray text(2 * mb + 7, '-');
        // Four bytes replace four, so the length and the other offsets stay as they are.
        text.replace(at, 4, "HrEf");
        text.replace(0, 4, "href");
        text.replace(text.size() - 4, 4, "href");
        qsizetype hits = -1;
        const QByteArray out = textsearch::ReplaceAllUtf8(text, QStringLiteral("href"),
                                                          QStringLiteral("<>"),
                                                          QLocale(QLocale::English), &hits);
        QCOMPARE(hits, qsizetype(3));
        QByteArray expected = text;
        // QByteArray::replace respects case, so both spellings are replaced in turn. The inserted
        // "<>" contains neither, so the second pass cannot touch the output of the first.
        expected.replace("HrEf", "<>").replace("href", "<>");
        QCOMPARE(out, expected);
    }
}

void TestTextSearch::occursInUtf8_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("occurs");
    // Three megabytes of filler put a hit at the end beyond several of the megabyte cuts.
    const QByteArray filler(3 << 20, '-');
    QTest::newRow("at-the-start") << "href" + filler << "HREF" << true;
    QTest::newRow("only-at-the-end") << filler + "HrEf"
                                     << "href" << true;
    QTest::newRow("absent") << filler << "href" << false;
    // The whole text is one hit, so removing it would leave nothing; the answer must still be yes.
    QTest::newRow("at-the-start-replaced-by-nothing") << QByteArray("x") << "X" << true;
    QTest::newRow("cyrillic") << filler + QStringLiteral("\u0416\u0443\u043A").toUtf8()
                              << QStringLiteral("\u0436\u0443\u043A") << true;
    QTest::newRow("kelvin-sign") << filler + QStringLiteral("\u212Aey").toUtf8() << "key" << true;
    // Broken bytes in front must not keep the letters after them from being found.
    QTest::newRow("invalid-utf8") << QByteArray("\xFF\xFE"
                                                "ab")
                                  << "AB" << true;
    // An empty search text counts as not occurring, in line with Replace All, which reports zero
    // hits for it.
    QTest::newRow("empty-search-text") << QByteArray("abc") << "" << false;
}

// Whether a search text occurs at all, as Replace All would find it.
void TestTextSearch::occursInUtf8()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QString, what);
    QFETCH(bool, occurs);
    QCOMPARE(textsearch::OccursInUtf8(utf8, what, QLocale(QLocale::English)), occurs);
}

void TestTextSearch::progressReportsAndStops_data()
{
    QTest::addColumn<QString>("what");
    // Each row leads to another route by its widest character: ASCII here, then a two-byte letter,
    // then the euro sign with three bytes. All three have to report and stop alike.
    QTest::newRow("byte-route") << "needle";
    QTest::newRow("two-byte-route") << QStringLiteral("\u0436needle");
    QTest::newRow("general-route") << QStringLiteral("\u20AC\u0436needle");
}

// A run reports its way through the text, and one told to stop gives nothing.
void TestTextSearch::progressReportsAndStops()
{
    QFETCH(QString, what);
    // One repetition takes 62 bytes: 12 for the words with their blank and 50 for the filler.
    // 60000 of them make 3720000 bytes, more than three megabytes, so there is more than one
    // report to observe.
    const QByteArray text = (QStringLiteral("\u20AC\u0436needle ") + QString(50, QLatin1Char('x')))
                                .repeated(60000)
                                .toUtf8();
    qint64 last = 0;
    bool rising = true;
    qsizetype hits = -1;
    const QByteArray out = textsearch::ReplaceAllUtf8(text, what, QStringLiteral("pin"),
                                                      QLocale(QLocale::English), &hits,
                                                      [&](qint64 done, qint64 total) {
                                                          // One report that does not advance, or that names
                                                          // another total, leaves the flag false for good. As
                                                          // last starts at 0, a first report of zero would
                                                          // fail too.
                                                          rising &= done > last
                                                                 && total == text.size();
                                                          last = done;
                                                          return true;
                                                      });
    QVERIFY(rising);
    // The last report has to name the full length, so that a progress display reaches its end.
    QCOMPARE(last, qint64(text.size()));
    QCOMPARE(hits, qsizetype(60000));
    int calls = 0;
    const QByteArray stopped = textsearch::ReplaceAllUtf8(text, what, QStringLiteral("pin"),
                                                          QLocale(QLocale::English), &hits,
                                                          [&calls](qint64, qint64) {
                                                              // The first call returns true and the second false,
                                                              // so the run is stopped in the middle.
                                                              return ++calls < 2;
                                                          });
    // No further report may come once the callback has said stop.
    QCOMPARE(calls, 2);
    QVERIFY(stopped.isEmpty());
    // The variable still held 60000 from the full run, so -1 shows that the stopped run wrote it.
    // This sets a stop apart from a run with zero hits.
    QCOMPARE(hits, qsizetype(-1));
}

void TestTextSearch::foldKeepsLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("ascii") << "AbC 1!"
                           << "abc 1!";
    QTest::newRow("cyrillic") << QStringLiteral("ЁЖИК") << QStringLiteral("ёжик");
    // Full case folding would turn the sharp s into ss, which is one unit longer.
    QTest::newRow("sharp-s-stays-one-unit") << QStringLiteral("Straße") << QStringLiteral("straße");
    // The combining dot that full lower-casing adds is dropped, leaving a plain i.
    QTest::newRow("dotted-capital-i-one-unit") << QStringLiteral("İ") << "i";
    // Half a pair has no case of its own and must pass through without being replaced.
    QTest::newRow("lone-surrogate-kept") << QString(QChar(0xD801)) << QString(QChar(0xD801));
    QTest::newRow("nul-kept") << QString(QChar(0)) << QString(QChar(0));
}

// With equal lengths, an offset in the folded text is also the offset in the original, so a hit
// can be cut out of the original without any mapping.
void TestTextSearch::foldKeepsLength()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    // The folder is built for one locale, so another language needs another folder.
    const CaseFolder folder{QLocale(QLocale::English)};
    QCOMPARE(folder.fold(text), folded);
}

QTEST_APPLESS_MAIN(TestTextSearch)
#include "test_textsearch.moc"
