/*
 * Checks a store that keeps text values by application, section and key in an INI file, from
 * inside the process and from a second one. When TAGLOOM_SETTINGS_CHILD is set, main() runs one
 * read, section or write command through childMain() and exits; otherwise it runs the test cases.
 * runChild() starts this same executable in the child role, so a case can see what a process with
 * nothing in memory finds in the file. init() gives each case a new temporary folder, and config()
 * and conf() name the places in it that parent and child must agree on.
 */
#include "common/settingsstore.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {
const QString kApp = QStringLiteral("Tagloom");

// A child run of this test program: prints what a fresh process reads, one value a line
// as UTF-8 with the line break escaped.
int childMain()
{
    // The command is cut at '|': "write|Menu|0|/a, b.htm" gives the action, section, key and
    // value. A value that holds '|' itself cannot be passed this way. args.value() gives an empty
    // string for a part that was left out, so a short command does not read past the list.
    const QStringList args =
        QString::fromUtf8(qgetenv("TAGLOOM_SETTINGS_CHILD")).split(QLatin1Char('|'));
    SettingsStore store;
    if (args.value(0) == QLatin1String("read")) {
        // This default tells a missing key from a stored empty value, which prints as a bare "=".
        const QString v = store.ReadSetting(kApp, args.value(1), args.value(2),
                                            QStringLiteral("<default>"));
        // Percent-encoding also covers '=' and all that is not ASCII, so "x=y" prints as "=x%3Dy".
        // A raw '=' in the output is therefore the leading mark or, in a section line, the one
        // between key and value.
        std::printf("=%s\n", v.toUtf8().toPercentEncoding().constData());
    } else if (args.value(0) == QLatin1String("section")) {
        for (const SettingsStore::Row &r : store.ReadSection(kApp, args.value(1)))
            std::printf("=%s=%s\n", r.first.toUtf8().toPercentEncoding().constData(),
                        r.second.toUtf8().toPercentEncoding().constData());
    } else if (args.value(0) == QLatin1String("write")) {
        store.WriteSetting(kApp, args.value(1), args.value(2), args.value(3));
    }
    return 0;
}

// Runs one command in a new process and returns its decoded output lines. A child that does not
// end within 30 seconds or exits with another code than 0 gives the single line "<child failed>",
// which no case expects, so the comparison that follows fails and shows why. It needs the
// application object of the parent, which supplies the path of the executable.
QStringList runChild(const QString &config, const QString &command)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child leaves main() before init() could run, so the folder reaches it through the
    // environment. Without this it would look in whatever folder it inherits and not surely in the
    // one the case uses.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("TAGLOOM_SETTINGS_CHILD"), command);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(30000) || child.exitCode() != 0)
        return {QStringLiteral("<child failed>")};
    QStringList out;
    // Output that ends in a line break splits into one more, empty piece, which the '=' check
    // drops. A section row loses only its leading mark, so it comes back as "0=/docs/file0.htm"
    // once decoded. A write prints nothing and gives an empty list.
    for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith('=')) // each line is marked, so that an empty value shows
            out << QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(1)));
    return out;
}
} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test slot and again before each row of a slot that has a _data
    // partner, so rows do not share a file either.
    void init();

    void filePath();
    void defaults();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void replaceValue();
    void severalValuesAtOnceWriteTheSameFile();
    void sectionRows();
    void sectionOfOtherKeys();
    void deleteSection();
    void secondInstanceAndChildAgree();
    void childWritesParentReads();
    void handWrittenList();
    void brokenFileSetAside_data();
    void brokenFileSetAside();
    void directoryInPlace();
    void soundFileKept();
    void looksSound_data();
    void looksSound();

private:
    // Owns the folder of the running case. When init() puts a new one here, the old QTemporaryDir
    // is destroyed and removes its folder with all that the last case wrote.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString config() const { return m_dir->filePath(QStringLiteral("config")); }
    // The path where the store must keep its file for kApp. The filePath() case compares it with
    // the store's own answer; the cases that plant a file by hand, or look for the ".bad" one
    // beside it, depend on that match.
    QString conf() const { return config() + QStringLiteral("/Tagloom/Tagloom.conf"); }
};

