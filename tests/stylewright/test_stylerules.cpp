/*
 * Checks the style rules, the lists offered for choice and the saving of a stylesheet, without
 * opening a window. BuildRule() turns a RuleFields into text, stylesheetBytes() puts a header line
 * before such text and encodes it, and SaveStylesheet() writes the result to disk. The save tests
 * work in temporary folders and hold one rule above others: a save that fails must leave an
 * existing file byte for byte as it was, with no stray file beside it.
 */
#include "stylerules.h"

#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace stylewright;

namespace {
RuleFields initialFields()
{
    // The window's values at start, every box unticked.
    RuleFields f;
    // The ticks are not set in this function; they come from RuleFields' own defaults, and the
    // "no-box-ticked" row depends on their being false.
    f.selector = QStringLiteral("span");
    f.fontFamilyValue = QStringLiteral("Helvetica,Arial,sans-serif");
    f.fontSizeValue = QStringLiteral("10");
    f.fontSizeUnit = QStringLiteral("pt");
    f.colorValue = QStringLiteral("#FFCCCC");
    f.backgroundColorValue = QStringLiteral("white");
    f.textDecorationValue = QStringLiteral("none");
    f.textAlignValue = QStringLiteral("justify");
    return f;
}

// Gives a reference, so callers need no null check. A name that byName() does not know ends the
// whole test run through qFatal().
const CodePage &page(const char *name)
{
    const CodePage *p = CodePage::byName(QString::fromLatin1(name));
    if (!p)
        qFatal("code page %s is not known", name);
    return *p;
}
} // namespace

// Lets RuleFields be used as the type of a QTest data column.
Q_DECLARE_METATYPE(stylewright::RuleFields)

class TestStyleRules : public QObject
{
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
    void rulesFollowOneAnother();

    void fontListSortsExtrasAmongSystemFonts();
    void fontListWithNoSystemFonts();
    void fixedListsInTheirOrder();

    void fileBytes_data();
    void fileBytes();
    void unencodableCharacterIsFound();

    void saveWritesBytes();
    void saveReplacesAnExistingFile();
    void failedSaveLeavesExistingFileWhole_data();
    void failedSaveLeavesExistingFileWhole();
    void fullDiskLeavesExistingFileWhole();
    void failureMessages();

    void documentSeparatorsBecomeCrLf_data();
    void documentSeparatorsBecomeCrLf();
    void tipTextAndTitle();
};

