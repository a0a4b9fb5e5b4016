// tidy's messages in Russian: pages that each raise one known message, its key and its
// Russian text with tidy's arguments filled in; the table against every key tidy lists.
#include "check/pagecheck.h"
#include "check/tidymessages.h"

#include <tidy/tidy.h>

#include <QRegularExpression>
#include <QtTest>

using pagecheck::Problem;

namespace {

// Passing an empty doctype gives a page without one, as the row for MISSING_DOCTYPE needs.
QString page(const QString &body, const QString &doctype = QStringLiteral("<!DOCTYPE html>\n"))
{
    return doctype + QStringLiteral("<html lang=\"ru\"><head><title>t</title></head><body>") + body
         + QStringLiteral("</body></html>\n");
}

// The keys tidy can report about a page: the messages of the parse and repair, and the
// accessibility checks, as the library lists them.
QStringList tidyMessageKeys()
{
    QStringList keys;
    // The iterator turns null once the last code has been handed out, which ends the loop;
    // getNextErrorCode() moves it on through the pointer.
    for (TidyIterator it = getErrorCodeList(); it;) {
        const uint code = getNextErrorCode(&it);
        // The two bounds are markers of the range and not messages, so both comparisons are
        // strict.
        if (code > REPORT_MESSAGE_FIRST && code < REPORT_MESSAGE_LAST)
            keys << QString::fromLatin1(tidyErrorCodeAsKey(code));
    }
// The accessibility checks come from a list macro of the library that applies the given macro to
// each name; #name turns the name into the text of the key.
#define TAGLOOM_ACCESS_KEY(name) keys << QStringLiteral(#name);
    FOREACH_ACCESS_MSG(TAGLOOM_ACCESS_KEY)
#undef TAGLOOM_ACCESS_KEY
    return keys;
}

// How many arguments a printf-like format of tidy's takes ("%%" takes none).
int argumentCount(const QString &format)
{
    // The group holds what follows the percent sign: "s" for %s, "04X" for %04X, a second "%" for
    // %%. A comparison adds 1 when true, so "100%% of %s" counts as one argument.
    static const QRegularExpression re(QStringLiteral("%(%|[-0-9.]*[a-zA-Z])"));
    int n = 0;
    for (const QRegularExpressionMatch &m : re.globalMatch(format))
        n += m.captured(1) != QLatin1String("%");
    return n;
}

QSet<int> placeholders(const QString &format)
{
    // One digit only, so placeholders run from %1 to %9. The result is a set: a translation may
    // use an argument twice, or in another order, and still match.
    static const QRegularExpression re(QStringLiteral("%([1-9])"));
    QSet<int> out;
    for (const QRegularExpressionMatch &m : re.globalMatch(format))
        out.insert(m.captured(1).toInt());
    return out;
}

} // namespace

// Each message is tied to a key, and the tests follow it in two directions: from a real page
// through pagecheck::check() to the Russian text, and from the library's own list of keys to the
// translation table. fill() puts tidy's arguments into a Russian format, and russian() goes back
// to the problem's own message when the key is unknown or arguments are missing. No window or
// dictionary is needed.
class TestTidyMessages : public QObject
{
    Q_OBJECT

private slots:
    void knownMessagesInRussian_data();
    void knownMessagesInRussian();
    void everyTidyKeyHasRussian();
    void fillReplacesInOnePass_data();
    void fillReplacesInOnePass();
    void fallsBackToTidysEnglish_data();
    void fallsBackToTidysEnglish();
};

