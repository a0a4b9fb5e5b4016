// Characters to character references and back: every named reference of the standard,
// the numeric forms and their edge cases, and what the options leave alone.
#include "search/entitytable.h"
#include "search/htmlentities.h"
#include "common/codepage.h"

#include <QtTest>

#include <cstring>

using htmlentities::CharactersToEntities;
using htmlentities::EntitiesToCharacters;
using htmlentities::EntityOptions;

namespace {

// A second code point of zero means that the reference stands for a single character; otherwise
// both are joined, as in U+2242 followed by U+0338 for NotEqualTilde.
QString charsOf(const entitytable::NamedEntity &e)
{
    // Code points past U+FFFF become a surrogate pair here, so U+1D504 gives a string of two
    // units.
    QString s = QString::fromUcs4(&e.first, 1);
    if (e.second)
        s += QString::fromUcs4(&e.second, 1);
    return s;
}

// With both switches off, neither markup characters nor those the code page could hold are exempt
// from conversion.
EntityOptions convertAll()
{
    EntityOptions o;
    o.leaveAscii = false;
    o.leaveEncodable = false;
    return o;
}

} // namespace

class TestHtmlEntities : public QObject
{
    Q_OBJECT

private slots:
    void tableHoldsTheStandardList();
    void everyNamedReferenceConverts();
    void everyNamedReferenceRoundTrips();
    // Qt Test does not run a slot ending in _data as a test: it fills the rows, and the slot of
    // the same name without the suffix then runs once per row.
    void entitiesToCharacters_data();
    void entitiesToCharacters();
    void charactersToEntities_data();
    void charactersToEntities();
    void roundTripOfMixedText();
};

void TestHtmlEntities::tableHoldsTheStandardList()
{
    QCOMPARE(entitytable::kNamedEntityCount, qsizetype(2231));
    // Each entry is compared with the one before it, hence the start at 1. The strict sign makes a
    // duplicate name fail as well as a misplaced one.
    for (qsizetype i = 1; i < entitytable::kNamedEntityCount; ++i)
        QVERIFY2(std::strcmp(entitytable::kNamedEntities[i - 1].name,
                             entitytable::kNamedEntities[i].name)
                     < 0,
                 entitytable::kNamedEntities[i].name);
    for (qsizetype i = 1; i < entitytable::kEntityForCharCount; ++i)
        QVERIFY(entitytable::kEntityForChar[i - 1].ch < entitytable::kEntityForChar[i].ch);
}

void TestHtmlEntities::everyNamedReferenceConverts()
{
    // Each name alone, at the end of the text and before a blank.
    for (qsizetype i = 0; i < entitytable::kNamedEntityCount; ++i) {
        const entitytable::NamedEntity &e = entitytable::kNamedEntities[i];
        // Nothing but the ampersand is added, so a name that needs its semicolon has to carry it
        // in the table.
        const QString ref = QLatin1Char('&') + QLatin1String(e.name);
        QCOMPARE(EntitiesToCharacters(ref), charsOf(e));
        // The blank must survive, and it must end the names that carry no semicolon.
        QCOMPARE(EntitiesToCharacters(ref + QStringLiteral(" x")),
                 charsOf(e) + QStringLiteral(" x"));
    }
}

// Characters are compared, not names: several names can share one character, as AMP and amp do, so
// the way from name to name would not be unique.
void TestHtmlEntities::everyNamedReferenceRoundTrips()
{
    for (qsizetype i = 0; i < entitytable::kNamedEntityCount; ++i) {
        const entitytable::NamedEntity &e = entitytable::kNamedEntities[i];
        // The letter b directly after the reference matters: a form without a semicolon, such as
        // &copyb, would not be read back.
        const QString text = QStringLiteral("a") + charsOf(e) + QStringLiteral("b");
        for (const EntityOptions &o : {convertAll(), EntityOptions()}) {
            const QString refs = CharactersToEntities(text, o, &CodePage::system());
            QCOMPARE(EntitiesToCharacters(refs), text);
        }
        // Every character that is not ASCII is written as a reference.
        const QString refs = CharactersToEntities(text, convertAll(), nullptr);
        // References that stand for ASCII are left out, since characters such as the exclamation
        // mark stay as they are whatever the options.
        if (e.first >= 0x80)
            QVERIFY2(refs.startsWith(QStringLiteral("a&")), e.name);
    }
}