void TestStyleRules::rule_data()
{
    QTest::addColumn<RuleFields>("fields");
    QTest::addColumn<QString>("expected");

    // The values are filled in but none is ticked, so just the frame comes out: selector, braces
    // and an empty line after them.
    RuleFields f = initialFields();
    QTest::newRow("no-box-ticked") << f << QStringLiteral("span\r\n{\r\n}\r\n\r\n");

    // f is used again for row after row. Without this reset, the ticks and values of the row
    // before would carry over.
    f = initialFields();
    f.fontFamily = true;
    f.fontSize = true;
    QTest::newRow("font-family-and-font-size")
        << f
        << QStringLiteral("span\r\n{\r\nfont-family: Helvetica,Arial,sans-serif;\r\n"
                          "font-size: 10pt;\r\n}\r\n\r\n");

    // The value and its unit are joined with nothing between them: "12" and "px" give "12px".
    f = initialFields();
    f.fontSize = true;
    f.fontSizeValue = QStringLiteral("12");
    f.fontSizeUnit = QStringLiteral("px");
    QTest::newRow("size-12-px") << f
                                << QStringLiteral("span\r\n{\r\nfont-size: 12px;\r\n}\r\n\r\n");

    f = initialFields();
    f.selector = QStringLiteral("a:hover");
    f.fontFamily = f.fontSize = f.color = f.backgroundColor = f.textDecoration = f.textAlign = true;
    QTest::newRow("all-six-in-fixed-order")
        << f
        << QStringLiteral("a:hover\r\n{\r\n"
                          "font-family: Helvetica,Arial,sans-serif;\r\n"
                          "font-size: 10pt;\r\n"
                          "color: #FFCCCC;\r\n"
                          "background-color: white;\r\n"
                          "text-decoration: none;\r\n"
                          "text-align: justify;\r\n"
                          "}\r\n\r\n");

    // textAlign is ticked before color here, yet color comes out first: the order belongs to
    // BuildRule() and not to the caller.
    f = initialFields();
    f.textAlign = true;
    f.color = true;
    QTest::newRow("order-does-not-follow-ticking")
        << f << QStringLiteral("span\r\n{\r\ncolor: #FFCCCC;\r\ntext-align: justify;\r\n}\r\n\r\n");

    // The tick alone decides whether a property is written; an empty value gives "color: ;" and
    // does not drop the line.
    f = initialFields();
    f.color = true;
    f.colorValue.clear();
    QTest::newRow("empty-value-goes-out")
        << f << QStringLiteral("span\r\n{\r\ncolor: ;\r\n}\r\n\r\n");

    // Values go out with their own spaces. In "font-size:  1.5 em" the first space after the colon
    // comes from the rule format, the second from the value " 1.5 ".
    f = initialFields();
    f.selector = QStringLiteral(" h1 , h2 ");
    f.backgroundColor = true;
    f.backgroundColorValue = QStringLiteral("  #fff ");
    f.fontSize = true;
    f.fontSizeValue = QStringLiteral(" 1.5 ");
    f.fontSizeUnit = QStringLiteral("em");
    QTest::newRow("values-verbatim-untrimmed")
        << f
        << QStringLiteral(
               " h1 , h2 \r\n{\r\nfont-size:  1.5 em;\r\nbackground-color:   #fff ;\r\n}\r\n\r\n");

    f = initialFields();
    f.selector.clear();
    QTest::newRow("empty-selector") << f << QStringLiteral("\r\n{\r\n}\r\n\r\n");

    // BuildRule() works on Unicode text and knows no code page, so characters that a page may lack
    // pass through here and matter first when saving.
    f = initialFields();
    f.fontFamily = true;
    f.fontFamilyValue = QString::fromUtf8("\"Times New Roman\", Шрифт");
    QTest::newRow("quotes-and-cyrillic")
        << f
        << QString::fromUtf8("span\r\n{\r\nfont-family: \"Times New Roman\", Шрифт;\r\n}\r\n\r\n");
}

void TestStyleRules::rule()
{
    QFETCH(RuleFields, fields);
    QFETCH(QString, expected);
    QCOMPARE(BuildRule(fields), expected);
}

// A rule ends with its own empty line, so rules can be put one after another with no separator.
void TestStyleRules::rulesFollowOneAnother()
{
    RuleFields first = initialFields();
    RuleFields second = initialFields();
    second.selector = QStringLiteral("p");
    second.textDecoration = true;
    second.textDecorationValue = QStringLiteral("underline");
    QCOMPARE(BuildRule(first) + BuildRule(second),
             QStringLiteral(
                 "span\r\n{\r\n}\r\n\r\np\r\n{\r\ntext-decoration: underline;\r\n}\r\n\r\n"));
}

void TestStyleRules::fontListSortsExtrasAmongSystemFonts()
{
    // Given unsorted and in mixed case, so the order of the result cannot come from the input.
    const QStringList system = {QStringLiteral("Nimbus Sans"),   QStringLiteral("DejaVu Sans"),
                                QStringLiteral("Courier New"),   QStringLiteral("arial"),
                                QStringLiteral("Serif Display"), QStringLiteral("Z003")};
    // The six system fonts and three extra entries are sorted together without regard to case:
    // "arial" comes before "Courier New", although by character code a lower-case letter would
    // follow the capitals. "SERIF" comes before "Serif Display" because it is the shorter of two
    // equal beginnings.
    const QStringList expected = {
        QStringLiteral("arial"),
        QStringLiteral("Courier New"), // ' ' sorts before ','
        QStringLiteral("Courier,MONOSPACED"),
        QStringLiteral("DejaVu Sans"),
        QStringLiteral("Helvetica,Arial,SANS-SERIF"),
        QStringLiteral("Nimbus Sans"),
        QStringLiteral("SERIF"),
        QStringLiteral("Serif Display"),
        QStringLiteral("Z003"),
    };
    const QStringList list = fontList(system);
    QCOMPARE(list, expected);
    // The edit field's lower-case initial text is not an entry.
    QVERIFY(!list.contains(QStringLiteral("Helvetica,Arial,sans-serif")));
}

