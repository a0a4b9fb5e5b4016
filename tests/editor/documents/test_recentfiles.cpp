// The recent-files list: its rules, its menu items, its stored form and choosing an item.
#include "documents/documents.h"
#include "documents/recentfiles.h"
#include "preview/frmpreferences.h"
#include "preview/preferences.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/nativepath.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/editortestbase.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Answer = Dialogs::Answer;
using Kind = ScriptedDialogs::Kind;
using Rows = QList<QPair<QString, QString>>;

namespace {
// The list is stored under this application name in the section below, one path for each key, with
// "0" the newest.
const QString kApp = QStringLiteral("Tagloom");
const QString kMenu = QStringLiteral("Menu");
} // namespace

// Checks the list at three levels. recentlist::added and fromRows are tested as plain functions on
// string lists, with no editor involved. The middle tests open files and compare the entries, the
// menu items and the stored section, with restart() standing for the next run: a list crosses it
// only by StoreList before and LoadList after. The last tests choose an item and look at the
// document, the prompts and the files on disk. Dialogs are scripted, so answers must be queued
// before the action that asks.
class TestRecentFiles : public EditorTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void added_data();
    void added();
    void fromRows_data();
    void fromRows();

    void firstStartShowsNoItems();
    void sevenFilesKeepSixNewestInMenu();
    void reopeningKeepsOrder();
    void caseDifferentPathsAreTwoEntries();
    void commandLineFileGoesOnTopOfStoredList();
    void listSurvivesRestart();
    void byteNameSurvivesRestart();
    void emptyListStoresNothing();
    void clearingRemovesStoredSectionOnly();
    void ampersandInPathIsShownNotTakenAsAccessKey();

    void choosingItemLoadsIt();
    void choosingItemWithChanges_data();
    void choosingItemWithChanges();
    void choosingMissingFileChangesNothing();
    void choosingNonTextFileLeavesEmptyUnnamedDocument();

private:
    // Only builds the name; nothing is created, which suits files that a test expects the editor
    // to write.
    QString path(const QString &name) const { return m_files->path() + QLatin1Char('/') + name; }
    QString makeFile(const QString &name, const QByteArray &bytes)
    {
        const QString p = path(name);
        return testenv::writeAll(p, bytes) ? p : QString();
    }
    // Goes through the open dialog, whose answer is queued first, so the file enters the list the
    // way a user's choice does.
    void open(const QString &p)
    {
        m_dialogs.files.enqueue(p);
        m_editor->documents()->OpenDocument();
    }
    RecentFiles *recent() { return m_editor->recent(); }
    // Collects the visible items from the top down. It takes each item's data, which is the exact
    // path, and not its text, where an ampersand is doubled and a byte name is shown as letters.
    // Hidden items are left out, so the result can be compared with entries() directly.
    QStringList shownCaptions()
    {
        QStringList out;
        for (int i = 0; i < recentlist::kLimit; ++i) {
            QAction *a = m_editor->main()->menuItem(QStringLiteral("mnuFileRecent%1").arg(i));
            if (a && a->isVisible())
                out << a->data().toString();
        }
        return out;
    }

    QTemporaryDir m_config;
};

void TestRecentFiles::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Comes before any editor opens, so that storing and clearing lists can't touch the user's own
    // settings.
    testenv::isolateSettings(m_config);
}

void TestRecentFiles::init()
{
    // A new editor for each row, so no list carries over from the row before.
    QVERIFY(openFreshEditor());
}

void TestRecentFiles::cleanup()
{
    closeEditor();
}

void TestRecentFiles::added_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("expected");
    // Newest first, so "/a" is the oldest and the one to go when a seventh path comes in.
    const QStringList six{"/f", "/e", "/d", "/c", "/b", "/a"};
    QTest::newRow("first") << QStringList() << "/a" << QStringList{"/a"};
    QTest::newRow("new-on-top") << QStringList{"/a"} << "/b" << QStringList{"/b", "/a"};
    // A path already listed stays where it is: opening "/a" again does not lift it above "/b".
    QTest::newRow("listed-keeps-place")
        << QStringList{"/b", "/a", "/c"} << "/a" << QStringList{"/b", "/a", "/c"};
    QTest::newRow("seventh-drops-oldest")
        << six << "/g" << QStringList{"/g", "/f", "/e", "/d", "/c", "/b"};
    // The lookup has to come before the trimming: a full list that already holds the path loses
    // nothing.
    QTest::newRow("full-list-listed-path") << six << "/a" << six;
    // Paths are compared letter by letter, so a difference in case alone makes a new entry.
    QTest::newRow("case-differs") << QStringList{"/x/Page.htm"} << "/x/page.htm"
                                  << QStringList{"/x/page.htm", "/x/Page.htm"};
}