void TestTidyMessages::knownMessagesInRussian_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accessibility");
    QTest::addColumn<QString>("key");
    // Comparing the English too shows that the page still raises the message the Russian was
    // written for.
    QTest::addColumn<QString>("english"); // tidy's own text, shown under English
    QTest::addColumn<QString>("russian");

    QTest::newRow("missing-end-tag")
        << page(QStringLiteral("<p><b>жирный</p>")) << false << "MISSING_ENDTAG_BEFORE"
        << "missing </b> before </p>" << QStringLiteral("нет </b> перед </p>");
    QTest::newRow("unknown-element")
        << page(QStringLiteral("<foo>y</foo>")) << false << "UNKNOWN_ELEMENT"
        << "<foo> is not recognized!" << QStringLiteral("<foo> не распознан!");
    // Here the arguments differ in form: the first is the bare name "b", the second comes with its
    // brackets as "</b>". The Russian format must not add brackets of its own around either.
    QTest::newRow("misnested-pair")
        << page(QStringLiteral("<p><b><i>x</b></i></p>")) << false << "NON_MATCHING_ENDTAG"
        << "replacing unexpected b with </b>" << QStringLiteral("неожиданный b заменён на </b>");
    QTest::newRow("stray-end-tag")
        << page(QStringLiteral("<p>x</p></div>")) << false << "DISCARDING_UNEXPECTED"
        << "discarding unexpected </div>" << QStringLiteral("отброшен неожиданный </div>");
    QTest::newRow("unknown-entity")
        << page(QStringLiteral("<p>a &foo; b</p>")) << false << "UNKNOWN_ENTITY"
        << "unescaped & or unknown entity \"&foo\""
        << QStringLiteral("неэкранированный & или неизвестная сущность «&foo»");
    // The order of the arguments is tag, value, attribute name, and a Russian sentence may need
    // another one, which numbered placeholders allow.
    QTest::newRow("repeated-attribute-three-arguments")
        << page(QStringLiteral("<p id=\"a\" id=\"b\">x</p>")) << false << "REPEATED_ATTRIBUTE"
        << "<p> dropping value \"a\" for repeated attribute \"id\""
        << QStringLiteral("<p>: отброшено значение «a» повторного атрибута «id»");
    QTest::newRow("missing-attribute")
        << page(QStringLiteral("<p><img src=\"a.png\"></p>")) << false << "MISSING_ATTRIBUTE"
        << "<img> lacks \"alt\" attribute" << QStringLiteral("<img>: нет атрибута «alt»");
    QTest::newRow("proprietary-attribute")
        << page(QStringLiteral("<p foo=\"x\">x</p>")) << false << "PROPRIETARY_ATTRIBUTE"
        << "<p> proprietary attribute \"foo\""
        << QStringLiteral("<p>: нестандартный атрибут «foo»");
    QTest::newRow("removed-element")
        << page(QStringLiteral("<center>x</center>")) << false << "REMOVED_HTML5"
        << "<center> element removed from HTML5"
        << QStringLiteral("элемент <center> исключён из HTML5");
    QTest::newRow("nested-emphasis")
        << page(QStringLiteral("<p><b><b>x</b></b></p>")) << false << "NESTED_EMPHASIS"
        << "nested emphasis <b>" << QStringLiteral("вложенное выделение <b>");
    QTest::newRow("empty-element")
        << page(QStringLiteral("<p></p>")) << false << "TRIM_EMPTY_ELEMENT"
        << "trimming empty <p>" << QStringLiteral("убран пустой <p>");
    QTest::newRow("no-argument") << page(QStringLiteral("<p>x</p>"), QString()) << false
                                 << "MISSING_DOCTYPE"
                                 << "missing <!DOCTYPE> declaration"
                                 << QStringLiteral("нет объявления <!DOCTYPE>");
    // The character reference &#xD800; has to appear as U+D800, so the number must reach the
    // Russian text already written in hexadecimal.
    QTest::newRow("hex-argument")
        << page(QStringLiteral("<p>x &#xD800; y</p>")) << false << "BAD_SURROGATE_TAIL"
        << "Leading (High) surrogate pair U+D800, with no trailing (Low) entity, replaced with "
           "U+FFFD."
        << QStringLiteral(
               "старшая половина суррогатной пары U+D800 без младшей заменена на U+FFFD.");
    // The same body as in the row for MISSING_ATTRIBUTE, now with the accessibility checks on;
    // without them this key would not be raised.
    QTest::newRow("accessibility-checkpoint")
        << page(QStringLiteral("<p><img src=\"a.png\"></p>")) << true << "IMG_MISSING_ALT"
        << "[1.1.1.1]: <img> missing 'alt' text."
        << QStringLiteral("[1.1.1.1]: у <img> нет текста 'alt'.");
    // This key is not in tidy's list, but its text passes through the same table.
    QTest::newRow("editors-own-finding")
        << page(QStringLiteral("<li>x</li>")) << false << "LI_OUTSIDE_LIST"
        << "<li> outside a list (<ul>, <ol> or <menu>)"
        << QStringLiteral("<li> вне списка (<ul>, <ol> или <menu>)");
}

void TestTidyMessages::knownMessagesInRussian()
{
    QFETCH(QString, text);
    QFETCH(bool, accessibility);
    QFETCH(QString, key);
    QFETCH(QString, english);
    QFETCH(QString, russian);
    pagecheck::Options options;
    options.accessibility = accessibility;
    const pagecheck::Result result = pagecheck::check(text.toUtf8(), options);
    QStringList seen;
    // The first problem with the wanted key decides the row and ends it. Others may stand before
    // it, as a small page can raise several; their ids are gathered so that a failure shows what
    // was found instead.
    for (const Problem &p : result.problems) {
        seen << p.id;
        if (p.id != key)
            continue;
        QCOMPARE(p.message, english);
        QCOMPARE(tidymessages::russian(p), russian);
        return;
    }
    QFAIL(qPrintable(QStringLiteral("%1 not among: %2").arg(key, seen.join(QLatin1Char(' ')))));
}