void TestStyleRules::fontListWithNoSystemFonts()
{
    // The extras do not depend on the system, so the list is never empty.
    QCOMPARE(fontList({}),
             QStringList({QStringLiteral("Courier,MONOSPACED"),
                          QStringLiteral("Helvetica,Arial,SANS-SERIF"), QStringLiteral("SERIF")}));
}

void TestStyleRules::fixedListsInTheirOrder()
{
    // Not alphabetical throughout: a:link, a:visited, a:active and a:hover keep this sequence, so
    // sorting the list would fail here. Joining it to one string shows the whole list when the
    // comparison fails.
    QCOMPARE(selectorList().join(QLatin1Char(' ')),
             QStringLiteral("a a:link a:visited a:active a:hover b body div h1 h2 h3 i li ol p pre "
                            "span u ul"));
    QCOMPARE(sizeUnitList(), QStringList({"%", "mm", "pt", "px"}));
    QCOMPARE(textDecorationList(),
             QStringList({"blink", "line-through", "none", "overline", "underline"}));
    // Also a set order and not a sorted one, unlike the decorations above.
    QCOMPARE(textAlignList(), QStringList({"left", "center", "right", "justify"}));
    QCOMPARE(saveFilters().constFirst(), QStringLiteral("CSS files (*.css)"));
    QCOMPARE(saveFilters().constLast(), QStringLiteral("All files (*)"));
}

void TestStyleRules::fileBytes_data()
{
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    // The file is the header line, the text and one more CR LF. An empty text therefore still
    // gives the header followed by an empty line.
    QTest::newRow("empty-text-area")
        << "windows-1251" << QString() << QByteArray("/* GENERATED BY STYLEWRIGHT */\r\n\r\n");
    // The rule already ends with an empty line, and the added break comes on top, so three CR LF
    // stand after the closing brace.
    QTest::newRow("one-rule")
        << "windows-1251" << QStringLiteral("span\r\n{\r\n}\r\n\r\n")
        << QByteArray("/* GENERATED BY STYLEWRIGHT */\r\nspan\r\n{\r\n}\r\n\r\n\r\n");
    QTest::newRow("text-without-final-break")
        << "windows-1251" << QStringLiteral("p { }")
        << QByteArray("/* GENERATED BY STYLEWRIGHT */\r\np { }\r\n");
    QTest::newRow("cyrillic-in-1251")
        << "windows-1251" << QString::fromUtf8("/* Шапка */")
        << QByteArray("/* GENERATED BY STYLEWRIGHT */\r\n/* \xD8\xE0\xEF\xEA\xE0 */\r\n");
    // The same text as in the row before but other bytes, which shows that the page passed in is
    // the one used.
    QTest::newRow("cyrillic-in-koi8-r")
        << "koi8-r" << QString::fromUtf8("/* Шапка */")
        << QByteArray("/* GENERATED BY STYLEWRIGHT */\r\n/* \xFB\xC1\xD0\xCB\xC1 */\r\n");
    // The euro sign is the single byte 0x80 in windows-1252, so its character number cannot simply
    // be cut down to a byte.
    QTest::newRow("euro-in-1252") << "windows-1252" << QString::fromUtf8("x€")
                                  << QByteArray("/* GENERATED BY STYLEWRIGHT */\r\nx\x80\r\n");
}

void TestStyleRules::fileBytes()
{
    QFETCH(QString, codePage);
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QByteArray bytes;
    // Starts at a value that is neither -1 nor a position in these texts, so the check below
    // proves that a success really sets it to -1.
    qsizetype bad = 99;
    QVERIFY(stylesheetBytes(text, &bytes, &bad, page(codePage.toLatin1().constData())));
    QCOMPARE(bad, -1);
    QCOMPARE(bytes, expected);
}

