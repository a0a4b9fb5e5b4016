// The programs' command line: options, errors, file names kept as bytes, the editor's
// old joined reading, and the message for a file that cannot be read.
#include "common/commandline.h"
#include "common/nativepath.h"
#include "common/version.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Lets a list of byte strings be the type of a test column, which Qt Test keeps by meta-type.
Q_DECLARE_METATYPE(QList<QByteArray>)

namespace {

// Not valid UTF-8: 0xCF opens a two-byte sequence, but 0xF0 cannot continue one. The name
// therefore can't pass through a QString by plain UTF-8 decoding and come back the same.
const QByteArray kCyrillic1251("\xcf\xf0\xe8\xe2\xe5\xf2.htm"); // "Привет.htm" in Windows-1251

// The true says that the program takes file names, and the empty list that it has no options with
// a value.
commandline::Program editorProgram()
{
    return {QStringLiteral("tagloom"), QStringLiteral("An editor."), true, {}};
}

// With false a file name is a usage error, as the "companion-takes-no-files" row shows.
commandline::Program companion()
{
    return {QStringLiteral("snipforge"), QStringLiteral("Snippets."), false, {}};
}

// Uses the system calls so that the name reaches the file system byte for byte, whatever encoding
// Qt would choose.
bool writeRaw(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // close() stands first so that it runs even after a failed write. The other way round, a false
    // ok would skip it and leave the descriptor open.
    return ::close(fd) == 0 && ok;
}

} // namespace

// Arguments come in as raw bytes, and parse() turns file names into QStrings that nativepath can
// turn back. The later cases feed such names to the file checks, with ScriptedDialogs recording
// the messages instead of showing them.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void fileNamesKeepTheirBytes_data();
    void fileNamesKeepTheirBytes();
    void valueOption();
    void joinedPath_data();
    void joinedPath();
    void absolutePath();
    void unreadableFilesAreNamed_data();
    void unreadableFilesAreNamed();
    void readableFileShowsNothing();
};

// Version and help end the program with status 0 and text in out, usage errors with status 2 and
// text in err. An empty outContains or errContains means that the text itself must be empty.
void TestCommandLine::parse_data()
{
    QTest::addColumn<bool>("editor");
    QTest::addColumn<QList<QByteArray>>("args");
    QTest::addColumn<bool>("exits");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("outContains");
    QTest::addColumn<QString>("errContains");
    QTest::addColumn<QStringList>("files");

    const QString version = QStringLiteral("tagloom %1\nRelease date: %2\n")
                                .arg(QLatin1String(tagloom::kVersion),
                                     QLatin1String(tagloom::kReleaseDate));
    QTest::newRow("none") << true << QList<QByteArray>{} << false << 0 << QString() << QString()
                          << QStringList{};
    QTest::newRow("version") << true << QList<QByteArray>{"--version"} << true << 0 << version
                             << QString() << QStringList{};
    QTest::newRow("version-short")
        << true << QList<QByteArray>{"-v"} << true << 0 << version << QString() << QStringList{};
    // One dash before a whole word is read as a long option, not as -v followed by more letters.
    // The same reading makes "-style" below an unknown option called 'style'.
    QTest::newRow("version-one-dash") << true << QList<QByteArray>{"-version"} << true << 0
                                      << version << QString() << QStringList{};
    // The version request counts even after a file name, and the file is then not handed on.
    QTest::newRow("version-wins-over-files") << true << QList<QByteArray>{"a.htm", "--version"}
                                             << true << 0 << version << QString() << QStringList{};
    QTest::newRow("help") << true << QList<QByteArray>{"--help"} << true << 0
                          << QStringLiteral("Usage: tagloom [options] [file...]") << QString()
                          << QStringList{};
    QTest::newRow("help-short") << true << QList<QByteArray>{"-h"} << true << 0
                                << QStringLiteral("--version") << QString() << QStringList{};
    QTest::newRow("unknown-long") << true << QList<QByteArray>{"--frobnicate"} << true << 2
                                  << QString()
                                  << QStringLiteral("tagloom: Unknown option 'frobnicate'.")
                                  << QStringList{};
    QTest::newRow("unknown-one-dash-word")
        << true << QList<QByteArray>{"-style", "x.htm"} << true << 2 << QString()
        << QStringLiteral("Unknown option 'style'") << QStringList{};
    QTest::newRow("unknown-says-where-help-is")
        << true << QList<QByteArray>{"--x"} << true << 2 << QString()
        << QStringLiteral("Try 'tagloom --help'") << QStringList{};
    QTest::newRow("one-file") << true << QList<QByteArray>{"page.htm"} << false << 0 << QString()
                              << QString() << QStringList{QStringLiteral("page.htm")};
    QTest::newRow("several-files-in-order")
        << true << QList<QByteArray>{"b.htm", "/tmp/a b.htm", "c.htm"} << false << 0 << QString()
        << QString()
        << QStringList{QStringLiteral("b.htm"), QStringLiteral("/tmp/a b.htm"),
                       QStringLiteral("c.htm")};
    // The first "--" is dropped and what follows is taken as names, even "--version".
    QTest::newRow("double-dash-ends-options")
        << true << QList<QByteArray>{"--", "--version", "-x.htm"} << false << 0 << QString()
        << QString() << QStringList{QStringLiteral("--version"), QStringLiteral("-x.htm")};
    QTest::newRow("companion-version")
        << false << QList<QByteArray>{"--version"} << true << 0
        << QStringLiteral("snipforge %1").arg(QLatin1String(tagloom::kVersion)) << QString()
        << QStringList{};
    QTest::newRow("companion-unknown")
        << false << QList<QByteArray>{"--geometry"} << true << 2 << QString()
        << QStringLiteral("snipforge: Unknown option") << QStringList{};
    QTest::newRow("companion-takes-no-files")
        << false << QList<QByteArray>{"page.htm"} << true << 2 << QString()
        << QStringLiteral("takes no file arguments: 'page.htm'") << QStringList{};
    // The line break straight after "[options]" is the point: "[file...]" must not follow for a
    // program that takes no files.
    QTest::newRow("companion-help-has-no-files")
        << false << QList<QByteArray>{"--help"} << true << 0
        << QStringLiteral("Usage: snipforge [options]\n") << QString() << QStringList{};
}