void TestRecentFiles::added()
{
    QFETCH(QStringList, list);
    QFETCH(QString, path);
    QFETCH(QStringList, expected);
    QCOMPARE(recentlist::added(list, path), expected);
}

void TestRecentFiles::fromRows_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("in-order") << Rows{{"0", "/a"}, {"1", "/b"}} << QStringList{"/a", "/b"};
    // The number in the key gives the place, whatever order the store returns its rows in.
    QTest::newRow("by-key-not-row-order")
        << Rows{{"1", "/b"}, {"0", "/a"}} << QStringList{"/a", "/b"};
    // Keys 0 and 3 become places 0 and 1; the missing numbers leave no blank items.
    QTest::newRow("gap-closes-up") << Rows{{"0", "/a"}, {"3", "/d"}} << QStringList{"/a", "/d"};
    // Only "0" to "5" written plainly are keys of the list. 6 is past the limit, -1 is below it,
    // "x" is no number, and "01" is not the form in which 1 is stored.
    QTest::newRow("foreign-keys-skipped")
        << Rows{{"0", "/a"}, {"6", "/g"}, {"x", "/x"}, {"-1", "/m"}, {"01", "/o"}}
        << QStringList{"/a"};
    QTest::newRow("empty-path-skipped")
        << Rows{{"0", "/a"}, {"1", ""}, {"2", "/c"}} << QStringList{"/a", "/c"};
    QTest::newRow("repeat-skipped") << Rows{{"0", "/a"}, {"1", "/a"}} << QStringList{"/a"};
}

void TestRecentFiles::fromRows()
{
    // The alias Rows is needed here, since a type with a comma in it would be split into two macro
    // arguments.
    QFETCH(Rows, rows);
    QFETCH(QStringList, expected);
    QCOMPARE(recentlist::fromRows(rows), expected);
}

// Item 0 exists from the start but is hidden and blank, so tests and code can find it by name
// before there is any file to show.
void TestRecentFiles::firstStartShowsNoItems()
{
    recent()->LoadList();
    frmMain *w = m_editor->main();
    QAction *item0 = w->menuItem(QStringLiteral("mnuFileRecent0"));
    QVERIFY(item0);
    QVERIFY(!item0->isVisible());
    QVERIFY(item0->text().isEmpty());
    QVERIFY(w->menuItem(QStringLiteral("sep6"))->isVisible());
    // With no item visible between them the two separators are neighbours, and a menu with
    // collapsible separators would show just one of them.
    QVERIFY(!w->menu(QStringLiteral("mnuFile"))->separatorsCollapsible());
    // Item 0 stands between the two separators.
    const QList<QAction *> actions = w->menu(QStringLiteral("mnuFile"))->actions();
    const qsizetype at = actions.indexOf(item0);
    QCOMPARE(actions.at(at + 1), w->menuItem(QStringLiteral("sep6")));
    QCOMPARE(actions.at(at - 1), w->menuItem(QStringLiteral("mnuFileRecentSeparator")));
    QVERIFY(recent()->entries().isEmpty());
}

void TestRecentFiles::sevenFilesKeepSixNewestInMenu()
{
    QStringList opened;
    for (int i = 1; i <= 7; ++i) {
        // Prepending keeps the newest first, like the list itself: f7 down to f1. The first six
        // are then f7 to f2, and f1 has dropped out.
        opened.prepend(makeFile(QStringLiteral("f%1.htm").arg(i), "x"));
        open(opened.first());
    }
    const QStringList expected = opened.mid(0, 6);
    QCOMPARE(recent()->entries(), expected);
    QCOMPARE(shownCaptions(), expected);
    QVERIFY(!recent()->entries().contains(path(QStringLiteral("f1.htm"))));
    QCOMPARE(m_editor->main()->menuItem(QStringLiteral("mnuFileRecent0"))->text(),
             path(QStringLiteral("f7.htm")));
    // The items are numbered 0 to 5, so there is none with the number 6.
    QVERIFY(!m_editor->main()->menuItem(QStringLiteral("mnuFileRecent6")));
}

