// The user's own snippets ($XDG_DATA_HOME/tagloom/codes) are listed after the shipped
// ones, numbered from 1 in their own folder; together at most 100 entries.
#include "form1.h"
#include "snippetlibrary.h"

#include "common/datadir.h"
#include "support/testenv.h"

#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

/** Snippet files 1..count titled prefix + number (each with a must-be-inside line). */
void makeSnippets(const QString &dir, const QString &prefix, int count, int from = 1)
{
    // Makes missing parent folders too. With a count of 0 the folder is still made, which is how
    // the "empty-user-folder" row gets one.
    QVERIFY(QDir().mkpath(dir));
    // The prefix "S" with a count of 2 writes files 1 and 2, titled S1 and S2 with the code
    // <b>1</b> and <b>2</b>.
    for (int n = from; n < from + count; ++n) {
        const QByteArray bytes = (prefix + QString::number(n)).toLatin1() + "\r\n<body>\r\n<b>"
                               + QByteArray::number(n) + "</b>\r\n";
        QVERIFY(testenv::writeAll(QDir(dir).filePath(QString::number(n)), bytes));
    }
}

QStringList titles(const snippets::Library &lib)
{
    QStringList t;
    for (const snippets::Entry &e : lib.entries)
        t << e.title;
    return t;
}

} // namespace

class TestUserLibrary : public QObject
{
    Q_OBJECT

private slots:
    void userSnippetsComeAfterShipped_data();
    void userSnippetsComeAfterShipped();
    void windowListsUserSnippetsFromXdgDataHome();
};

void TestUserLibrary::userSnippetsComeAfterShipped_data()
{
    QTest::addColumn<int>("shipped");
    QTest::addColumn<int>("user");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("both") << 2 << 2 << QStringList{"S1", "S2", "U1", "U2"};
    // -1 stands for a folder that is not made at all, 0 for one that exists but holds no files.
    QTest::newRow("no-user-folder") << 2 << -1 << QStringList{"S1", "S2"};
    // A missing shipped folder must not keep the user's snippets from loading.
    QTest::newRow("user-only") << -1 << 1 << QStringList{"U1"};
    QTest::newRow("empty-user-folder") << 1 << 0 << QStringList{"S1"};
    QStringList full;
    for (int n = 1; n <= 99; ++n)
        full << QStringLiteral("S%1").arg(n);
    // The limit of 100 counts both folders together: after 99 shipped entries there is room for
    // U1, and U2 to U5 are dropped.
    QTest::newRow("hundred-in-all") << 99 << 5 << (full + QStringList{"U1"});
}

void TestUserLibrary::userSnippetsComeAfterShipped()
{
    QFETCH(int, shipped);
    QFETCH(int, user);
    QFETCH(QStringList, expected);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString shippedDir = root.filePath(QStringLiteral("share/codes"));
    const QString userDir = root.filePath(QStringLiteral("home/codes"));
    if (shipped >= 0)
        makeSnippets(shippedDir, QStringLiteral("S"), shipped);
    if (user >= 0)
        makeSnippets(userDir, QStringLiteral("U"), user);
    // The order of the folders in the list sets the order of the entries, so the shipped folder
    // has to come first.
    const snippets::Library lib = snippets::loadLibrary(QStringList{shippedDir, userDir});
    QCOMPARE(titles(lib), expected);
    QCOMPARE(lib.selectFirst, !expected.isEmpty());
}

void TestUserLibrary::windowListsUserSnippetsFromXdgDataHome()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Must be set before userDataDir() is called below, or the test would write into the real data
    // folder of whoever runs it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("data"))));
    const QString shippedDir = root.filePath(QStringLiteral("codes"));
    makeSnippets(shippedDir, QStringLiteral("S"), 1);
    makeSnippets(datadir::userDataDir(QStringLiteral("codes")), QStringLiteral("Mine"), 2);
    QCOMPARE(datadir::userDataDir(QStringLiteral("codes")),
             root.filePath(QStringLiteral("data/tagloom/codes")));

    snipforge::Form1 form(QStringList{shippedDir, datadir::userDataDir(QStringLiteral("codes"))});
    auto *list = form.findChild<QListWidget *>(QStringLiteral("List1"));
    QVERIFY(list);
    QCOMPARE(list->count(), 3);
    // The rows are S1, Mine1, Mine2, so row 2 is file 2 of the user's folder: row and file numbers
    // part ways once a second folder is listed.
    QCOMPARE(list->item(2)->text(), QStringLiteral("Mine2"));
    list->setCurrentRow(2);
    form.List1_Click();
    auto *code = form.findChild<QPlainTextEdit *>(QStringLiteral("Text2"));
    QVERIFY(code);
    // The digit in the code is the file's number in its own folder, which shows that the row leads
    // to the user's file 2.
    QCOMPARE(code->toPlainText(), QStringLiteral("<b>2</b>\n"));
}

QTEST_MAIN(TestUserLibrary)
#include "test_userlibrary.moc"