void TestCommandLine::parse()
{
    QFETCH(bool, editor);
    QFETCH(QList<QByteArray>, args);
    QFETCH(bool, exits);
    QFETCH(int, status);
    QFETCH(QString, outContains);
    QFETCH(QString, errContains);
    QFETCH(QStringList, files);

    const commandline::Result r = commandline::parse(editor ? editorProgram() : companion(), args);
    QCOMPARE(r.exit, exits);
    QCOMPARE(r.exitCode, status);
    // Any text contains the empty string, so contains() would pass whatever was printed. An empty
    // expectation needs its own check.
    if (outContains.isEmpty())
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
    else
        QVERIFY2(r.out.contains(outContains), qPrintable(r.out));
    if (errContains.isEmpty())
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    else
        QVERIFY2(r.err.contains(errContains), qPrintable(r.err));
    QCOMPARE(r.files, files);
}

void TestCommandLine::fileNamesKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("windows-1251") << kCyrillic1251;
    QTest::newRow("koi8-r") << QByteArray("/home/u/\xf0\xd2\xc9\xd7\xc5\xd4.html");
    QTest::newRow("utf-8") << QByteArray("/home/u/\xd0\x9f\xd1\x80\xd0\xb8.htm");
    QTest::newRow("utf-8-and-1251-mixed") << QByteArray("\xd0\x9f-\xcf\xf0/\xe2.htm");
    QTest::newRow("truncated-utf-8-sequence") << QByteArray("a\xd0");
    // The literal is split because a hex escape takes in as many hex digits as follow, so "\xaf"
    // and "b" in one piece would be read as a single escape.
    QTest::newRow("overlong-slash") << QByteArray("a\xc0\xaf"
                                                  "b");
    // These three bytes would work out as U+DCCF, half of a surrogate pair, which valid UTF-8
    // excludes. They have to be kept as raw bytes, not turned into that character.
    QTest::newRow("encoded-surrogate") << QByteArray("\xed\xb3\x8f.htm");
    QTest::newRow("four-byte-utf-8") << QByteArray("\xf0\x9f\x98\x80.htm");
}

