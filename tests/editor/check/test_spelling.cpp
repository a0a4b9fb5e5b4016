// Spelling: which words of a page are checked, Hunspell with Debian's Russian and English
// dictionaries, the personal word list, and the squiggles and menu on a text field.
#include "check/checkcommands.h"
#include "check/speller.h"
#include "check/spellmarker.h"
#include "check/spellwords.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/testenv.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QtTest>

// Checks spelling from the bottom up: words are first cut out of page text, then judged by a
// Speller, then marked and corrected in a TextField through SpellMarker. The tests share one
// temporary folder, and those that build a Speller of their own give it a separate word list
// there, so a word added in one test does not become correct in another. initTestCase runs before
// the rest, and its failure stops them, since the expected errors depend on the Russian and
// English dictionaries being installed.
class TestSpelling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wordsOfAPage_data();
    void wordsOfAPage();
    void entityInsideAWordKeepsItsSpan();
    void pageLanguage_data();
    void pageLanguage();
    void mixedPageHasOneErrorInEachLanguage();
    void suggestionsForKnownMisspellings_data();
    void suggestionsForKnownMisspellings();
    void personalListSurvivesARestart();
    void unwritablePersonalListIsReported();
    void withoutDictionariesNothingFails();
    void squigglesAndTheirMenu();
    void asYouTypeMarksTheScreenOnly();

private:
    QTemporaryDir m_dir;
    QString personal(const QString &name) const { return m_dir.filePath(name); }
};

void TestSpelling::initTestCase()
{
    // The order matters: the folder must exist before the settings are pointed at it, and that is
    // done before the first Speller is built with its default arguments.
    QVERIFY(m_dir.isValid());
    testenv::isolateSettings(m_dir);
    Speller s;
    if (!s.activeDictionaries().contains(QStringLiteral("ru_RU"))
        || !s.activeDictionaries().contains(QStringLiteral("en_US")))
        QFAIL("hunspell-ru and hunspell-en-us are needed (scripts/setup.sh installs them)");
}

void TestSpelling::wordsOfAPage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    // Neither the class value nor the value of data-wrongg yields a word; just the text between
    // tags does.
    QTest::newRow("tags-and-attribute-names")
        << "<p class=\"wrongg\" data-wrongg=x>Hello <b>world</b></p>"
        << QStringList{"Hello", "world"};
    // The values of alt and title are text for a reader and are checked, in either kind of quotes,
    // while src is not. The "A" of "A nice tip" is missing from the list because a single letter
    // is not taken as a word.
    QTest::newRow("title-and-alt-values")
        << "<img src=\"pic.png\" alt=\"Red flower\" title='A nice tip'>"
        << QStringList{"Red", "flower", "nice", "tip"};
    QTest::newRow("urls-and-addresses")
        << "See http://example.com/speling and www.tesst.org or me@mail.ru /path/fille.html now"
        << QStringList{"See", "and", "or", "now"};
    // The '<p>' inside the script string must not be read as a tag that ends the script, or
    // "mispeled" and what follows would leak into the words.
    QTest::newRow("script-style-comment")
        << "<script>var mispeled = '<p>';</script><style>.clss{}</style><!-- commentt -->Done"
        << QStringList{"Done"};
    // Entities are decoded inside the word: &eacute; gives é and &#x44F; gives я. &shy; vanishes
    // and joins its halves, &nbsp; parts words, and a lone &amp; makes none.
    QTest::newRow("entities") << "caf&eacute; &amp; Hy&shy;phen &nbsp;more&#x44F;"
                              << QStringList{"café", "Hyphen", "moreя"};
    // An apostrophe or a hyphen belongs to a word only between letters, so "end-" loses its
    // hyphen. Anything with a digit or an underscore is dropped whole: "42nd" does not leave "nd"
    // behind.
    QTest::newRow("apostrophes-hyphens-digits")
        << "don't кто-то 42nd x_y end-" << QStringList{"don't", "кто-то", "end"};
    QTest::newRow("php") << "<?php echo $wrongg; ?>Text" << QStringList{"Text"};
    QTest::newRow("cyrillic-text") << "<p>Привет, <i>мир</i>!</p>" << QStringList{"Привет", "мир"};
}