// Each case has a store folder of its own.
void TestSettingsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // This has to come before a case makes its first store, because config() and conf() describe
    // the isolated folder and not the user's own settings.
    testenv::isolateSettings(*m_dir);
}

void TestSettingsStore::filePath()
{
    QCOMPARE(SettingsStore::filePath(kApp), conf());
}

void TestSettingsStore::defaults()
{
    SettingsStore store;
    // Nothing has been written yet, so this read has no file to look in and must fall back to the
    // default.
    QCOMPARE(store.ReadSetting(kApp, QStringLiteral("Menu"), QStringLiteral("0"),
                               QStringLiteral("*")),
             QStringLiteral("*"));
    // This write creates the file and the Settings section. The reads after it cover the two other
    // ways a value can be missing: an unknown key in a section that exists, and a section that
    // does not exist in a file that does.
    store.WriteSetting(kApp, QStringLiteral("Settings"), QStringLiteral("TextColor"),
                       QStringLiteral("0"));
    QCOMPARE(store.ReadSetting(kApp, QStringLiteral("Settings"), QStringLiteral("BackColor"),
                               QStringLiteral("16777215")),
             QStringLiteral("16777215"));
    // QCOMPARE takes a null and an empty QString as equal, so this asks for an empty result, not
    // for a null one.
    QCOMPARE(store.ReadSetting(kApp, QStringLiteral("Menu"), QStringLiteral("0"), QString()),
             QString());
    QVERIFY(store.ReadSection(kApp, QStringLiteral("Menu")).isEmpty());
    QVERIFY(QFileInfo(conf()).isFile());
}

void TestSettingsStore::valuesRoundTrip_data()
{
    // The rows hold characters with a meaning of their own in an INI file as QSettings reads it: a
    // comma separates list items, a semicolon starts a comment, a backslash starts an escape, '@'
    // leads a typed value such as @Invalid(), and blanks at the ends are dropped unless quoted.
    QTest::addColumn<QString>("value");
    QTest::newRow("comma") << "a,b";
    QTest::newRow("comma-space") << "a, b";
    QTest::newRow("path") << "/usr/bin/firefox";
    QTest::newRow("windows-path") << "C:\\Program Files\\Opera\\opera.exe";
    QTest::newRow("equals") << "x=y";
    QTest::newRow("semicolon") << "a;b";
    QTest::newRow("hash") << "#not a comment";
    QTest::newRow("quotes") << "\"quoted\" 'too'";
    QTest::newRow("at-sign") << "@Invalid()";
    QTest::newRow("cyrillic") << QStringLiteral(
        "/home/\u0438\u0432\u0430\u043D/\u0441\u0430\u0439\u0442.htm");
    QTest::newRow("leading-blank") << "  lead";
    QTest::newRow("trailing-blank") << "trail  ";
    QTest::newRow("only-blanks") << "   ";
    // An empty value must stay apart from a missing one: the reads below have "*" and "<default>"
    // as defaults, and neither may come back here.
    QTest::newRow("empty") << "";
    QTest::newRow("tab-and-breaks") << "a\tb\r\nc";
    QTest::newRow("brackets") << "[Menu]";
    QTest::newRow("number") << "16777215";
    QTest::newRow("percent") << "100%20";
}

void TestSettingsStore::valuesRoundTrip()
{
    QFETCH(QString, value);
    // Each call here uses a store object of its own, so the value must pass from one object to the
    // next and cannot merely sit in the one that wrote it.
    SettingsStore().WriteSetting(kApp, QStringLiteral("Menu"), QStringLiteral("0"), value);
    QCOMPARE(SettingsStore().ReadSetting(kApp, QStringLiteral("Menu"), QStringLiteral("0"),
                                         QStringLiteral("*")),
             value);
    QCOMPARE(SettingsStore().ReadSection(kApp, QStringLiteral("Menu")),
             (QList<SettingsStore::Row>{{QStringLiteral("0"), value}}));
    // A new process reads the same text from the file.
    QCOMPARE(runChild(config(), QStringLiteral("read|Menu|0")), QStringList{value});
}