void TestCommandLine::fileNamesKeepTheirBytes()
{
    QFETCH(QByteArray, name);
    const commandline::Result r = commandline::parse(editorProgram(), {name});
    QVERIFY(!r.exit);
    QCOMPARE(r.files.size(), 1);
    // The rule under test: a name taken in from the command line leaves again as the same bytes,
    // or the program would open a different file from the one it was given.
    QCOMPARE(nativepath::toNative(r.files.constFirst()), name);
    // Valid UTF-8 reads as its characters, as Qt reads it.
    if (QString::fromUtf8(name).toUtf8() == name && !name.contains("\xed\xb3"))
        QCOMPARE(r.files.constFirst(), QString::fromUtf8(name));
    else
        QVERIFY(nativepath::hasRawBytes(r.files.constFirst()));
}

// The value arrives as bytes and is read as UTF-8, so 0xD0 0x9F becomes the one letter U+041F. An
// option left without its value is a usage error that names the option.
void TestCommandLine::valueOption()
{
    const commandline::Program helper{QStringLiteral("tagloom-quickpreview"),
                                      QString(),
                                      false,
                                      {{QStringLiteral("caption"), QStringLiteral("text"),
                                        QString()}}};
    commandline::Result r = commandline::parse(helper, {"--caption", "Quick \xd0\x9f"});
    QVERIFY(!r.exit);
    QCOMPARE(r.values.value(QStringLiteral("caption")), QString::fromUtf8("Quick \xd0\x9f"));
    r = commandline::parse(helper, {"--caption"});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(QStringLiteral("caption")), qPrintable(r.err));
}

// A file name with blanks that was typed without quotes arrives as several arguments. They are
// joined with single blanks, and the result counts if such a file exists and none of the arguments
// names a file itself. An empty expectation means that the arguments are to be read one by one.
void TestCommandLine::joinedPath_data()
{
    QTest::addColumn<QList<QByteArray>>("existing");
    QTest::addColumn<QList<QByteArray>>("args");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("blanks-joined")
        << QList<QByteArray>{"my page.htm"} << QList<QByteArray>{"my", "page.htm"}
        << QByteArray("my page.htm");
    // parse() refuses "-style" as an unknown option, yet the joined name exists, so joinedPath()
    // has to find it regardless of the leading dash.
    QTest::newRow("option-lookalike")
        << QList<QByteArray>{"-style my page.htm"} << QList<QByteArray>{"-style", "my", "page.htm"}
        << QByteArray("-style my page.htm");
    // Both files exist here. The argument "page.htm" names one of them by itself, so nothing is
    // joined.
    QTest::newRow("a-single-argument-names-a-file")
        << QList<QByteArray>{"my page.htm", "page.htm"} << QList<QByteArray>{"my", "page.htm"}
        << QByteArray();
    QTest::newRow("joined-names-nothing")
        << QList<QByteArray>{} << QList<QByteArray>{"a", "b"} << QByteArray();
    QTest::newRow("one-argument-is-never-joined")
        << QList<QByteArray>{"a"} << QList<QByteArray>{"a"} << QByteArray();
    // The file "-- a" does exist, but a leading "--" asks for the ordinary reading of options and
    // names.
    QTest::newRow("double-dash-reads-as-options")
        << QList<QByteArray>{"-- a"} << QList<QByteArray>{"--", "a"} << QByteArray();
    QTest::newRow("windows-1251-bytes")
        << QList<QByteArray>{"a " + kCyrillic1251} << QList<QByteArray>{"a", kCyrillic1251}
        << QByteArray("a " + kCyrillic1251);
}

void TestCommandLine::joinedPath()
{
    QFETCH(QList<QByteArray>, existing);
    QFETCH(QList<QByteArray>, args);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray cwd = QFile::encodeName(dir.path());
    for (const QByteArray &name : existing)
        QVERIFY(writeRaw(cwd + '/' + name, "x"));
    // The folder serves to look the name up. The answer is the joined name alone, without the
    // folder in front.
    QCOMPARE(commandline::joinedPath(args, cwd), expected);
}