void TestTidyMessages::everyTidyKeyHasRussian()
{
    const QStringList keys = tidyMessageKeys();
    // One key from each of the two sources of the list. If either yielded nothing, the loop below
    // would skip its keys and the test would pass without having checked them.
    QVERIFY(keys.contains(QStringLiteral("MISSING_ENDTAG_BEFORE")));
    QVERIFY(keys.contains(QStringLiteral("IMG_MISSING_ALT")));
    QStringList missing, misfit;
    for (const QString &key : keys) {
        const QString russian = tidymessages::russianFormat(key);
        if (russian.isEmpty()) {
            // Keys are collected and not failed one by one, so a single run names all gaps after
            // an update of the library.
            missing << key;
            continue;
        }
        // The Russian takes each of tidy's arguments and no other.
        const uint code = tidyErrorCodeFromKey(key.toLatin1().constData());
        // The count is taken from tidy's default English string, so a message that gains or loses
        // an argument in another release of tidy shows up here.
        const int n = argumentCount(QString::fromUtf8(tidyDefaultString(code)));
        QSet<int> all;
        for (int i = 1; i <= n; ++i)
            all.insert(i);
        // The sets must be equal. With two arguments a format needs exactly %1 and %2: leaving out
        // %2 loses information, and a %3 would have nothing to fill it.
        if (placeholders(russian) != all)
            misfit << key;
        // No English text kept by mistake, and the checkpoint of accessibility kept.
        if (!russian.contains(QRegularExpression(QStringLiteral("[а-яА-ЯёЁ]"))))
            misfit << key;
        const QString english = QString::fromUtf8(tidyDefaultString(code));
        if (english.startsWith(QLatin1Char('['))
            && !russian.startsWith(english.left(english.indexOf(QLatin1String("]: ")) + 3)))
            misfit << key;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    QVERIFY2(misfit.isEmpty(), qPrintable(misfit.join(QLatin1Char(' '))));

    // A key misspelt in the table would never be found: each is tidy's, or the editor's own.
    QStringList unknown;
    // The opposite direction: the loop above starts from tidy's keys and cannot see a surplus
    // entry in the table. LI_OUTSIDE_LIST is let through because the page check raises it itself.
    for (const QString &key : tidymessages::russianKeys())
        if (!keys.contains(key) && key != QLatin1String("LI_OUTSIDE_LIST"))
            unknown << key;
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QLatin1Char(' '))));
}

void TestTidyMessages::fillReplacesInOnePass_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    QTest::newRow("in-order") << "нет </%1> перед %2" << QStringList{"b", "</p>"}
                              << QStringLiteral("нет </b> перед </p>");
    QTest::newRow("moved-about") << "%2 после %1" << QStringList{"a", "b"} << "b после a";
    // Filling %1 first and then searching again for %2 would give "x и x". A value taken from the
    // page may look like a placeholder and has to stay as it is.
    QTest::newRow("argument-holding-a-placeholder")
        << "%1 и %2" << QStringList{"%2", "x"} << QStringLiteral("%2 и x");
    // A percent sign with no digit after it is ordinary text and is kept.
    QTest::newRow("percent-without-digit") << "100% %1" << QStringList{"x"} << "100% x";
    // Too few arguments give an empty string and not a half-filled sentence, so a caller can tell
    // that it needs another text.
    QTest::newRow("too-few-arguments") << "%1 и %2" << QStringList{"x"} << QString();
}

void TestTidyMessages::fillReplacesInOnePass()
{
    QFETCH(QString, format);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QCOMPARE(tidymessages::fill(format, arguments), expected);
}

void TestTidyMessages::fallsBackToTidysEnglish_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    QTest::newRow("unknown-key") << "SOME_LATER_MESSAGE" << QStringList{"b"} << "tidy's text";
    // This message takes two arguments and gets one, so the whole sentence stays English instead
    // of showing a bare %2.
    QTest::newRow("arguments-missing")
        << "MISSING_ENDTAG_BEFORE" << QStringList{"b"} << "tidy's text";
    QTest::newRow("known-key") << "MISSING_ENDTAG_FOR" << QStringList{"b"}
                               << QStringLiteral("нет </b>");
}

void TestTidyMessages::fallsBackToTidysEnglish()
{
    QFETCH(QString, key);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    Problem p;
    p.id = key;
    p.arguments = arguments;
    // An invented text, unlike anything in the table, so finding it in the result proves that the
    // fallback was taken. Line and column stay unset, as the translation does not depend on them.
    p.message = QStringLiteral("tidy's text");
    QCOMPARE(tidymessages::russian(p), expected);
}

// No widgets are used, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestTidyMessages)
#include "test_tidymessages.moc"