void TestSettingsStore::replaceValue()
{
    SettingsStore store;
    store.WriteSetting(kApp, QStringLiteral("Settings"), QStringLiteral("IEPath"),
                       QStringLiteral("old"));
    store.WriteSetting(kApp, QStringLiteral("Settings"), QStringLiteral("IEPath"),
                       QStringLiteral("new"));
    QCOMPARE(store.ReadSetting(kApp, QStringLiteral("Settings"), QStringLiteral("IEPath"),
                               QString()),
             QStringLiteral("new"));
    // One row shows that the second write replaced the first and did not add a second line for the
    // same key.
    QCOMPARE(store.ReadSection(kApp, QStringLiteral("Settings")).size(), 1);
}

void TestSettingsStore::severalValuesAtOnceWriteTheSameFile()
{
    // Several keys at once give the file that writing them one by one gives, and leave
    // what else it holds alone.
    const QList<SettingsStore::Row> rows = {{QStringLiteral("IEPath"),
                                             QStringLiteral("/usr/bin/x")},
                                            {QStringLiteral("TextColor"), QStringLiteral("255")},
                                            {QStringLiteral("BGColor"), QStringLiteral("\u0436")}};
    QByteArray bytes[2];
    for (int way = 0; way < 2; ++way) {
        // Both rounds must start without a file, or the second would begin with the first one's
        // rows. The store is made after the removal so that it starts from the missing file too.
        QFile::remove(SettingsStore::filePath(kApp));
        SettingsStore store;
        // A row in another section, written first, is what the later writes have to leave alone.
        // Since the files are compared byte by byte, its place in the file counts as well.
        store.WriteSetting(kApp, QStringLiteral("Menu"), QStringLiteral("0"),
                           QStringLiteral("/kept.htm"));
        if (way == 0) {
            store.WriteSettings(kApp, QStringLiteral("Settings"), rows);
        } else {
            for (const SettingsStore::Row &r : rows)
                store.WriteSetting(kApp, QStringLiteral("Settings"), r.first, r.second);
        }
        bytes[way] = testenv::readAll(SettingsStore::filePath(kApp));
        QCOMPARE(store.ReadSection(kApp, QStringLiteral("Menu")).size(), 1);
    }
    // Two empty reads would compare equal, so this has to hold before the comparison means
    // anything.
    QVERIFY(!bytes[0].isEmpty());
    QCOMPARE(bytes[0], bytes[1]);
}

void TestSettingsStore::sectionRows()
{
    SettingsStore store;
    // Written out of order, and more than nine so that text order would differ.
    for (int k : {10, 2, 0, 11, 1, 5})
        store.WriteSetting(kApp, QStringLiteral("Menu"), QString::number(k),
                           QStringLiteral("/docs/file%1.htm").arg(k));
    // The same key "0" in another section must not turn up among the rows of Menu.
    store.WriteSetting(kApp, QStringLiteral("Settings"), QStringLiteral("0"),
                       QStringLiteral("other"));
    QList<SettingsStore::Row> want;
    for (int k : {0, 1, 2, 5, 10, 11})
        want << SettingsStore::Row(QString::number(k), QStringLiteral("/docs/file%1.htm").arg(k));
    // Number keys come back by value: 0, 1, 2, 5, 10, 11. Sorted as text they would be 0, 1, 10,
    // 11, 2, 5.
    QCOMPARE(store.ReadSection(kApp, QStringLiteral("Menu")), want);
    QStringList lines;
    for (const SettingsStore::Row &r : want)
        lines << r.first + QLatin1Char('=') + r.second;
    // The child prints its rows in the order ReadSection() gives them, so this compares the order
    // in a fresh process as well as the values.
    QCOMPARE(runChild(config(), QStringLiteral("section|Menu")), lines);
}