// Works on bytes, so 0xCF in the folder survives. The root folder must not give a doubled slash,
// and a name that is already absolute ignores the folder.
void TestCommandLine::absolutePath()
{
    QCOMPARE(commandline::absolutePath("a.htm", "/x/\xcf"), QByteArray("/x/\xcf/a.htm"));
    QCOMPARE(commandline::absolutePath("a.htm", "/"), QByteArray("/a.htm"));
    QCOMPARE(commandline::absolutePath("/abs/b.htm", "/x"), QByteArray("/abs/b.htm"));
}

// The setup column says what is put at the path before the check: nothing, a folder, a named pipe
// or a file without read permission. The reason is the text the user must find in the message.
void TestCommandLine::unreadableFilesAreNamed_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << QByteArray("missing.htm") << QString()
                             << QStringLiteral("missing.htm")
                             << QStringLiteral("No such file or directory");
    // The message shows the name in readable letters, not as raw bytes: 0xCF is shown as U+041F
    // and 0xF0 as U+0440, by the code page that the case sets.
    QTest::newRow("missing-windows-1251-name")
        << kCyrillic1251 << QString()
        << QString::fromUtf8("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82.htm")
        << QStringLiteral("No such file or directory");
    QTest::newRow("directory") << QByteArray("folder.htm") << QStringLiteral("dir")
                               << QStringLiteral("folder.htm") << QStringLiteral("Is a directory");
    // Opening a pipe for reading normally waits until someone writes to it. The check must turn it
    // down without waiting, or this row would hang.
    QTest::newRow("fifo") << QByteArray("pipe.htm") << QStringLiteral("fifo")
                          << QStringLiteral("pipe.htm") << QStringLiteral("Not a regular file");
    QTest::newRow("no-permission")
        << QByteArray("secret.htm") << QStringLiteral("noread") << QStringLiteral("secret.htm")
        << QStringLiteral("Permission denied");
}

void TestCommandLine::unreadableFilesAreNamed()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, setup);
    QFETCH(QString, shownName);
    QFETCH(QString, reason);
    // Permission bits do not stop root, so the file would be readable and no message would come.
    if (setup == QLatin1String("noread") && ::geteuid() == 0)
        QSKIP("root reads every file");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
    if (setup == QLatin1String("dir"))
        QVERIFY(::mkdir(path.constData(), 0755) == 0);
    else if (setup == QLatin1String("fifo"))
        QVERIFY(::mkfifo(path.constData(), 0644) == 0);
    else if (setup == QLatin1String("noread")) {
        QVERIFY(writeRaw(path, "x"));
        // Mode 0 takes reading away from the owner too. The temporary folder can still be removed,
        // since deleting a file depends on the rights of its folder.
        QVERIFY(::chmod(path.constData(), 0) == 0);
    }
    // Has to be set before the message is built, because the Windows-1251 name is shown through
    // this page.
    qputenv("TAGLOOM_CODEPAGE", "windows-1251");
    ScriptedDialogs dialogs;
    const QString given = nativepath::fromNative(path);
    // An empty result tells the caller that there is nothing to open. By then the user has been
    // told, in one message with just an OK button.
    QCOMPARE(commandline::readableOrReport(given, dialogs, nullptr, QStringLiteral("Tagloom")),
             QString());
    QCOMPARE(dialogs.asked.size(), 1);
    const ScriptedDialogs::Asked &a = dialogs.asked.constFirst();
    QCOMPARE(a.title, QStringLiteral("Tagloom"));
    QCOMPARE(a.buttons, Dialogs::Buttons::Ok);
    QVERIFY2(a.text.contains(shownName), qPrintable(a.text));
    QVERIFY2(a.text.contains(reason), qPrintable(a.text));
    QVERIFY2(a.text.startsWith(QStringLiteral("The file ")), qPrintable(a.text));
}

// The opposite outcome: the path comes back unchanged and no message is asked for. The
// Windows-1251 name shows that the check opens the file by its original bytes.
void TestCommandLine::readableFileShowsNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.path()) + '/' + kCyrillic1251;
    QVERIFY(writeRaw(path, "<p>x</p>"));
    ScriptedDialogs dialogs;
    const QString given = nativepath::fromNative(path);
    QCOMPARE(commandline::readableOrReport(given, dialogs, nullptr, QStringLiteral("Tagloom")),
             given);
    QVERIFY(dialogs.asked.isEmpty());
}

// No application object is made. The dialogs are scripted, so no window is needed.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
