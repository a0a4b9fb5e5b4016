// The key map without a window: clashes, taking a key from another command, the designed
// keys, and what the settings store holds.
#include "keys/keymap.h"
#include "common/settingsstore.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A default-made key sequence is empty. It stands for "no key": as a designed entry it holds the
// first place in Redo's list, and passed to setKey it clears a command.
const QKeySequence kNone;

/** Four commands as the menus give them; Redo shows no key but has two hidden ones. */
KeyMap sample()
{
    // Built anew and returned by value at each call, so what one case does to its map does not
    // reach another.
    KeyMap map;
    map.addCommand(QStringLiteral("mnuFileNew"), QStringLiteral("File > New"),
                   {QKeySequence(QStringLiteral("Ctrl+N"))});
    map.addCommand(QStringLiteral("mnuEditCut"), QStringLiteral("Edit > Cut"),
                   {QKeySequence(QStringLiteral("Ctrl+X"))});
    map.addCommand(QStringLiteral("mnuEditRedo"), QStringLiteral("Edit > Redo"),
                   {kNone, QKeySequence(QStringLiteral("Ctrl+Y")),
                    QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    map.addCommand(QStringLiteral("mnuInsertDate"), QStringLiteral("Insert > Date Only"), {});
    return map;
}

// Turns a comma-separated text into the expected list, so "Ctrl+Y, Ctrl+Shift+Z" gives two
// sequences. Spaces around each part are trimmed. A key that is itself a comma cannot be written
// this way.
QList<QKeySequence> keys(const char *text)
{
    QList<QKeySequence> out;
    for (const QString &k : QString::fromLatin1(text).split(u',', Qt::SkipEmptyParts))
        out << QKeySequence(k.trimmed());
    return out;
}

// These two name the place that KeyMap::store writes to and load reads from. Where a case handles
// the raw file, the header is spelled out as [Keys], so it must change along with kSection.
const QString kApp = QStringLiteral("Tagloom");
const QString kSection = QStringLiteral("Keys");

} // namespace

// Qt Test calls the private slots in order and runs init before each case and each data row. A
// slot ending in _data fills the table that the slot of the same name fetches its columns from.
class TestKeyMap : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void clashWith_data();
    void clashWith();
    void takingAKeyLeavesTheOtherKeysOfItsHolder();
    void designedKeysKeepTheirHiddenEntries();
    void resetBringsEveryDesignedKeyBack();
    void fromText_data();
    void fromText();
    void storeHoldsOnlyTheChangedCommands();
    void loadReadsWhatStoreWrote();
    void load_data();
    void load();

private:
    // Must live as long as the case runs, since the directory is deleted with its object. init
    // replaces it, which drops the previous directory only after the new one exists.
    std::unique_ptr<QTemporaryDir> m_config;
};

void TestKeyMap::init()
{
    // A settings file of its own for every case and row: the store's reader keeps what it
    // read of a file, so rewriting one file within a second could go unseen.
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    testenv::isolateSettings(*m_config);
}

void TestKeyMap::clashWith_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("holder");
    QTest::newRow("free-key") << "mnuInsertDate"
                              << "Ctrl+Alt+D"
                              << "";
    QTest::newRow("held-by-another") << "mnuInsertDate"
                                     << "Ctrl+N"
                                     << "mnuFileNew";
    QTest::newRow("its-own-key") << "mnuFileNew"
                                 << "Ctrl+N"
                                 << "";
    // Redo's list holds an empty entry, yet asking about an empty key must not name Redo: having
    // no key is no clash.
    QTest::newRow("empty-key") << "mnuInsertDate"
                               << ""
                               << "";
    // Ctrl+Shift+Z is the last of Redo's three entries and the menu does not show it, but it
    // counts as taken all the same.
    QTest::newRow("hidden-extra-key") << "mnuEditCut"
                                      << "Ctrl+Shift+Z"
                                      << "mnuEditRedo";
    QTest::newRow("same-letter-other-modifiers") << "mnuInsertDate"
                                                 << "Ctrl+Shift+N"
                                                 << "";
}

void TestKeyMap::clashWith()
{
    QFETCH(QString, command);
    QFETCH(QString, key);
    QFETCH(QString, holder);
    // An empty and a null QString compare equal, so the row's "" matches either kind of empty
    // answer.
    QCOMPARE(sample().clashWith(command, QKeySequence(key)), holder);
}