void TestStyleRules::unencodableCharacterIsFound()
{
    // The content is a marker: when a character cannot be encoded, the output must stay as the
    // caller had it, with no half-made bytes.
    QByteArray bytes("untouched");
    qsizetype bad = -1;
    const QString text = QString::fromUtf8("p\r\n{\r\ncontent: \"\xE2\x98\x85\";\r\n}");
    QVERIFY(!stylesheetBytes(text, &bytes, &bad, page("windows-1251")));
    // The position counts QString characters from the start of the text, line breaks included;
    // here the star is at index 16.
    QCOMPARE(bad, text.indexOf(QChar(0x2605)));
    QCOMPARE(bytes, QByteArray("untouched"));
}

void TestStyleRules::saveWritesBytes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("empty")); // no extension is added
    const SaveResult r = SaveStylesheet(path, QString(), page("windows-1251"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(testenv::readAll(path), QByteArray("/* GENERATED BY STYLEWRIGHT */\r\n\r\n"));
    QVERIFY(!QFile::exists(path + QStringLiteral(".css")));
}

void TestStyleRules::saveReplacesAnExistingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.css"));
    // The old file is far longer than the new text, so a save that wrote over it without cutting
    // it off would leave a tail of x behind.
    QVERIFY(testenv::writeAll(path, QByteArray(5000, 'x')));
    // Read permission for the group is set on purpose, because a replacement file made afresh need
    // not have it.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const SaveResult r = SaveStylesheet(path, QStringLiteral("b\r\n{\r\n}\r\n\r\n"),
                                        page("windows-1251"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(testenv::readAll(path),
             QByteArray("/* GENERATED BY STYLEWRIGHT */\r\nb\r\n{\r\n}\r\n\r\n\r\n"));
    // The replaced file keeps the old access: the group may still read it, and others have not
    // gained the right to.
    QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions(QFile::ReadGroup));
}

void TestStyleRules::failedSaveLeavesExistingFileWhole_data()
{
    QTest::addColumn<QString>("target"); // relative to the folder; "%F" is the existing file
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("unencodable");
    // A regular file stands where the path needs a folder, so nothing can be made below it.
    QTest::newRow("parent-is-a-regular-file") << "%F/inner.css"
                                              << "p\r\n{\r\n}\r\n\r\n"
                                              << false;
    QTest::newRow("target-is-a-directory") << "sub"
                                           << "p\r\n{\r\n}\r\n\r\n"
                                           << false;
    QTest::newRow("missing-folder") << "nowhere/at/all.css"
                                    << "p" << false;
    QTest::newRow("empty-name") << ""
                                << "p" << false;
    // The target is the existing file itself and could be written. The save must fail on the text
    // alone and still leave the old bytes in place.
    QTest::newRow("character-outside-code-page")
        << "%F" << QString::fromUtf8("p { content: \"☃\"; }") << true;
}

void TestStyleRules::failedSaveLeavesExistingFileWhole()
{
    QFETCH(QString, target);
    QFETCH(QString, text);
    QFETCH(bool, unencodable);
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("old.css"));
    const QByteArray old("/* GENERATED BY STYLEWRIGHT */\r\nold\r\n");
    QVERIFY(testenv::writeAll(existing, old));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QString path;
    // An empty target has to stay an empty path; dir.filePath() would turn it into a path to the
    // folder.
    if (!target.isEmpty()) {
        // mid(2) drops the "%F" mark, so "%F/inner.css" becomes the path of old.css followed by
        // "/inner.css".
        path = target.startsWith(QStringLiteral("%F")) ? existing + target.mid(2)
                                                       : dir.filePath(target);
    }
    const SaveResult r = SaveStylesheet(path, text, page("windows-1251"));
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    // A position of 0 or more marks a failure of encoding; failures of the file system leave it
    // negative. saveFailureMessage() is tested further down on the same difference.
    QCOMPARE(r.firstUnencodable >= 0, unencodable);
    QCOMPARE(testenv::readAll(existing), old);
    // Nothing but the two things made above is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({QStringLiteral("old.css"), QStringLiteral("sub")}));
}

