// Check Links on a fixture site: each planted broken link found with its line and column,
// and none of the working ones (relative, ../, root-relative, anchors, query strings, %20 in
// names, absolute URLs and other schemes, links in comments).
#include "site/linkcheck.h"
#include "sitefixture.h"

#include <QtTest>

// Builds one small site in a temporary folder and runs the link checker over it at three levels:
// single values, whole tags and the entire folder. Qt Test calls initTestCase first, and the later
// slots only read the files it made. Each slot ending in _data fills a table, and its partner runs
// once per row. The folder test expects an exact list, so a broken link added to the fixture must
// be added there too.
class TestLinkCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void links_data();
    void links();
    void attributesAndPlaces_data();
    void attributesAndPlaces();
    void folderFindsEachPlantedLink();
    void linkAtOffset();

private:
    // Removes the folder when the test object goes, so no slot has to clean up.
    QTemporaryDir m_site;
    QString root() const { return m_site.path(); }
};

void TestLinkCheck::initTestCase()
{
    QVERIFY(m_site.isValid());
    // Each file holds just "x" and so adds no links of its own. deep.html is among them and gets
    // its real content from the put further down, which has to stay after this loop.
    for (const char *rel : {"index.html", "about.html", "my page.html", "css/site.css",
                            "img/logo.png", "docs/guide.html", "docs/sub/deep.html"})
        QVERIFY(sitefixture::put(root(), QString::fromLatin1(rel), "x"));
    // A folder without any page in it, needed by the "folder" row of links_data.
    QDir(root()).mkpath(QStringLiteral("empty"));
    // Planted: lines 2, 4, 6, 8 hold one broken link each (with CR LF line ends).
    QVERIFY(sitefixture::put(root(), QStringLiteral("docs/sub/deep.html"),
                             "<a href=\"../guide.html\">ok</a>\r\n"
                             "<a href=\"../missing.html\">broken</a>\r\n"
                             "<img src=\"/img/logo.png\">\r\n"
                             "<img src=\"/img/nologo.png\">\r\n"
                             "<a href=\"../../my%20page.html#top\">ok</a>\r\n"
                             "  <link rel=stylesheet href=/css/gone.css>\r\n"
                             "<!-- <a href=\"commented.html\"> -->\r\n"
                             "<a href='deep2.html?x=1'>broken</a>\r\n"));
    // A Windows-1251 page with a broken link after Cyrillic text.
    QVERIFY(sitefixture::put(
        root(), QStringLiteral("ru.html"),
        sitefixture::cp1251(QStringLiteral(
            "<meta charset=\"windows-1251\">\n"
            "<p>\u041C\u0435\u043D\u044E <a href=\"\u043D\u0435\u0442.html\">x</a></p>\n"))));
}

// Each row gives a value as it stands in the HTML source, the page it is written on and whether it
// must be reported.
void TestLinkCheck::links_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("page"); // relative to the site
    QTest::addColumn<bool>("broken");
    QTest::newRow("relative-ok") << "about.html"
                                 << "index.html" << false;
    QTest::newRow("relative-missing") << "contact.html"
                                      << "index.html" << true;
    // Resolved from the folder of the page: docs/ and then one step up gives index.html at the top
    // of the site.
    QTest::newRow("parent-ok") << "../index.html"
                               << "docs/guide.html" << false;
    QTest::newRow("parent-missing") << "../nothere.html"
                                    << "docs/guide.html" << true;
    QTest::newRow("root-relative-ok") << "/css/site.css"
                                      << "docs/guide.html" << false;
    QTest::newRow("root-relative-missing") << "/css/other.css"
                                           << "docs/guide.html" << true;
    QTest::newRow("anchor-only") << "#top"
                                 << "index.html" << false;
    // about.html contains no such anchor. Only the part before # is looked up.
    QTest::newRow("anchor-after-page") << "about.html#team"
                                       << "index.html" << false;
    QTest::newRow("anchor-after-missing") << "team.html#x"
                                          << "index.html" << true;
    // The query is cut off before the lookup. The ampersand is written as an entity because the
    // value is pasted into HTML source.
    QTest::newRow("query-string") << "about.html?lang=ru&amp;v=2"
                                  << "index.html" << false;
    QTest::newRow("query-only") << "?page=2"
                                << "index.html" << false;
    // Has to be decoded to "my page.html", the name on disk. The next row shows that a decoded
    // name is still looked up.
    QTest::newRow("percent-20") << "my%20page.html"
                                << "index.html" << false;
    QTest::newRow("percent-20-missing") << "my%20pages.html"
                                        << "index.html" << true;
    // An existing folder is a good target even with no index page inside.
    QTest::newRow("folder") << "empty/"
                            << "index.html" << false;
    // The site has no missing.html, so this row would fail if the address were looked up locally.
    QTest::newRow("http") << "http://example.org/missing.html"
                          << "index.html" << false;
    QTest::newRow("https-upper") << "HTTPS://example.org/"
                                 << "index.html" << false;
    // Starts with a slash like a root-relative link but names another host. Judged by its first
    // character alone, it would be searched for in the site and reported.
    QTest::newRow("protocol-relative") << "//cdn.example.org/x.js"
                                       << "index.html" << false;
    QTest::newRow("mailto") << "mailto:someone@example.org"
                            << "index.html" << false;
    QTest::newRow("data") << "data:image/png;base64,AAAA"
                          << "index.html" << false;
    QTest::newRow("javascript") << "javascript:void(0)"
                                << "index.html" << false;
    QTest::newRow("tel") << "tel:+123"
                         << "index.html" << false;
    QTest::newRow("empty") << ""
                           << "index.html" << false;
    QTest::newRow("spaces-around") << "  about.html  "
                                   << "index.html" << false;
}