void TestRecentFiles::reopeningKeepsOrder()
{
    const QString a = makeFile(QStringLiteral("a.htm"), "a");
    const QString b = makeFile(QStringLiteral("b.htm"), "b");
    const QString c = makeFile(QStringLiteral("c.htm"), "c");
    open(a);
    open(b);
    open(c);
    // The file is the current document again, as the name below shows, yet its entry stays last.
    open(a);
    QCOMPARE(recent()->entries(), (QStringList{c, b, a}));
    QCOMPARE(m_editor->documents()->fileName(), a);
}

// Needs a file system that tells case apart; elsewhere the second write would replace the first
// file.
void TestRecentFiles::caseDifferentPathsAreTwoEntries()
{
    const QString lower = makeFile(QStringLiteral("page.htm"), "lower");
    const QString upper = makeFile(QStringLiteral("PAGE.HTM"), "upper");
    open(lower);
    open(upper);
    QCOMPARE(recent()->entries(), (QStringList{upper, lower}));
}

void TestRecentFiles::commandLineFileGoesOnTopOfStoredList()
{
    // Written before LoadApplication, so the start finds a stored list. The path names no real
    // file, and the entry is kept all the same.
    m_store->WriteSetting(kApp, kMenu, QStringLiteral("0"), QStringLiteral("/stored/one.htm"));
    const QString p = makeFile(QStringLiteral("cmd.htm"), "cmd");
    m_editor->LoadApplication(p);
    QCOMPARE(recent()->entries(), (QStringList{p, QStringLiteral("/stored/one.htm")}));
}

void TestRecentFiles::listSurvivesRestart()
{
    QStringList opened;
    for (int i = 1; i <= 4; ++i) {
        opened.prepend(makeFile(QStringLiteral("r%1.htm").arg(i), "x"));
        open(opened.first());
    }
    // Stored by hand, because restart() alone is not relied on to save the list.
    recent()->StoreList();
    // Four files take the keys 0 to 3, which is why "3=" is looked for on disk below.
    QCOMPARE(m_store->ReadSection(kApp, kMenu).size(), 4);
    QCOMPARE(m_store->ReadSetting(kApp, kMenu, QStringLiteral("0"), QString()), opened.first());

    // On disk, not only in this process's settings cache.
    const QByteArray onDisk = testenv::readAll(SettingsStore::filePath(kApp));
    QVERIFY(onDisk.contains("[Menu]"));
    QVERIFY(onDisk.contains("3="));

    // The files need not exist any more to be listed again.
    QFile::remove(opened.last());
    restart();
    // A new editor begins with no entries; they come back only through LoadList.
    QVERIFY(recent()->entries().isEmpty());
    recent()->LoadList();
    QCOMPARE(recent()->entries(), opened);
    QCOMPARE(shownCaptions(), opened);
}

void TestRecentFiles::byteNameSurvivesRestart()
{
    // "Привет.htm" named in Windows-1251 bytes, which are not UTF-8.
    const QByteArray name("\xcf\xf0\xe8\xe2\xe5\xf2.htm");
    // Joined as bytes and then turned into a path string, because the name has no valid UTF-8
    // reading and an ordinary QString path would lose it.
    const QString bytePath = nativepath::fromNative(QFile::encodeName(m_files->path()) + '/'
                                                    + name);
    const QString plain = makeFile(QStringLiteral("plain.htm"), "x");
    open(plain);
    // Added directly, without opening: no such file is made, and the list does not ask for one. It
    // lands above the plain path and so gets key 0.
    recent()->AddRecentFile(bytePath);
    recent()->StoreList();
    const QString stored = m_store->ReadSetting(kApp, kMenu, QStringLiteral("0"), QString());
    QVERIFY2(stored.startsWith(QLatin1String("file:///")), qPrintable(stored));
    // U+FFFD would mean that a byte was replaced on the way, and the file could not be found
    // again.
    QVERIFY(!stored.contains(QChar(0xFFFD)));
    // A name that is UTF-8 is stored as it stands.
    QCOMPARE(m_store->ReadSetting(kApp, kMenu, QStringLiteral("1"), QString()), plain);

    restart();
    recent()->LoadList();
    QCOMPARE(recent()->entries(), (QStringList{bytePath, plain}));
    // The path must turn back into the same bytes, since a name that merely looks alike would open
    // nothing.
    QCOMPARE(nativepath::toNative(recent()->entries().first()),
             QFile::encodeName(m_files->path()) + '/' + name);
    // The menu item opens the bytes and shows the letters, read in the documents' code page.
    QAction *item = m_editor->main()->menuItem(QStringLiteral("mnuFileRecent0"));
    QVERIFY(item);
    QCOMPARE(item->data().toString(), bytePath);
    QVERIFY2(item->text().endsWith(QStringLiteral("/Привет.htm")), qPrintable(item->text()));
}