void TestSettingsStore::sectionOfOtherKeys()
{
    SettingsStore store;
    for (const char *k : {"b", "10", "a", "2"})
        store.WriteSetting(kApp, QStringLiteral("Mixed"), QString::fromLatin1(k),
                           QStringLiteral("v"));
    QStringList keys;
    for (const SettingsStore::Row &r : store.ReadSection(kApp, QStringLiteral("Mixed")))
        keys << r.first;
    // Keys that are numbers come first, by value, and the others follow in text order: b, 10, a, 2
    // written in that order are read as 2, 10, a, b.
    QCOMPARE(keys, (QStringList{"2", "10", "a", "b"}));
    QVERIFY(store.ReadSection(kApp, QStringLiteral("Missing")).isEmpty());
}

void TestSettingsStore::deleteSection()
{
    SettingsStore store;
    store.WriteSetting(kApp, QStringLiteral("Menu"), QStringLiteral("0"), QStringLiteral("a.htm"));
    store.WriteSetting(kApp, QStringLiteral("Menu"), QStringLiteral("1"), QStringLiteral("b.htm"));
    store.WriteSetting(kApp, QStringLiteral("Settings"), QStringLiteral("TextColor"),
                       QStringLiteral("255"));
    QVERIFY(store.DeleteSection(kApp, QStringLiteral("Menu")));
    QVERIFY(store.ReadSection(kApp, QStringLiteral("Menu")).isEmpty());
    QCOMPARE(store.ReadSetting(kApp, QStringLiteral("Menu"), QStringLiteral("0"),
                               QStringLiteral("*")),
             QStringLiteral("*"));
    QCOMPARE(store.ReadSetting(kApp, QStringLiteral("Settings"), QStringLiteral("TextColor"),
                               QString()),
             QStringLiteral("255"));
    // A section that is not there: a failure the caller may ignore, nothing else changes.
    QVERIFY(!store.DeleteSection(kApp, QStringLiteral("Menu")));
    // Menu was there and has been deleted, while this section never existed; both must report
    // failure in the same way.
    QVERIFY(!store.DeleteSection(kApp, QStringLiteral("Nowhere")));
    // The deletion must have reached the file and not just the store's view of it. Key 1 is asked
    // for here because key 0 was checked above.
    QCOMPARE(runChild(config(), QStringLiteral("read|Menu|1")),
             QStringList{QStringLiteral("<default>")});
    QCOMPARE(runChild(config(), QStringLiteral("read|Settings|TextColor")),
             QStringList{QStringLiteral("255")});
}

void TestSettingsStore::secondInstanceAndChildAgree()
{
    // Both stores exist before the first write, and each then reads what the other wrote last. A
    // store that kept the values it first saw would return an empty or old path here.
    SettingsStore one;
    SettingsStore two;
    one.WriteSetting(kApp, QStringLiteral("Settings"), QStringLiteral("OperaPath"),
                     QStringLiteral("/opt/o"));
    QCOMPARE(two.ReadSetting(kApp, QStringLiteral("Settings"), QStringLiteral("OperaPath"),
                             QString()),
             QStringLiteral("/opt/o"));
    two.WriteSetting(kApp, QStringLiteral("Settings"), QStringLiteral("OperaPath"),
                     QStringLiteral("/opt/p"));
    QCOMPARE(one.ReadSetting(kApp, QStringLiteral("Settings"), QStringLiteral("OperaPath"),
                             QString()),
             QStringLiteral("/opt/p"));
    QCOMPARE(runChild(config(), QStringLiteral("read|Settings|OperaPath")),
             QStringList{QStringLiteral("/opt/p")});
    // The file itself, read without the store, holds it too.
    QSettings raw(conf(), QSettings::IniFormat);
    // QSettings addresses a key inside a section as "section/key".
    QCOMPARE(raw.value(QStringLiteral("Settings/OperaPath")).toString(), QStringLiteral("/opt/p"));
}

