// Help > Guide: the guide's HTML is made by the build with its pictures beside it, the
// command finds it beside the program or under share/doc/tagloom and hands it to the
// desktop, and says so when it cannot.
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "shell/guide.h"
#include "support/editortestbase.h"
#include "support/testenv.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

class TestGuide : public EditorTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void itemFollowsAbout();
    void find_data();
    void find();
    void commandOpensTheGuide_data();
    void commandOpensTheGuide();
    void builtGuideHoldsThePagesAndPictures();

private:
    QTemporaryDir m_config;
};

void TestGuide::initTestCase()
{
    QVERIFY(m_config.isValid());
    testenv::isolateSettings(m_config);
}

void TestGuide::init()
{
    QVERIFY(openFreshEditor());
}

void TestGuide::cleanup()
{
    closeEditor();
}

void TestGuide::itemFollowsAbout()
{
    const QList<QAction *> items = m_editor->main()->menu(QStringLiteral("mnuHelp"))->actions();
    QVERIFY(items.size() >= 2);
    QCOMPARE(items.at(items.size() - 2)->objectName(), QStringLiteral("mnuHelpAbout"));
    QCOMPARE(items.last()->objectName(), QStringLiteral("mnuHelpGuide"));
    QCOMPARE(items.last()->text(), QStringLiteral("Guide"));
    QVERIFY(items.last()->isEnabled());
    // About keeps its key.
    QCOMPARE(items.at(items.size() - 2)->shortcut(), QKeySequence(Qt::Key_F1));
}

void TestGuide::find_data()
{
    QTest::addColumn<QString>("program");    // the program's folder, under the temporary root
    QTest::addColumn<QStringList>("guides"); // guide files made under the root
    QTest::addColumn<QString>("found");      // which one is found ("" for none)
    QTest::newRow("build-tree") << "bin" << QStringList{"bin/doc/guide.html"}
                                << "bin/doc/guide.html";
    QTest::newRow("installed-bin") << "usr/bin" << QStringList{"usr/share/doc/tagloom/guide.html"}
                                   << "usr/share/doc/tagloom/guide.html";
    QTest::newRow("installed-lib")
        << "usr/lib/tagloom" << QStringList{"usr/share/doc/tagloom/guide.html"}
        << "usr/share/doc/tagloom/guide.html";
    QTest::newRow("beside-first") << "usr/bin"
                                  << QStringList{"usr/bin/doc/guide.html",
                                                 "usr/share/doc/tagloom/guide.html"}
                                  << "usr/bin/doc/guide.html";
    QTest::newRow("none") << "usr/bin" << QStringList{} << "";
    // A folder of that name is no guide.
    QTest::newRow("folder-not-file") << "bin" << QStringList{"bin/doc/guide.html/"} << "";
}

void TestGuide::find()
{
    QFETCH(QString, program);
    QFETCH(QStringList, guides);
    QFETCH(QString, found);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir dir(root.path());
    QVERIFY(dir.mkpath(program));
    for (const QString &g : guides) {
        if (g.endsWith(u'/')) {
            QVERIFY(dir.mkpath(g));
            continue;
        }
        QVERIFY(dir.mkpath(QFileInfo(g).path()));
        QVERIFY(testenv::writeAll(dir.filePath(g), "<html></html>"));
    }
    const QString expected = found.isEmpty() ? QString() : QDir::cleanPath(dir.filePath(found));
    QCOMPARE(Guide::find(dir.filePath(program)), expected);
}

void TestGuide::commandOpensTheGuide_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("opens");
    QTest::newRow("opened") << true << true;
    QTest::newRow("browser-fails") << true << false;
    QTest::newRow("missing") << false << true;
}

void TestGuide::commandOpensTheGuide()
{
    QFETCH(bool, present);
    QFETCH(bool, opens);
    // The editor's program folder in the tests is m_files.
    const QString guide = m_files->path() + QStringLiteral("/doc/guide.html");
    if (present) {
        QVERIFY(QDir().mkpath(m_files->path() + QStringLiteral("/doc")));
        QVERIFY(testenv::writeAll(guide, "<html></html>"));
    }
    QList<QUrl> opened;
    m_editor->guide()->setOpener([&opened, opens](const QUrl &url) {
        opened << url;
        return opens;
    });
    m_editor->main()->menuItem(QStringLiteral("mnuHelpGuide"))->trigger();

    if (!present) {
        QVERIFY(opened.isEmpty());
        QCOMPARE(m_dialogs.messages(),
                 QStringList{Guide::missingText(Guide::candidates(m_files->path()).constFirst())});
        return;
    }
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(guide).absoluteFilePath())});
    QCOMPARE(m_dialogs.messages(),
             opens ? QStringList() : QStringList{Guide::notOpenedText(guide)});
    if (!opens)
        QCOMPARE(m_dialogs.asked.constFirst().icon, Dialogs::Icon::Warning);
}

void TestGuide::builtGuideHoldsThePagesAndPictures()
{
    // The build puts it beside the programs, as the command looks for it.
    const QString path = Guide::find(testenv::binDir());
    QCOMPARE(path, testenv::binDir() + QStringLiteral("/doc/guide.html"));
    const QString html = QString::fromUtf8(testenv::readAll(path));
    QVERIFY(html.contains(QStringLiteral("<title>Tagloom suite: user guide</title>")));
    QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\"")));
    // Headings became headings, and the Russian text stayed whole.
    for (const char *heading : {"<h2", "Keyboard shortcuts", "Swatchly", "Главное окно"})
        QVERIFY2(html.contains(QString::fromUtf8(heading)), heading);
    QVERIFY(!html.contains(QStringLiteral("](screenshots/")));
    // Nothing of the text is lost on the way, however it is written: every heading of the
    // Markdown, to the last, is in the page (a tag written in the text once swallowed
    // everything after it).
    const QStringList lines =
        QString::fromUtf8(testenv::readAll(QStringLiteral(TAGLOOM_GUIDE_SOURCE))).split(u'\n');
    int headings = 0;
    for (const QString &line : lines) {
        if (!line.startsWith(u'#'))
            continue;
        QString heading = line.section(u' ', 1).trimmed();
        heading.remove(QStringLiteral("**")).remove(u'`');
        QVERIFY2(html.contains(heading.toHtmlEscaped()), qPrintable(heading));
        ++headings;
    }
    QVERIFY2(headings > 0, "no heading read from the guide's source");
    QVERIFY(html.contains(QStringLiteral("The attributes of &lt;a&gt;")));
    // Every picture it shows is beside it.
    static const QRegularExpression img(QStringLiteral("<img src=\"([^\"]+)\""));
    QStringList pictures;
    for (auto it = img.globalMatch(html); it.hasNext();)
        pictures << it.next().captured(1);
    QVERIFY(pictures.contains(QStringLiteral("screenshots/tagloom-main.png")));
    for (const QString &p : std::as_const(pictures))
        QVERIFY2(QFileInfo(QFileInfo(path).dir().filePath(p)).isFile(), qPrintable(p));
}

QTEST_MAIN(TestGuide)
#include "test_guide.moc"