void TestSpelling::wordsOfAPage()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QStringList got;
    for (const spellwords::Word &w : spellwords::extractWords(text))
        got << w.word;
    // Compares the lists in order, so the words must also come as they stand in the page.
    QCOMPARE(got, words);
}

void TestSpelling::entityInsideAWordKeepsItsSpan()
{
    const QString text = QStringLiteral("<p>Hy&shy;phen</p>");
    const QList<spellwords::Word> words = spellwords::extractWords(text);
    QCOMPARE(words.size(), 1);
    QCOMPARE(words[0].start, 3);
    // The span covers the source and not the decoded word: "Hy" 2, "&shy;" 5 and "phen" 4 make 11,
    // though "Hyphen" has 6 letters. A squiggle or a replacement based on the decoded length would
    // stop inside the source word.
    QCOMPARE(words[0].length, 11);
    // Only the words starting in the range, with the text before it read for its context.
    const QString tagged = QStringLiteral("<img alt=\"one two\"> three");
    // Offset 14 is the "t" of "two", in the middle of the alt value. The two words found are "two"
    // and "three"; "one" starts at 10 and is left out.
    const QList<spellwords::Word> later = spellwords::extractWords(tagged, 14);
    QCOMPARE(later.size(), 2);
    QCOMPARE(later[0].word, QStringLiteral("two"));
    // Starting in the Script context, the text up to </script> is code, so the single word is
    // "ok". It lies at the very end, which shows that an end of -1 does not cut the text short.
    QCOMPARE(spellwords::extractWords(QStringLiteral("var x = wrongg;</script> ok"), 0, -1,
                                      spellwords::Context::Script)
                 .size(),
             1);
}

void TestSpelling::pageLanguage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("language");
    // The region is cut off and, in the next row, capitals are lowered, so "ru-RU" and "EN" come
    // back as "ru" and "en".
    QTest::newRow("html-lang") << "<!DOCTYPE html><html lang=\"ru-RU\">"
                               << "ru";
    QTest::newRow("xml-lang") << "<html xml:lang='EN'>"
                              << "en";
    // "lang=de" here is text inside a paragraph and must not be taken for the attribute of <html>.
    QTest::newRow("none") << "<html><p>lang=de</p>"
                          << "";
}

void TestSpelling::pageLanguage()
{
    QFETCH(QString, text);
    QFETCH(QString, language);
    QCOMPARE(spellwords::pageLanguage(text), language);
}

void TestSpelling::mixedPageHasOneErrorInEachLanguage()
{
    // The page plants misspellings where they must be ignored: in the script, the style, a class
    // value, a URL and a file name. It is marked as Russian, yet its correct English words must
    // pass too, so a word is not judged by the page's language alone.
    const QString page = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"ru\"><head><title>Моя страница</title>\n"
        "<script>var badd = 'mistakke';</script><style>p { colr: red }</style></head>\n"
        "<body class=\"wrapperr\">\n<p>Мы пьём малако каждый день.</p>\n"
        "<p>This sentence has one mistake: recieve. See https://example.org/wrongg</p>\n"
        "<img src=\"kat.png\" alt=\"A black cat\">\n</body></html>\n");
    Speller speller(Speller::defaultDictionaryDirs(), personal(QStringLiteral("mixed.txt")));
    QStringList wrong;
    for (const spellwords::Word &w : spellwords::extractWords(page))
        if (!speller.isCorrect(w.word))
            wrong << w.word;
    // The exact list is compared, so a false error fails the test just as a missed one does.
    QCOMPARE(wrong, (QStringList{QStringLiteral("малако"), QStringLiteral("recieve")}));
}

void TestSpelling::suggestionsForKnownMisspellings_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("suggestion");
    QTest::newRow("english") << "recieve"
                             << "receive";
    QTest::newRow("russian") << "превет"
                             << "привет";
}