void TestSettingsStore::childWritesParentReads()
{
    SettingsStore store;
    // Reading before the child writes lets the store see that there is no file. The read at the
    // end must not rely on that first answer.
    QCOMPARE(store.ReadSetting(kApp, QStringLiteral("Menu"), QStringLiteral("0"),
                               QStringLiteral("*")),
             QStringLiteral("*"));
    // A successful write prints nothing, hence the empty list; a failed child would show up as its
    // marker line.
    QCOMPARE(runChild(config(), QStringLiteral("write|Menu|0|/a, b.htm")), QStringList());
    QCOMPARE(store.ReadSetting(kApp, QStringLiteral("Menu"), QStringLiteral("0"),
                               QStringLiteral("*")),
             QStringLiteral("/a, b.htm"));
}

// A value someone wrote by hand without quotes is read back as the text it shows.
void TestSettingsStore::handWrittenList()
{
    // No store has written yet, so the folder for the file has to be made by hand.
    QDir().mkpath(QFileInfo(conf()).absolutePath());
    // QSettings takes an unquoted comma as a list separator and sees the two strings "/a" and
    // "b.htm" here. The store must still give the one text "/a,b.htm", both for a single key and
    // for the section.
    QVERIFY(testenv::writeAll(conf(), "[Menu]\n0=/a,b.htm\n1=plain\n"));
    SettingsStore store;
    QCOMPARE(store.ReadSetting(kApp, QStringLiteral("Menu"), QStringLiteral("0"), QString()),
             QStringLiteral("/a,b.htm"));
    // value(0) gives an empty row when the list is empty, so a missing section fails the
    // comparison and does not read past the end.
    QCOMPARE(store.ReadSection(kApp, QStringLiteral("Menu")).value(0).second,
             QStringLiteral("/a,b.htm"));
}

void TestSettingsStore::brokenFileSetAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The length is given because a QByteArray made from a plain literal ends at the first NUL: 15
    // bytes of text and 4 NUL bytes make 19.
    QTest::newRow("nul-bytes") << QByteArray("[Menu]\n0=a.htm\n\0\0\0\0", 19);
    // The literal is split after \x7F because a hex escape takes in all hex digits that follow,
    // and the 'E' is one.
    QTest::newRow("binary-junk") << QByteArray("\x7F"
                                               "ELF\x02\x01\x01\xFF\xFE\xC3\x28 junk\n");
    QTest::newRow("invalid-utf8") << QByteArray("[Menu]\n0=\xFF\xFE\n");
    QTest::newRow("unterminated-section") << QByteArray("[Menu\n0=a.htm\n");
    QTest::newRow("line-without-equals") << QByteArray("this is not a settings file\n");
    // Every line is well formed here, so size alone must condemn the file: 7 + 4 * 300000 =
    // 1200007 bytes.
    QTest::newRow("far-too-large")
        << (QByteArray("[Menu]\n") + QByteArray("k=v\n").repeated(300000));
}

void TestSettingsStore::brokenFileSetAside()
{
    QFETCH(QByteArray, bytes);
    QDir().mkpath(QFileInfo(conf()).absolutePath());
    QVERIFY(testenv::writeAll(conf(), bytes));
    SettingsStore store;
    QCOMPARE(store.ReadSetting(kApp, QStringLiteral("Menu"), QStringLiteral("0"),
                               QStringLiteral("*")),
             QStringLiteral("*"));
    // The read alone must have moved the file aside, with its bytes unchanged, before anything is
    // written.
    QCOMPARE(testenv::readAll(conf() + QStringLiteral(".bad")), bytes);
    store.WriteSetting(kApp, QStringLiteral("Menu"), QStringLiteral("0"),
                       QStringLiteral("new.htm"));
    QCOMPARE(store.ReadSetting(kApp, QStringLiteral("Menu"), QStringLiteral("0"),
                               QStringLiteral("*")),
             QStringLiteral("new.htm"));
    // The write made a new file; the copy set aside must still hold the old bytes and not those of
    // the new file.
    QCOMPARE(testenv::readAll(conf() + QStringLiteral(".bad")), bytes);
    QCOMPARE(runChild(config(), QStringLiteral("read|Menu|0")),
             QStringList{QStringLiteral("new.htm")});
}

