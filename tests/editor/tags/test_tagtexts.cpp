// The tag vocabulary and the date and time texts, without any window.
#include "tags/tagtexts.h"

#include <QtTest>

using namespace tagtexts;

// Checks the tag tables and the date and time texts by calling the functions of tagtexts directly,
// with no editor involved. A test that has a partner ending in _data runs once for each row the
// partner adds, and reads the row back with QFETCH under the same column names and types. The
// tests share no state, so none depends on another having run first.
class TestTagTexts : public QObject
{
    Q_OBJECT

private slots:
    void quotedTextsHaveTheirDocumentedLength_data();
    void quotedTextsHaveTheirDocumentedLength();
    void templateIsEightCrLfLinesOf68Characters();
    void everyButtonAndMenuIsKnownOnce();
    void orderedListItemsShowOpeningTagOnly();
    void timeFormatKeepsSecondsAndDropsZone_data();
    void timeFormatKeepsSecondsAndDropsZone();
    void dateAndTimeTextsFollowTheLocale_data();
    void dateAndTimeTextsFollowTheLocale();
};

void TestTagTexts::quotedTextsHaveTheirDocumentedLength_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("length");
    // A backslash-quote pair in the documents is one character.
    QTest::newRow("href") << "mnupopUpA"
                          << "mnupopUpAHref" << 15;
    // qstrlen counts bytes, which equals QString::size() here because the text is plain ASCII. The
    // blank after charset= belongs to the inserted text and is counted too.
    QTest::newRow("content-type-blank") << "mnuPopUpMETA"
                                        << "mnuPopUpMETAContentType"
                                        << int(qstrlen("<meta http-equiv=\"content-type\" "
                                                       "content=\"text/html; charset= \">"));
}

void TestTagTexts::quotedTextsHaveTheirDocumentedLength()
{
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(int, length);
    // The qualified name is needed: the fetched QString menu hides the function of the same name.
    const Menu *m = tagtexts::menu(menu);
    QVERIFY(m);
    for (const MenuItem &it : m->items) {
        if (it.name == item) {
            QCOMPARE(it.text.size(), length);
            return;
        }
    }
    // Reached only when no item has the wanted name, so a renamed item fails instead of passing
    // unchecked.
    QFAIL("item not found");
}

void TestTagTexts::templateIsEightCrLfLinesOf68Characters()
{
    const QString t = htmlTemplate();
    // The eight lines hold 6 + 6 + 15 + 7 + 6 + 0 + 7 + 7 = 54 characters, and the seven CR LF
    // pairs between them add 14.
    QCOMPARE(t.size(), 68);
    QCOMPARE(t.split(QStringLiteral("\r\n")),
             QStringList({"<html>", "<head>", "<title></title>", "</head>", "<body>", "", "</body>",
                          "</html>"}));
    QVERIFY(!t.endsWith(QLatin1Char('\n')));
}

void TestTagTexts::everyButtonAndMenuIsKnownOnce()
{
    // The set drops duplicates, so 26 buttons and 26 names together prove that no name is used
    // twice.
    QSet<QString> names;
    for (const Button &b : buttons())
        names.insert(b.name);
    QCOMPARE(buttons().size(), 26);
    QCOMPARE(names.size(), 26);
    int hints = 0;
    for (const Button &b : buttons()) {
        if (!b.hint.isEmpty())
            ++hints;
        if (b.action == ButtonAction::PopUp) {
            // For a pop-up button, text holds the name of its menu, and that menu must name the
            // same button in return.
            const Menu *m = menu(b.text);
            QVERIFY2(m, qPrintable(b.name));
            QCOMPARE(m->button, b.name);
        }
    }
    QCOMPARE(hints, 25);
    QVERIFY(button(QStringLiteral("cmdTABLE"))->hint.isEmpty());
    QCOMPARE(menus().size(), 10);
}

void TestTagTexts::orderedListItemsShowOpeningTagOnly()
{
    for (const Menu &m : menus()) {
        for (const MenuItem &it : m.items) {
            if (it.kind != ItemKind::Insert && it.kind != ItemKind::InsertDirect
                && it.kind != ItemKind::InsertRefocus)
                continue;
            // Ordered list captions leave out the closing tag, which the inserted text still has;
            // elsewhere caption and text are equal.
            if (m.name == QLatin1String("mnuPopUpOL"))
                QCOMPARE(it.text, it.caption + QStringLiteral("</ol>"));
            else
                QCOMPARE(it.text, it.caption);
        }
    }
}

void TestTagTexts::timeFormatKeepsSecondsAndDropsZone_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *name :
         {"C", "en_US", "de_DE", "ru_RU", "fr_FR", "ja_JP", "zh_CN", "ko_KR", "ar_EG", "en_GB"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestTagTexts::timeFormatKeepsSecondsAndDropsZone()
{
    QFETCH(QString, locale);
    const QLocale loc(locale);
    const QString format = timeFormatWithSeconds(loc);
    QVERIFY2(format.contains(QLatin1Char('s')), qPrintable(format));
    QCOMPARE(format, format.trimmed());
    // The formatted time shows seconds and no zone name.
    const QString text = timeText(loc, QTime(13, 14, 15));
    // loc.toString(15) writes the number in the locale's own digits, so a locale that does not use
    // 0 to 9 is compared correctly. 15 differs from the hour and the minute, so a match can only
    // be the seconds.
    QVERIFY2(text.contains(loc.toString(15)), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String("UTC")) && !text.contains(QLatin1String("GMT")),
             qPrintable(text));
    QCOMPARE(text, text.trimmed());
}

void TestTagTexts::dateAndTimeTextsFollowTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::newRow("de_DE") << "de_DE"
                           << "05.03.24"
                           << "07:08:09";
    QTest::newRow("ru_RU") << "ru_RU"
                           << "05.03.2024"
                           << "07:08:09";
}

void TestTagTexts::dateAndTimeTextsFollowTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, date);
    QFETCH(QString, time);
    const QLocale loc(locale);
    QCOMPARE(dateText(loc, QDate(2024, 3, 5)), date);
    QCOMPARE(timeText(loc, QTime(7, 8, 9)), time);
    // The fixed texts above pin the exact result for two locales; this ties dateText to the short
    // format of QLocale.
    QCOMPARE(dateText(loc, QDate(2024, 3, 5)),
             loc.toString(QDate(2024, 3, 5), QLocale::ShortFormat));
}

QTEST_APPLESS_MAIN(TestTagTexts)
#include "test_tagtexts.moc"