void TestKeyMap::takingAKeyLeavesTheOtherKeysOfItsHolder()
{
    KeyMap map = sample();
    QStringList from;
    QVERIFY(
        map.setKey(QStringLiteral("mnuInsertDate"), QKeySequence(QStringLiteral("Ctrl+Y")), &from));
    QCOMPARE(from, QStringList{QStringLiteral("mnuEditRedo")});
    QCOMPARE(map.keys(QStringLiteral("mnuInsertDate")), keys("Ctrl+Y"));
    QCOMPARE(map.keys(QStringLiteral("mnuEditRedo")), keys("Ctrl+Shift+Z"));
    // Losing a key counts as a change of Redo, though setKey was called for another command.
    QVERIFY(!map.isDesigned(QStringLiteral("mnuEditRedo")));
    // Now changed, Redo's list has no empty entry left.
    QCOMPARE(map.shortcutsFor(QStringLiteral("mnuEditRedo")), keys("Ctrl+Shift+Z"));
    QCOMPARE(map.clashWith(QStringLiteral("mnuFileNew"), QKeySequence(QStringLiteral("Ctrl+Y"))),
             QStringLiteral("mnuInsertDate"));
    // Giving a command a new key drops its old one; an unknown command changes nothing.
    QVERIFY(map.setKey(QStringLiteral("mnuFileNew"), QKeySequence(QStringLiteral("F2"))));
    QCOMPARE(map.clashWith(QStringLiteral("mnuEditCut"), QKeySequence(QStringLiteral("Ctrl+N"))),
             QString());
    // F2 belongs to mnuFileNew by now. The call must fail without taking the key from its holder,
    // which the next check proves.
    QVERIFY(!map.setKey(QStringLiteral("mnuNoSuch"), QKeySequence(QStringLiteral("F2"))));
    QCOMPARE(map.keys(QStringLiteral("mnuFileNew")), keys("F2"));
    // Cleared: no key at all.
    QVERIFY(map.setKey(QStringLiteral("mnuEditCut"), kNone));
    // Both lists are empty, not a list of one empty sequence, so a caller can test for "no key"
    // with isEmpty.
    QVERIFY(map.keys(QStringLiteral("mnuEditCut")).isEmpty());
    QVERIFY(map.shortcutsFor(QStringLiteral("mnuEditCut")).isEmpty());
}

void TestKeyMap::designedKeysKeepTheirHiddenEntries()
{
    const KeyMap map = sample();
    const QString redo = QStringLiteral("mnuEditRedo");
    QVERIFY(map.isDesigned(redo));
    // The menu shows the first entry: empty, as designed.
    QCOMPARE(map.shortcutsFor(redo),
             (QList<QKeySequence>{kNone, QKeySequence(QStringLiteral("Ctrl+Y")),
                                  QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
    // keys leaves out the empty first entry that shortcutsFor keeps for the menu, so the same
    // command gives two entries here and three there.
    QCOMPARE(map.keys(redo), keys("Ctrl+Y, Ctrl+Shift+Z"));
    QCOMPARE(KeyMap::displayText(map.keys(redo)), QStringLiteral("Ctrl+Y, Ctrl+Shift+Z"));
    QCOMPARE(map.command(QStringLiteral("mnuEditCut"))->caption, QStringLiteral("Edit > Cut"));
}

void TestKeyMap::resetBringsEveryDesignedKeyBack()
{
    KeyMap map = sample();
    // The three calls change all four commands, because this first one also takes Ctrl+N from
    // mnuFileNew.
    map.setKey(QStringLiteral("mnuInsertDate"), QKeySequence(QStringLiteral("Ctrl+N")));
    map.setKey(QStringLiteral("mnuEditRedo"), kNone);
    map.setKey(QStringLiteral("mnuEditCut"), QKeySequence(QStringLiteral("F9")));
    map.resetToDesigned();
    // The expected lists come from an untouched map, so a change that damaged the designed lists
    // themselves would show.
    const KeyMap fresh = sample();
    for (const KeyMap::Command &c : fresh.commands()) {
        QVERIFY2(map.isDesigned(c.name), qPrintable(c.name));
        QCOMPARE(map.shortcutsFor(c.name), c.designed);
    }
}

void TestKeyMap::fromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("portable"); // what toText gives back
    QTest::newRow("one-key") << "Ctrl+Shift+K" << true << "Ctrl+Shift+K";
    QTest::newRow("two-keys") << "Ctrl+Y; Ctrl+Shift+Z" << true << "Ctrl+Y; Ctrl+Shift+Z";
    QTest::newRow("none") << "" << true << "";
    QTest::newRow("function-key") << "F12" << true << "F12";
    QTest::newRow("lower-case") << "ctrl+s" << true << "Ctrl+S";
    QTest::newRow("not-a-key") << "Ctrl+Banana" << false << "";
    QTest::newRow("words") << "hello world" << false << "";
    // One unreadable part fails the whole text; Ctrl+Y is not accepted alone.
    QTest::newRow("one-bad-of-two") << "Ctrl+Y; Ctrl+Nope" << false << "";
}

void TestKeyMap::fromText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, portable);
    QList<QKeySequence> parsed;
    QCOMPARE(KeyMap::fromText(text, &parsed), valid);
    if (valid)
        QCOMPARE(KeyMap::toText(parsed), portable);
}

