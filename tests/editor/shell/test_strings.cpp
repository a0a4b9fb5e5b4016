// The editor's numbered string table: the entries the windows load by number.
#include "resources/strings.h"

#include <QtTest>

// Compares the numbered string table with literal texts, asking LoadResString for the text and
// hasResString whether a number exists. Chosen entries are compared word for word, then the whole
// range of numbers is walked to find holes, blanks at the ends and empty texts. The numbers around
// the range and in its gap must give an empty text. No test changes the table, so they can run in
// any order.
class TestStrings : public QObject
{
    Q_OBJECT

private slots:
    void entries_data();
    void entries();
    void everyNumberedEntryIsThere();
    void pageTemplateIsEightLinesOf68Characters();
    void unknownNumbersGiveEmptyText_data();
    void unknownNumbersGiveEmptyText();
};

void TestStrings::entries_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("103-tip")
        << 103
        << QStringLiteral("The function \"Quick Preview\" in Preview menu is based on Internet "
                          "Explorer, so usually there is no need to start Internet Explorer "
                          "for preview.\r\n\r\nThe colors of text and background won't be "
                          "saved into the file.");
    QTest::newRow("104-preferences") << 104 << QStringLiteral("Preferences");
    QTest::newRow("109-colors-frame")
        << 109 << QStringLiteral("Colors (applies only to main text field)");
    QTest::newRow("113-cancel") << 113 << QStringLiteral("Cancel");
    QTest::newRow("119-close-plain") << 119 << QStringLiteral("Close");
    // Two ampersands are the way to show one in a caption, where a single one marks the access
    // key. The table keeps both, and the caller gets them unchanged.
    QTest::newRow("120-double-ampersand") << 120 << QStringLiteral("Insert tag && close");
    QTest::newRow("122-image-tool") << 122 << QStringLiteral("Add Image Tool");
    QTest::newRow("133-object-prompt")
        << 133
        << QStringLiteral("Please enter a CSS object, to which the settings will be "
                          "applied (for example, P or BODY -- without < and >)");
    QTest::newRow("139-access-key-and-ampersand") << 139 << QStringLiteral("&Insert tag && close");
    QTest::newRow("140-close-access-key") << 140 << QStringLiteral("&Close");
    QTest::newRow("141-quick-preview") << 141 << QStringLiteral("Quick Preview");
    QTest::newRow("142-quoted-insert")
        << 142 << QStringLiteral("Select the parameters you need, and then press \"Insert\".");
    // Shown as &nbsp; in a caption: the pair gives the one visible ampersand of the entity.
    QTest::newRow("154-nbsp") << 154 << QStringLiteral("Insert &&nbsp; to each cell");
    QTest::newRow("162-spelling-kept") << 162 << QStringLiteral("Space beetween border and text");
    QTest::newRow("166-background") << 166 << QStringLiteral("Not Ozric Vell but BackGround");
    QTest::newRow("167-last-description")
        << 167 << QStringLiteral("Otherwise, if the cell is empty, its border won't be displayed");
    QTest::newRow("168-find") << 168 << QStringLiteral("Find");
    QTest::newRow("169-find-what") << 169 << QStringLiteral("Find What:");
    // The same date stands in the splash window's release line, which another test compares as a
    // literal; a change has to reach both.
    QTest::newRow("30001-release-date") << 30001 << QStringLiteral("20.02.2003");
    QTest::newRow("30003-find-next") << 30003 << QStringLiteral("Find &Next");
    QTest::newRow("30004-clear-list")
        << 30004 << QStringLiteral("Clear list of recent files (displayed in File menu)");
}

void TestStrings::entries()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QCOMPARE(LoadResString(id), text);
}

void TestStrings::everyNumberedEntryIsThere()
{
    QList<int> ids;
    // 102 to 169 without a gap, 68 numbers; with the three added below, 71 are checked. The number
    // is passed along as the message, so a failure tells which entry is at fault.
    for (int id = 102; id <= 169; ++id)
        ids << id;
    ids << 30001 << 30003 << 30004;
    for (int id : ids) {
        QVERIFY2(hasResString(id), qPrintable(QString::number(id)));
        QVERIFY2(!LoadResString(id).isEmpty(), qPrintable(QString::number(id)));
        // No stray blanks or line breaks at either end of a caption.
        QCOMPARE(LoadResString(id).trimmed(), LoadResString(id));
    }
}

void TestStrings::pageTemplateIsEightLinesOf68Characters()
{
    const QString page = LoadResString(102);
    // The lines hold 6 + 6 + 15 + 7 + 6 + 0 + 7 + 7 = 54 characters, and seven breaks of two
    // characters add 14, which makes 68. A break stored as a bare line feed would change the sum.
    QCOMPARE(page.size(), 68);
    // split keeps empty parts by default, so the blank line between the body tags is counted as
    // the sixth line.
    QCOMPARE(page.split(QStringLiteral("\r\n")),
             QStringList({QStringLiteral("<html>"), QStringLiteral("<head>"),
                          QStringLiteral("<title></title>"), QStringLiteral("</head>"),
                          QStringLiteral("<body>"), QString(), QStringLiteral("</body>"),
                          QStringLiteral("</html>")}));
    QVERIFY(!page.endsWith(QLatin1Char('\n')));
}

void TestStrings::unknownNumbersGiveEmptyText_data()
{
    QTest::addColumn<int>("id");
    // 101 and 170 are the direct neighbours of the range 102 to 169, so a limit off by one shows
    // up here.
    QTest::newRow("below") << 101;
    QTest::newRow("above") << 170;
    QTest::newRow("gap-30002") << 30002;
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -1;
}

void TestStrings::unknownNumbersGiveEmptyText()
{
    QFETCH(int, id);
    QVERIFY(!hasResString(id));
    // A null and an empty QString compare equal, so this doesn't tell them apart; hasResString is
    // the way to ask whether an entry exists.
    QCOMPARE(LoadResString(id), QString());
}

QTEST_APPLESS_MAIN(TestStrings)
#include "test_strings.moc"