void TestRecentFiles::emptyListStoresNothing()
{
    recent()->StoreList();
    // Either is right: no settings file at all, or one without rows in this section.
    QVERIFY(!QFile::exists(SettingsStore::filePath(kApp))
            || m_store->ReadSection(kApp, kMenu).isEmpty());
    // The default "*" comes back only when the key is absent; a stored empty string would come
    // back as empty.
    QCOMPARE(m_store->ReadSetting(kApp, kMenu, QStringLiteral("0"), QStringLiteral("*")),
             QStringLiteral("*"));
}

void TestRecentFiles::clearingRemovesStoredSectionOnly()
{
    const QString a = makeFile(QStringLiteral("a.htm"), "a");
    open(a);
    recent()->StoreList();
    // A value in another section, to show that clearing removes one section and not the whole
    // file.
    m_store->WriteSetting(kApp, QStringLiteral("Settings"), QStringLiteral("IEPath"),
                          QStringLiteral("/kept"));
    frmPreferences *w = m_editor->preferences()->window();
    QTest::mouseClick(w->cmdClearRecentItems, Qt::LeftButton);
    QVERIFY(m_store->ReadSection(kApp, kMenu).isEmpty());
    QCOMPARE(m_store->ReadSetting(kApp, QStringLiteral("Settings"), QStringLiteral("IEPath"),
                                  QString()),
             QStringLiteral("/kept"));
    // The menu keeps its items for the rest of the run; clearing twice is harmless.
    QCOMPARE(shownCaptions(), QStringList{a});
    QTest::mouseClick(w->cmdClearRecentItems, Qt::LeftButton);
    // The entries outlive the clearing, so storing them again brings key 0 back.
    recent()->StoreList(); // the close stores what the menu holds
    QCOMPARE(m_store->ReadSetting(kApp, kMenu, QStringLiteral("0"), QString()), a);
}

void TestRecentFiles::ampersandInPathIsShownNotTakenAsAccessKey()
{
    const QString p = makeFile(QStringLiteral("R&D.htm"), "rd");
    open(p);
    QAction *item0 = m_editor->main()->menuItem(QStringLiteral("mnuFileRecent0"));
    // Two forms of one path: the data keeps "R&D.htm" for opening, while the text doubles the
    // sign, because a single & in an action's text marks an access key and is not drawn.
    QCOMPARE(item0->data().toString(), p);
    QCOMPARE(item0->text(), path(QStringLiteral("R&&D.htm")));
    QCOMPARE(recent()->entries(), QStringList{p});
}

void TestRecentFiles::choosingItemLoadsIt()
{
    const QString a = makeFile(QStringLiteral("a.htm"), "alpha");
    const QString b = makeFile(QStringLiteral("b.htm"), "beta");
    open(a);
    open(b);
    // Set before the item is chosen, so the colour found at position 0 shows that the load colours
    // the new text.
    m_editor->preferences()->window()->setTextColor(0x0000FF);
    // After a and then b the list is b, a, so item 1 is a.
    m_editor->main()->menuItem(QStringLiteral("mnuFileRecent1"))->trigger();
    TextField *field = m_editor->main()->txtMain;
    QCOMPARE(field->Text(), QStringLiteral("alpha"));
    QCOMPARE(m_editor->documents()->fileName(), a);
    QVERIFY(!m_editor->main()->text_is_changed);
    QCOMPARE(field->colorAt(0), quint32(0x0000FF));     // colours applied
    QCOMPARE(recent()->entries(), (QStringList{b, a})); // nothing moved
    QVERIFY(m_dialogs.messages().isEmpty());
}