// An unreadable store, even for root: a folder where the file should be.
void TestSettingsStore::directoryInPlace()
{
    // This makes a folder that is itself called Tagloom.conf. The file inside it shows later
    // whether the folder was moved whole.
    QVERIFY(QDir().mkpath(conf()));
    QVERIFY(testenv::writeAll(conf() + QStringLiteral("/inside"), "kept"));
    SettingsStore store;
    QCOMPARE(store.ReadSetting(kApp, QStringLiteral("Settings"), QStringLiteral("TextColor"),
                               QStringLiteral("0")),
             QStringLiteral("0"));
    store.WriteSetting(kApp, QStringLiteral("Settings"), QStringLiteral("TextColor"),
                       QStringLiteral("255"));
    QCOMPARE(store.ReadSetting(kApp, QStringLiteral("Settings"), QStringLiteral("TextColor"),
                               QStringLiteral("0")),
             QStringLiteral("255"));
    // The write has to end with a real file in place of the folder, so the value is not merely
    // held in memory.
    QVERIFY(QFileInfo(conf()).isFile());
    QCOMPARE(testenv::readAll(conf() + QStringLiteral(".bad/inside")), QByteArray("kept"));
}

void TestSettingsStore::soundFileKept()
{
    QDir().mkpath(QFileInfo(conf()).absolutePath());
    // The comment and the blank line are there for the last check: QSettings drops both when it
    // writes a file anew, so equal bytes show that reading did not rewrite it.
    const QByteArray bytes("[Settings]\nTextColor=255\n; a comment\n\n[Menu]\n0=/x.htm\n");
    QVERIFY(testenv::writeAll(conf(), bytes));
    SettingsStore store;
    QCOMPARE(store.ReadSetting(kApp, QStringLiteral("Settings"), QStringLiteral("TextColor"),
                               QString()),
             QStringLiteral("255"));
    QCOMPARE(store.ReadSetting(kApp, QStringLiteral("Menu"), QStringLiteral("0"), QString()),
             QStringLiteral("/x.htm"));
    QVERIFY(!QFileInfo::exists(conf() + QStringLiteral(".bad")));
    QCOMPARE(testenv::readAll(conf()), bytes);
}

void TestSettingsStore::looksSound_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("sound");
    // An empty file counts as sound, so a store that holds nothing yet is not set aside.
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("ini") << QByteArray("[Menu]\n0=a.htm\n") << true;
    QTest::newRow("utf8-cyrillic") << QByteArray("[Menu]\n0=/\xD0\xB6.htm\n") << true;
    // The length 7 takes in the NUL after the six characters of "[Menu]".
    QTest::newRow("nul") << QByteArray("[Menu]\0", 7) << false;
    // In UTF-8 the byte E9 opens a sequence of three bytes, and a line break cannot be its second.
    QTest::newRow("latin1-byte") << QByteArray("0=\xE9\n") << false;
    // D0 opens a sequence of two bytes and the data ends before the second.
    QTest::newRow("truncated-utf8") << QByteArray("0=\xD0") << false;
}

void TestSettingsStore::looksSound()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, sound);
    QCOMPARE(SettingsStore::looksSound(bytes), sound);
}

int main(int argc, char **argv)
{
    // This has to be asked before any test starts. A child that ran the cases would start children
    // of its own, and those would do the same.
    if (qEnvironmentVariableIsSet("TAGLOOM_SETTINGS_CHILD"))
        return childMain();
    QCoreApplication app(argc, argv);
    TestSettingsStore t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_settingsstore.moc"
