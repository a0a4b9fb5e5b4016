// Which file an address of the preview's scheme stands for: the preview file for the page,
// files inside the document's folder for the rest, and nothing outside it, whatever the
// path or a link inside the folder says.
#include "previewaddress.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The folder tree is built once in initTestCase, and the rows of fileFor are looked up in it
// without changing it.
class TestPreviewAddress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageUrl_data();
    void pageUrl();
    void fileFor_data();
    void fileFor();

private:
    // Deletes the tree with everything in it when the test object goes.
    QTemporaryDir m_root;
    QString m_site;
    QString m_preview;
};

void TestPreviewAddress::initTestCase()
{
    QVERIFY(m_root.isValid());
    m_site = m_root.filePath(QStringLiteral("my site"));
    const QString out = m_root.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(m_site + QStringLiteral("/img")));
    QVERIFY(QDir().mkpath(out));
    // Its name starts with the whole name of the document's folder, so a plain comparison of path
    // beginnings would take files in it for files of the site.
    QVERIFY(QDir().mkpath(m_root.filePath(QStringLiteral("my site-2"))));
    // Only the path is set; neither the file nor its folder is created. The page address must
    // therefore be answered without asking whether the file exists.
    m_preview = m_root.filePath(QStringLiteral("priv/Tagloom.tmp.html"));
    for (const QString &f :
         {m_site + QStringLiteral("/pic.png"), m_site + QStringLiteral("/img/ё.png"),
          out + QStringLiteral("/secret.txt"),
          m_root.filePath(QStringLiteral("my site-2/x.png"))}) {
        QFile file(f);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(
        QFile::link(out + QStringLiteral("/secret.txt"), m_site + QStringLiteral("/out-link.txt")));
    // Through this link a path can look as if it lay in the site and still end outside it, so the
    // check has to follow links in folders as well as in the last name.
    QVERIFY(QFile::link(out, m_site + QStringLiteral("/out-dir")));
    QVERIFY(
        QFile::link(m_site + QStringLiteral("/pic.png"), m_site + QStringLiteral("/in-link.png")));
}

void TestPreviewAddress::pageUrl_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::newRow("folder") << QStringLiteral("/home/u/site")
                            << QStringLiteral("/home/u/site/Tagloom.tmp.html");
    // The slash at the end must not be doubled in the path.
    QTest::newRow("folder-with-slash")
        << QStringLiteral("/home/u/site/") << QStringLiteral("/home/u/site/Tagloom.tmp.html");
    QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/Tagloom.tmp.html");
    QTest::newRow("no-folder") << QString() << QStringLiteral("/Tagloom.tmp.html");
}

void TestPreviewAddress::pageUrl()
{
    QFETCH(QString, folder);
    QFETCH(QString, path);
    // Of the preview file only the name goes into the address; its folder is replaced by the
    // document's. Relative links on the page then resolve against the folder the document is in.
    const QUrl url = previewaddress::pageUrl(QStringLiteral("/tmp/tagloom-0/Tagloom.tmp.html"),
                                             folder);
    QCOMPARE(url.scheme(), QString::fromLatin1(previewaddress::kScheme));
    QCOMPARE(url.path(), path);
    QVERIFY(url.host().isEmpty());
}

void TestPreviewAddress::fileFor_data()
{
    QTest::addColumn<QString>("path"); // relative to the document's folder, or absolute
    QTest::addColumn<bool>("noFolder");
    QTest::addColumn<QString>("expected"); // "page", a path in the folder, or empty
    QTest::newRow("page") << QStringLiteral("Tagloom.tmp.html") << false << QStringLiteral("page");
    QTest::newRow("page-without-folder")
        << QStringLiteral("/Tagloom.tmp.html") << true << QStringLiteral("page");
    QTest::newRow("picture") << QStringLiteral("pic.png") << false << QStringLiteral("pic.png");
    QTest::newRow("subfolder") << QStringLiteral("img/ё.png") << false
                               << QStringLiteral("img/ё.png");
    // The dots lead out of img but not out of the site, so the file is allowed.
    QTest::newRow("dot-segments-inside")
        << QStringLiteral("img/../pic.png") << false << QStringLiteral("pic.png");
    QTest::newRow("link-inside-folder")
        << QStringLiteral("in-link.png") << false << QStringLiteral("pic.png");
    QTest::newRow("missing") << QStringLiteral("none.png") << false << QString();
    // It exists and lies inside, but it is a folder and not a file, so the answer is empty.
    QTest::newRow("folder-itself") << QStringLiteral("img") << false << QString();
    QTest::newRow("dotdot-out") << QStringLiteral("../out/secret.txt") << false << QString();
    QTest::newRow("link-out") << QStringLiteral("out-link.txt") << false << QString();
    QTest::newRow("link-to-folder-out")
        << QStringLiteral("out-dir/secret.txt") << false << QString();
    QTest::newRow("sibling-with-same-start")
        << QStringLiteral("../my site-2/x.png") << false << QString();
    QTest::newRow("absolute-elsewhere") << QStringLiteral("/etc/hostname") << false << QString();
    QTest::newRow("no-folder-no-files") << QStringLiteral("pic.png") << true << QString();
}

void TestPreviewAddress::fileFor()
{
    QFETCH(QString, path);
    QFETCH(bool, noFolder);
    QFETCH(QString, expected);
    const QString folder = noFolder ? QString() : m_site;
    QUrl address = previewaddress::pageUrl(m_preview, folder);
    // Without a folder a relative path is still put under m_site, so "pic.png" names a file that
    // does exist and is refused only because no folder was given.
    address.setPath(path.startsWith(QLatin1Char('/')) ? path : m_site + QLatin1Char('/') + path);
    // Page rows use the address exactly as pageUrl makes it, in place of the one put together
    // above.
    if (expected == QLatin1String("page"))
        address = previewaddress::pageUrl(m_preview, folder);
    const QString got = previewaddress::fileFor(address, m_preview, folder);
    // A file is answered with its path after links are followed: in-link.png gives the path of
    // pic.png. The expected side is made canonical too, since the temporary folder may itself be
    // reached through a link.
    if (expected == QLatin1String("page"))
        QCOMPARE(got, m_preview);
    else if (expected.isEmpty())
        QCOMPARE(got, QString());
    else
        QCOMPARE(got, QFileInfo(m_site + QLatin1Char('/') + expected).canonicalFilePath());
    // Another scheme or a host never names a file.
    QUrl other = address;
    other.setScheme(QStringLiteral("file"));
    QCOMPARE(previewaddress::fileFor(other, m_preview, folder), QString());
    // Copied afresh, so that the scheme is right again and the host is the only difference.
    other = address;
    other.setHost(QStringLiteral("server"));
    QCOMPARE(previewaddress::fileFor(other, m_preview, folder), QString());
}

QTEST_APPLESS_MAIN(TestPreviewAddress)
#include "test_previewaddress.moc"