void TestStyleRules::fullDiskLeavesExistingFileWhole()
{
    // A child process with a small file-size limit stands in for a full disk.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.css"));
    const QByteArray old("/* GENERATED BY STYLEWRIGHT */\r\nkeep me\r\n");
    QVERIFY(testenv::writeAll(path, old));
    // With 200000 characters the text goes far beyond the limit of 4096 bytes set below, so the
    // write fails after it could have begun.
    const QString text(200000, QLatin1Char('a'));

    // The limit is set in the child, since a process could not raise it again after lowering the
    // hard limit too; the parent can still write files for the tests that follow.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN); // let write() fail with EFBIG instead of a signal
        struct rlimit limit {
            4096, 4096
        };
        setrlimit(RLIMIT_FSIZE, &limit);
        const SaveResult r = SaveStylesheet(path, text, page("windows-1251"));
        // _exit() leaves without running destructors, so the child's copy of dir does not delete
        // the folder that the parent is about to inspect. It also keeps the child from flushing
        // test output buffered before the fork a second time.
        _exit(r.ok ? 0 : 3);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status to read, so this has to be known before the
    // next check.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 3); // the save reported its failure
    QCOMPARE(testenv::readAll(path), old);
    // Hidden files are listed too, so a temporary file left behind under a dotted name would show
    // up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("big.css")}));
}

void TestStyleRules::failureMessages()
{
    const QString text = QString::fromUtf8("p\r\n{\r\ncontent: \"☃\";\r\n}");
    SaveResult r;
    r.firstUnencodable = text.indexOf(QChar(0x2603));
    QCOMPARE(saveFailureMessage(QStringLiteral("/x/site.css"), text, r, page("windows-1251")),
             QString::fromUtf8("The file was not saved: the character \"☃\" (U+2603) in line 3 "
                               "cannot be written in the windows-1251 code page."));

    // U+1F600 takes two QString characters, a surrogate pair. Index 1 points at the first of them,
    // and the message must name the whole code point and not half of the pair.
    const QString astral = QStringLiteral("a") + QString::fromUcs4(U"\U0001F600");
    r.firstUnencodable = 1;
    QVERIFY(saveFailureMessage(QString(), astral, r, page("windows-1251"))
                .contains(QStringLiteral("(U+1F600) in line 1")));

    // Starting from a fresh result clears the position set above, so the message uses the error
    // text and the path instead of naming a character.
    r = SaveResult();
    r.error = QStringLiteral("Permission denied");
    QCOMPARE(saveFailureMessage(QStringLiteral("/x/site.css"), text, r, page("windows-1251")),
             QStringLiteral("The file /x/site.css was not saved: Permission denied"));
}

void TestStyleRules::documentSeparatorsBecomeCrLf_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    // The raw text of a document separates paragraphs with U+2029 and breaks lines within one with
    // U+2028; both must become CR LF before the text is saved.
    QTest::newRow("paragraphs") << QStringLiteral("a\u2029b\u2029") << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("line-separator") << QStringLiteral("a\u2028b") << QStringLiteral("a\r\nb");
    // The no-break space must stay as it is, which it would not if the text were taken with
    // toPlainText().
    QTest::newRow("nbsp-kept") << QStringLiteral("a\u00A0b") << QStringLiteral("a\u00A0b");
}

void TestStyleRules::documentSeparatorsBecomeCrLf()
{
    QFETCH(QString, raw);
    QFETCH(QString, expected);
    QCOMPARE(crLfFromDocumentText(raw), expected);
}

void TestStyleRules::tipTextAndTitle()
{
    QCOMPARE(tipTitle(), QStringLiteral("Stylewright: Tip"));
    // The expected text includes the CR LF that puts the link element on a line of its own;
    // FILE_NAME stays in it literally.
    QCOMPARE(tipText(),
             QStringLiteral("To apply CSS to a document, enter beetween <head> and </head> the "
                            "following code:\r\n<link rel=\"stylesheet\" type=\"text/css\" "
                            "href=\"FILE_NAME.css\">"));
}

// Nothing tested here needs a window or an event loop, so no application object is created.
QTEST_APPLESS_MAIN(TestStyleRules)
#include "test_stylerules.moc"