void TestSpelling::suggestionsForKnownMisspellings()
{
    QFETCH(QString, word);
    QFETCH(QString, suggestion);
    Speller speller(Speller::defaultDictionaryDirs(), personal(QStringLiteral("s.txt")));
    QVERIFY(!speller.isCorrect(word));
    const QStringList got = speller.suggestions(word);
    // The wanted word may stand anywhere in the list, since the order of suggestions is up to
    // Hunspell and its dictionary.
    QVERIFY2(got.contains(suggestion), qPrintable(got.join(u',')));
}

void TestSpelling::personalListSurvivesARestart()
{
    // The inner block destroys the first Speller before the file is read and a second one is built
    // on the same path, which stands in for a restart of the editor.
    const QString path = m_dir.filePath(QStringLiteral("data/tagloom/words.txt"));
    {
        Speller speller(Speller::defaultDictionaryDirs(), path);
        QVERIFY(!speller.isCorrect(QStringLiteral("Tagloomish")));
        QVERIFY(speller.addToPersonal(QStringLiteral("Tagloomish")));
        QVERIFY(speller.addToPersonal(QStringLiteral("Ёжикс")));
        speller.ignore(QStringLiteral("Onlyonce"));
        QVERIFY(speller.isCorrect(QStringLiteral("Onlyonce")));
    }
    // One word to a line in UTF-8, in the order added and with a newline after the last. The
    // ignored word must not be in the file.
    QCOMPARE(testenv::readAll(path), QStringLiteral("Tagloomish\nЁжикс\n").toUtf8());
    Speller again(Speller::defaultDictionaryDirs(), path);
    QVERIFY(again.isCorrect(QStringLiteral("Tagloomish")));
    QVERIFY(again.isCorrect(QStringLiteral("Ёжикс")));
    QVERIFY(!again.isCorrect(QStringLiteral("Onlyonce"))); // ignoring lasts one run
    // The default list lives under $XDG_DATA_HOME.
    QVERIFY(Speller::defaultPersonalPath().endsWith(QStringLiteral("/tagloom/words.txt")));
}

void TestSpelling::unwritablePersonalListIsReported()
{
    // A plain file where the path needs a folder makes writing fail for any user, while a folder
    // without write permission would not stop root.
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    QVERIFY(testenv::writeAll(blocker, "a file where a folder should be"));
    Speller speller(Speller::defaultDictionaryDirs(), blocker + QStringLiteral("/words.txt"));
    QVERIFY(!speller.addToPersonal(QStringLiteral("Zzyzxx")));
    QVERIFY(!speller.lastError().isEmpty());
    QVERIFY(speller.isCorrect(QStringLiteral("Zzyzxx"))); // still accepted in this run
}

void TestSpelling::withoutDictionariesNothingFails()
{
    const QString empty = m_dir.filePath(QStringLiteral("nodicts"));
    QVERIFY(QDir().mkpath(empty));
    // The one folder searched is empty, so dictionaries installed on the machine cannot slip in.
    Speller speller({empty}, personal(QStringLiteral("none.txt")));
    QVERIFY(!speller.hasDictionaries());
    // With nothing to judge by, a misspelling counts as correct; otherwise each word of a page
    // would be marked.
    QVERIFY(speller.isCorrect(QStringLiteral("recieve")));
    QVERIFY(speller.suggestions(QStringLiteral("recieve")).isEmpty());

    QMainWindow window;
    SettingsStore settings;
    CheckCommands commands(window, settings, nullptr, {empty});
    QMenu tools;
    commands.addToolsItems(&tools);
    // The menu then holds an item that says why checking is not to be had, and the two commands
    // are greyed out instead of failing when chosen.
    QAction *none = commands.action(QStringLiteral("mnuToolsSpellingNone"));
    QVERIFY(none);
    QVERIFY(none->text().contains(QStringLiteral("No dictionary")));
    QVERIFY(!commands.action(QStringLiteral("mnuToolsSpellingCheck"))->isEnabled());
    QVERIFY(!commands.action(QStringLiteral("mnuToolsSpellingAsIType"))->isEnabled());
}