// The changed document has no name, so answering yes also needs a file name, and only that row
// expects a save dialog.
void TestRecentFiles::choosingItemWithChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<bool>("saveDialog");
    QTest::newRow("yes-unnamed-saves-first") << int(Answer::Yes) << QStringLiteral("alpha") << true;
    QTest::newRow("no") << int(Answer::No) << QStringLiteral("alpha") << false;
    QTest::newRow("cancel-opens-nothing")
        << int(Answer::Cancel) << QStringLiteral("draft") << false;
}

// The file is opened first to get it into the list at place 0, then replaced by an unnamed draft
// with a change in it. Choosing the item must ask once about the draft. Yes saves it and then
// loads, no loads at once, and cancel leaves draft, name and changed flag alone.
void TestRecentFiles::choosingItemWithChanges()
{
    QFETCH(int, answer);
    QFETCH(QString, expectedText);
    QFETCH(bool, saveDialog);
    const QString a = makeFile(QStringLiteral("a.htm"), "alpha");
    open(a);
    m_editor->documents()->NewDocument();
    m_editor->main()->txtMain->SetText(QStringLiteral("draft"));
    m_dialogs.clear();
    m_dialogs.answers.enqueue(Answer(answer));
    const QString saved = path(QStringLiteral("draft.htm"));
    // Queued in every row; without a save dialog it is simply never taken.
    m_dialogs.files.enqueue(saved);
    recent()->OpenRecentFile(0);
    QCOMPARE(m_dialogs.messages(), QStringList{Documents::savePromptText()});
    QCOMPARE(m_dialogs.count(Kind::SaveFile), saveDialog ? 1 : 0);
    QCOMPARE(m_editor->main()->txtMain->Text(), expectedText);
    // The draft has no line end of its own, and the saved file has one added.
    if (saveDialog)
        QCOMPARE(testenv::readAll(saved), QByteArray("draft\r\n"));
    if (answer == int(Answer::Cancel)) {
        QVERIFY(m_editor->main()->text_is_changed);
        QCOMPARE(m_editor->documents()->fileName(), QString());
    } else {
        QVERIFY(!m_editor->main()->text_is_changed);
        QCOMPARE(m_editor->documents()->fileName(), a);
    }
    // The draft must never be written over the chosen file, whatever the answer.
    QCOMPARE(testenv::readAll(a), QByteArray("alpha"));
}

void TestRecentFiles::choosingMissingFileChangesNothing()
{
    const QString a = makeFile(QStringLiteral("a.htm"), "alpha");
    open(a);
    m_editor->main()->txtMain->SetText(QStringLiteral("edited"));
    // Removed after the edit, so there is both a change to lose and nothing to load.
    QVERIFY(QFile::remove(a));
    m_dialogs.clear();
    m_editor->main()->menuItem(QStringLiteral("mnuFileRecent0"))->trigger();
    // Not even the save prompt appears, so the file has to be looked for before the user is asked
    // about changes.
    QVERIFY(m_dialogs.asked.isEmpty());
    QCOMPARE(m_editor->main()->txtMain->Text(), QStringLiteral("edited"));
    QCOMPARE(m_editor->documents()->fileName(), a);
    QVERIFY(m_editor->main()->text_is_changed);
    // The missing file keeps its entry, and the item can work again if the file returns.
    QCOMPARE(recent()->entries(), QStringList{a});
}

void TestRecentFiles::choosingNonTextFileLeavesEmptyUnnamedDocument()
{
    const QString a = makeFile(QStringLiteral("a.htm"), "alpha");
    open(a);
    // Changed on disk after it was listed, so the item points to a file that exists but holds the
    // control byte 0x1A and is refused as text.
    testenv::writeAll(a, QByteArray("now binary \x1A"));
    recent()->OpenRecentFile(0);
    QVERIFY(m_dialogs.messages().isEmpty());
    // The old text and name are both gone: had the name stayed, a later save would write an empty
    // document over that file.
    QCOMPARE(m_editor->main()->txtMain->Text(), QString());
    QCOMPARE(m_editor->documents()->fileName(), QString());
}

QTEST_MAIN(TestRecentFiles)
#include "test_recentfiles.moc"