void TestLinkCheck::links()
{
    QFETCH(QString, value);
    QFETCH(QString, page);
    QFETCH(bool, broken);
    // One arg call only: a %20 in the value would be taken for a place marker by a second one.
    const QString html = QStringLiteral("<a href=\"%1\">x</a>").arg(value);
    // The text to check is passed in, and the path serves as the base for relative links. On disk
    // the page may hold just "x".
    const QList<linkcheck::BrokenLink> found = linkcheck::checkPage(html, root() + u'/' + page,
                                                                    root());
    QCOMPARE(found.size(), broken ? 1 : 0);
}

void TestLinkCheck::attributesAndPlaces_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("links"); // attribute=value@line:column
    // Columns count from 1 and point at the first character of the value: the nine characters of
    // <a href=" put a.html at column 10.
    QTest::newRow("double-quoted") << "<a href=\"a.html\">" << QStringList{"href=a.html@1:10"};
    QTest::newRow("single-quoted") << "<img src='b.png'>" << QStringList{"src=b.png@1:11"};
    QTest::newRow("bare") << "<link href=c.css>" << QStringList{"href=c.css@1:12"};
    // The attribute is reported in lower case, and the spaces around the equals sign count towards
    // the column.
    QTest::newRow("upper-case-and-spaces")
        << "<A HREF = \"d.html\">" << QStringList{"href=d.html@1:12"};
    QTest::newRow("second-line-crlf")
        << "<p>\r\n<a href=\"e.html\">" << QStringList{"href=e.html@2:10"};
    QTest::newRow("both-in-one-tag") << "<img src=\"f.png\" href=\"g.html\">"
                                     << QStringList{"src=f.png@1:11", "href=g.html@1:24"};
    QTest::newRow("in-comment") << "<!-- <a href=\"h.html\"> -->" << QStringList{};
    QTest::newRow("text-not-tag") << "<p>write href=\"i.html\" to link</p>" << QStringList{};
    QTest::newRow("data-href-is-not-href") << "<a data-href=\"j.html\">" << QStringList{};
    // The value comes back decoded, while the column still refers to the source text.
    QTest::newRow("entity-decoded")
        << "<a href=\"k.html?a=1&amp;b=2\">" << QStringList{"href=k.html?a=1&b=2@1:10"};
}

void TestLinkCheck::attributesAndPlaces()
{
    QFETCH(QString, html);
    QFETCH(QStringList, links);
    QStringList got;
    // A percent sign followed by a digit in a value would be taken for a marker by the later arg
    // calls, so the rows keep clear of it.
    for (const linkcheck::Link &l : linkcheck::linksIn(html))
        got << QStringLiteral("%1=%2@%3:%4").arg(l.attribute, l.value).arg(l.line).arg(l.column);
    QCOMPARE(got, links);
}

void TestLinkCheck::folderFindsEachPlantedLink()
{
    QStringList got;
    for (const linkcheck::BrokenLink &b : linkcheck::checkFolder(root()))
        got << QStringLiteral("%1:%2:%3 %4")
                   .arg(QDir(root()).relativeFilePath(b.page))
                   .arg(b.link.line)
                   .arg(b.link.column)
                   .arg(QDir(root()).relativeFilePath(b.target));
    // The order in which the folder is walked is not part of the check.
    got.sort();
    QCOMPARE(got, (QStringList{
                      "docs/sub/deep.html:2:10 docs/missing.html",
                      "docs/sub/deep.html:4:11 img/nologo.png",
                      "docs/sub/deep.html:6:29 css/gone.css",
                      "docs/sub/deep.html:8:10 docs/sub/deep2.html",
                      QStringLiteral("ru.html:2:18 \u043D\u0435\u0442.html"),
                  }));
}

void TestLinkCheck::linkAtOffset()
{
    const QString html = QStringLiteral("<p><a href=\"about.html\">About</a></p>");
    // "out.h" occurs only inside the attribute value, as the visible text goes on with "<" after
    // "About".
    QCOMPARE(linkcheck::linkAt(html, html.indexOf(QLatin1String("out.h"))).value,
             QStringLiteral("about.html"));
    // The offset is in the visible text. A length of 0 is how linkAt says there is no link.
    QCOMPARE(linkcheck::linkAt(html, html.indexOf(QLatin1String("About<"))).length, qsizetype(0));
    QVERIFY(linkcheck::isImagePath(QStringLiteral("/a/B.PNG")));
    QVERIFY(!linkcheck::isImagePath(QStringLiteral("/a/b.html")));
}

// No widgets are used, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestLinkCheck)
#include "test_linkcheck.moc"