void TestSpelling::squigglesAndTheirMenu()
{
    // Locals are destroyed in reverse order, so the marker goes before the speller it was given
    // and before the window that owns the field.
    QMainWindow window;
    auto *field = new TextField(&window);
    window.setCentralWidget(field);
    Speller speller(Speller::defaultDictionaryDirs(), personal(QStringLiteral("menu.txt")));
    SpellMarker marker(speller);
    marker.setField(field);
    const QString text = QStringLiteral("<p>Мы пьём малако. I recieve it.</p>");
    field->SetText(text);
    const QList<spellwords::Word> wrong = marker.markWholeText();
    QCOMPARE(wrong.size(), 2);
    const qsizetype ru = text.indexOf(QStringLiteral("малако"));
    const qsizetype en = text.indexOf(QStringLiteral("recieve"));
    // "малако" starts at offset 11 and has 6 letters: 11 to 16 are marked, and 17, the full stop,
    // is not.
    QVERIFY(marker.isMarked(ru) && marker.isMarked(ru + 5));
    QVERIFY(!marker.isMarked(ru + 6));
    QVERIFY(marker.isMarked(en));
    QVERIFY(!marker.isMarked(text.indexOf(QStringLiteral("пьём"))));
    QVERIFY(!marker.isMarked(1)); // the tag
    QVERIFY(!marker.menuAt(1, &window));

    // A suggestion replaces the word, and only the word.
    QMenu *menu = marker.menuAt(en + 2, &window);
    QVERIFY(menu);
    QAction *receive = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == QLatin1String("receive"))
            receive = a;
    QVERIFY(receive);
    receive->trigger();
    QCOMPARE(field->Text(), QStringLiteral("<p>Мы пьём малако. I receive it.</p>"));
    delete menu;

    // Add to Dictionary takes the squiggle away and remembers the word.
    menu = marker.menuAt(ru, &window);
    QVERIFY(menu);
    QAction *add = menu->findChild<QAction *>(QStringLiteral("mnuSpellingAdd"));
    QVERIFY(add);
    QCOMPARE(add->text(), QStringLiteral("Add to Dictionary"));
    QVERIFY(menu->findChild<QAction *>(QStringLiteral("mnuSpellingIgnore")));
    add->trigger();
    QVERIFY(!marker.isMarked(ru));
    // The menu's action reached the same Speller the test holds, not a copy of its word list.
    QVERIFY(speller.isCorrect(QStringLiteral("малако")));
    delete menu;
}

void TestSpelling::asYouTypeMarksTheScreenOnly()
{
    QMainWindow window;
    auto *field = new TextField(&window);
    window.setCentralWidget(field);
    window.resize(600, 400);
    window.show();
    // The marker has to know which lines are visible, so the window must really be on the screen
    // before marking begins.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Speller speller(Speller::defaultDictionaryDirs(), personal(QStringLiteral("screen.txt")));
    SpellMarker marker(speller);
    marker.setField(field);
    QString text;
    // Far more lines than a window 400 pixels high can show. Each has 20 characters, which puts
    // the first "recieve" at 8 and the last at 39988.
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("<p>line recieve</p>\n");
    field->SetText(text);
    marker.setAsYouType(true);
    const qsizetype first = text.indexOf(QStringLiteral("recieve"));
    const qsizetype last = text.lastIndexOf(QStringLiteral("recieve"));
    // Switching on marks the visible lines at once, with no wait in between; the delay tested
    // below applies to typing.
    QVERIFY(marker.isMarked(first));
    QVERIFY(!marker.isMarked(last)); // far below the screen
    // Typing a misspelt word gets its squiggle once typing stops.
    field->SetSelStart(0);
    field->SetSelText(QStringLiteral("wrongg "));
    // Checked before the event loop turns, so the delay timer cannot have fired yet. The next line
    // keeps the loop running until it does, with two seconds to spare for a slow machine.
    QVERIFY(!marker.isMarked(0));
    QTRY_VERIFY_WITH_TIMEOUT(marker.isMarked(0), SpellMarker::kDelayMs + 2000);
    // Off: every squiggle goes.
    marker.setAsYouType(false);
    QVERIFY(!marker.isMarked(0));
    // The seven characters typed at the start pushed the first "recieve" from 8 to 15.
    QVERIFY(!marker.isMarked(first + 7));
}

QTEST_MAIN(TestSpelling)
#include "test_spelling.moc"