void TestHtmlEntities::entitiesToCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");

    QTest::newRow("named") << "a&nbsp;b&copy;&mdash;"
                           << "a\u00A0b\u00A9\u2014";
    QTest::newRow("two-code-points") << "&NotEqualTilde;"
                                     << "\u2242\u0338";
    QTest::newRow("legacy-without-semicolon") << "&copy 2024 &amp"
                                              << "\u00A9 2024 &";
    QTest::newRow("legacy-prefix-left") << "&copyright &ampx"
                                        << "&copyright &ampx";
    // The equals sign protects query strings, where copy is a parameter.
    QTest::newRow("legacy-before-equals-left") << "?a=1&copy=2"
                                               << "?a=1&copy=2";
    QTest::newRow("new-name-needs-semicolon") << "&mdash x"
                                              << "&mdash x";
    QTest::newRow("names-are-case-sensitive") << "&AMP; &Amp;"
                                              << "& &Amp;";
    QTest::newRow("unknown-name") << "&foo; &;"
                                  << "&foo; &;";
    QTest::newRow("lone-ampersand") << "a & b &"
                                    << "a & b &";
    // 1234 is 0x4D2, and leading zeros do not change a value, so 0065 is still 65, the letter A.
    QTest::newRow("decimal") << "&#1234;&#65;&#0065;"
                             << "\u04D2AA";
    QTest::newRow("hex") << "&#x4D2;&#X4d2;&#x41;"
                         << "\u04D2\u04D2A";
    QTest::newRow("beyond-bmp") << "&#x1F600;&#128512;"
                                << "\U0001F600\U0001F600";
    QTest::newRow("highest") << "&#x10FFFF;"
                             << "\U0010FFFF";
    QTest::newRow("zero-left") << "&#0;&#x0;"
                               << "&#0;&#x0;";
    QTest::newRow("surrogates-left") << "&#xD800;&#57343;"
                                     << "&#xD800;&#57343;";
    // The first value is one past the highest code point. The second exceeds 64 bits, so a counter
    // that wraps could land on a valid character.
    QTest::newRow("out-of-range-left") << "&#x110000;&#99999999999999999999;"
                                       << "&#x110000;&#99999999999999999999;";
    // 150 is 0x96, an en dash in windows-1252, not the control character U+0096.
    QTest::newRow("windows-1252-range") << "&#150;&#x80;&#159;"
                                        << "\u2013\u20AC\u0178";
    QTest::newRow("windows-1252-gaps-left") << "&#129;&#x8D;&#157;"
                                            << "&#129;&#x8D;&#157;";
    QTest::newRow("no-digits-left") << "&#; &#x; &#a;"
                                    << "&#; &#x; &#a;";
    QTest::newRow("no-semicolon-left") << "&#65 &#x41"
                                       << "&#65 &#x41";
    QTest::newRow("hex-letters-only-after-x") << "&#4D2;"
                                              << "&#4D2;";
    // The ampersand that comes out is not joined with the following lt; to form a second
    // reference.
    QTest::newRow("not-rescanned") << "&amp;lt;"
                                   << "&lt;";
    QTest::newRow("cyrillic-around") << "Цена&nbsp;100&nbsp;руб."
                                     << "Цена\u00A0100\u00A0руб.";
}

void TestHtmlEntities::entitiesToCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(EntitiesToCharacters(text), result);
}

void TestHtmlEntities::charactersToEntities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("leaveAscii");
    QTest::addColumn<bool>("leaveEncodable");
    QTest::addColumn<QString>("result");

    QTest::newRow("markup-kept-by-default")
        << "<a href=\"x\">&</a>" << true << true << "<a href=\"x\">&</a>";
    // The apostrophe stays even when the other markup characters are converted.
    QTest::newRow("markup-converted") << "<a href=\"x\">&'</a>" << false << true
                                      << "&lt;a href=&quot;x&quot;&gt;&amp;'&lt;/a&gt;";
    QTest::newRow("other-ascii-always-kept") << "a!#\t\r\n.$" << false << false << "a!#\t\r\n.$";
    QTest::newRow("cyrillic-kept-by-code-page") << "Ёж — €" << true << true << "Ёж — €";
    QTest::newRow("cyrillic-converted") << "Ёж —" << true << false << "&IOcy;&zhcy; &mdash;";
    // Windows-1251 has no alpha but does have the Cyrillic letter, so just the first is converted.
    QTest::newRow("not-in-code-page") << "αЖ" << true << true << "&alpha;Ж";
    QTest::newRow("shortest-name") << "\u00A0\u00D7" << true << false << "&nbsp;&times;";
    QTest::newRow("numeric-without-name") << "\u0500" << true << false << "&#1280;";
    QTest::newRow("beyond-bmp") << "\U0001F600" << true << true << "&#128512;";
    QTest::newRow("beyond-bmp-named") << "\U0001D504" << true << true << "&Afr;";
    QTest::newRow("lone-surrogate-kept")
        << QString(QChar(0xDC00)) << true << false << QString(QChar(0xDC00));
    // Written as &#133;, U+0085 would come back as a windows-1252 character, so it is kept to
    // survive the round trip.
    QTest::newRow("c1-controls-kept") << "\u0085\u0098" << true << false << "\u0085\u0098";
}

void TestHtmlEntities::charactersToEntities()
{
    QFETCH(QString, text);
    QFETCH(bool, leaveAscii);
    QFETCH(bool, leaveEncodable);
    QFETCH(QString, result);
    EntityOptions o;
    o.leaveAscii = leaveAscii;
    o.leaveEncodable = leaveEncodable;
    // A fixed code page keeps the expected results independent of the system the test runs on.
    const CodePage *cp1251 = CodePage::byName(QStringLiteral("windows-1251"));
    QVERIFY(cp1251);
    qsizetype converted = -1;
    QCOMPARE(CharactersToEntities(text, o, cp1251, &converted), result);
    // The count must be zero exactly when the text is unchanged. The start value of -1 fails
    // unchanged rows if the count is not written.
    QCOMPARE(converted == 0, result == text);
}

void TestHtmlEntities::roundTripOfMixedText()
{
    // The text already holds &amp; and &#65;, so their ampersands must be converted too, or
    // decoding would turn them into & and A.
    const QString text = QStringLiteral("<p title=\"a&b\">Привет, мир — 5 € × 2 😀 &amp; "
                                        "&#65; \u0301é</p>\r\n");
    const QString refs = CharactersToEntities(text, convertAll(), nullptr);
    QVERIFY(!refs.contains(u'<'));
    QCOMPARE(EntitiesToCharacters(refs), text);
}

QTEST_APPLESS_MAIN(TestHtmlEntities)
#include "test_htmlentities.moc"