void TestKeyMap::storeHoldsOnlyTheChangedCommands()
{
    SettingsStore store;
    KeyMap map = sample();
    map.store(store);
    QVERIFY(store.ReadSection(kApp, kSection).isEmpty());

    map.setKey(QStringLiteral("mnuInsertDate"), QKeySequence(QStringLiteral("Ctrl+N")));
    map.store(store);
    // The one given a key and the one that lost it (now with none).
    const QList<SettingsStore::Row> rows = store.ReadSection(kApp, kSection);
    // An empty value is a real row: it says the command has no key, while a missing row means the
    // designed ones.
    QCOMPARE(rows, (QList<SettingsStore::Row>{{QStringLiteral("mnuFileNew"), QString()},
                                              {QStringLiteral("mnuInsertDate"),
                                               QStringLiteral("Ctrl+N")}}));
    // Back to the designed keys: the section goes.
    map.resetToDesigned();
    map.store(store);
    QVERIFY(store.ReadSection(kApp, kSection).isEmpty());
    // An empty list of rows cannot tell a section without rows from no section, so the raw file is
    // searched for the header.
    QVERIFY(!testenv::readAll(SettingsStore::filePath(kApp)).contains("[Keys]"));
}

void TestKeyMap::loadReadsWhatStoreWrote()
{
    SettingsStore store;
    KeyMap map = sample();
    map.setKey(QStringLiteral("mnuInsertDate"), QKeySequence(QStringLiteral("Ctrl+Y")));
    map.setKey(QStringLiteral("mnuEditCut"), kNone);
    // This key contains the semicolon that toText puts between keys, so reading it back must not
    // split it in two.
    map.setKey(QStringLiteral("mnuFileNew"), QKeySequence(QStringLiteral("Ctrl+Shift+;")));
    map.store(store);

    KeyMap next = sample();
    next.load(store);
    for (const KeyMap::Command &c : map.commands()) {
        QCOMPARE(next.keys(c.name), map.keys(c.name));
        QCOMPARE(next.shortcutsFor(c.name), map.shortcutsFor(c.name));
    }
}

void TestKeyMap::load_data()
{
    QTest::addColumn<QString>("file"); // the [Keys] section's lines
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected"); // its keys after load, ", " between
    QTest::addColumn<bool>("designed");
    QTest::newRow("nothing-stored") << ""
                                    << "mnuEditCut"
                                    << "Ctrl+X" << true;
    QTest::newRow("changed") << "mnuEditCut=F9"
                             << "mnuEditCut"
                             << "F9" << false;
    // Nothing after the equals sign means the key was removed. Compare nothing-stored, where the
    // missing line leaves Ctrl+X in place.
    QTest::newRow("cleared") << "mnuEditCut="
                             << "mnuEditCut"
                             << "" << false;
    QTest::newRow("two-keys") << "mnuInsertDate=\"F5; F6\""
                              << "mnuInsertDate"
                              << "F5, F6" << false;
    // An unreadable value counts as no line at all: the command keeps Ctrl+X and still passes as
    // designed.
    QTest::newRow("not-a-key-keeps-designed") << "mnuEditCut=Ctrl+Wibble"
                                              << "mnuEditCut"
                                              << "Ctrl+X" << true;
    QTest::newRow("unknown-command-ignored") << "mnuGone=Ctrl+X"
                                             << "mnuEditCut"
                                             << "Ctrl+X" << true;
    // Hand-written: a stored key wins over another command's designed key.
    QTest::newRow("stored-key-taken-from-designed") << "mnuInsertDate=Ctrl+X"
                                                    << "mnuEditCut"
                                                    << "" << false;
    // Redo loses only Ctrl+Y and so ends as changed, though the file has no line for it.
    QTest::newRow("stored-key-from-hidden-entry") << "mnuInsertDate=Ctrl+Y"
                                                  << "mnuEditRedo"
                                                  << "Ctrl+Shift+Z" << false;
}

void TestKeyMap::load()
{
    QFETCH(QString, file);
    QFETCH(QString, command);
    QFETCH(QString, expected);
    QFETCH(bool, designed);
    const QString path = SettingsStore::filePath(kApp);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(testenv::writeAll(path, "[Keys]\n" + file.toUtf8() + "\n"));
    SettingsStore store;
    KeyMap map = sample();
    map.load(store);
    QCOMPARE(KeyMap::displayText(map.keys(command)), expected);
    QCOMPARE(map.isDesigned(command), designed);
}

// No GUI application is made: key sequences can be parsed and compared without one. The moc file
// is included below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestKeyMap)
#include "test_keymap.moc"
