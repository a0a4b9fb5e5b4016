// The page check over tidy: small pages with the problems they are known to have, at their
// places; templates and PHP that must not raise false errors; the worker thread.
#include "check/checkrunner.h"
#include "check/pagecheck.h"
#include "common/encoding.h"

#include <QSignalSpy>
#include <QtTest>

using pagecheck::Problem;
using pagecheck::Severity;

// One problem that a row expects. Line and column count from 1, and id is the key the check gives
// the problem. The message text is not part of it, so a reworded message leaves the rows valid.
struct Place {
    int line;
    int column;
    QString id;
};
// Makes the type known to Qt's meta-type system, which addColumn, newRow and QFETCH need to carry
// it. The macro specialises a Qt template, so it has to stand at global scope and not in the
// unnamed namespace below.
Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(QList<Place>)

namespace {

QString page(const QString &body, const QString &head = QStringLiteral("<title>t</title>"))
{
    return QStringLiteral("<!DOCTYPE html>\n<html><head>") + head + QStringLiteral("</head><body>")
         + body + QStringLiteral("</body></html>\n");
}

// Text for failure messages. The id and the message go into one arg() call, which fills both
// places in a single pass, so a "%1" inside a message stays as it is.
QString describe(const QList<Problem> &problems)
{
    QStringList out;
    for (const Problem &p : problems)
        out << QStringLiteral("%1:%2 %3 (%4)").arg(p.line).arg(p.column).arg(p.id, p.message);
    return out.join(QStringLiteral("; "));
}

} // namespace

// QTest runs a slot once for each row of the slot named like it with _data, and the others once.
// Most tests hand UTF-8 bytes straight to pagecheck::check() and look at the returned problems.
// The last two go through CheckRunner instead, where the answer comes as a signal and the event
// loop has to turn before it can be seen.
class TestPageCheck : public QObject
{
    Q_OBJECT

private slots:
    void problemsOfSmallPages_data();
    void problemsOfSmallPages();
    void windows1251PageKeepsItsColumns();
    void doctype_data();
    void doctype();
    void maskingKeepsLinesAndColumns();
    void accessibilityIsOffUnlessAsked();
    void runnerReportsOnTheCallersThread();
    void cancelledCheckReportsNothing();
};

void TestPageCheck::problemsOfSmallPages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Place>>("expected"); // empty: the page has no problem at all

    // <body> ends at column 41 of line 2; the body's first tag starts at column 42.
    QTest::newRow("missing-end-tag")
        << page(QStringLiteral("<p><b>bold</p>"))
        << QList<Place>{{2, 45, QStringLiteral("MISSING_ENDTAG_BEFORE")}};
    QTest::newRow("unknown-element") << page(QStringLiteral("<foo>y</foo>"))
                                     << QList<Place>{{2, 42, QStringLiteral("UNKNOWN_ELEMENT")}};
    // <p> takes columns 42 to 44 and <b> 45 to 47, so 48 is the <i> still open when </b> comes,
    // not the </b> itself at 52.
    QTest::newRow("misnested-pair") << page(QStringLiteral("<p><b><i>x</b></i></p>"))
                                    << QList<Place>{{2, 48, QStringLiteral("NON_MATCHING_ENDTAG")}};
    QTest::newRow("li-in-body") << page(QStringLiteral("<li>x</li>"))
                                << QList<Place>{{2, 42, QStringLiteral("LI_OUTSIDE_LIST")}};
    // The <li> stands five columns further on, 42 + 5 = 47, and gets another key than one lying
    // directly in <body>.
    QTest::newRow("li-in-div") << page(QStringLiteral("<div><li>x</li></div>"))
                               << QList<Place>{{2, 47, QStringLiteral("INSERTING_TAG")}};
    QTest::newRow("valid-html5") << QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Fine</title>\n</head>\n<body>\n<ul>\n<li>one</li>\n</ul>\n"
        "<section><p>Text <b>bold</b></p></section>\n</body>\n</html>\n")
                                 << QList<Place>{};
    // Template marks stand in the title, in attribute values, between attributes and in text,
    // since each place could upset an HTML parser in its own way.
    QTest::newRow("php-and-templates") << QStringLiteral(
        "<!DOCTYPE html>\n<html><head><title><?php echo $title; ?></title></head>\n"
        "<body class=\"<?php echo $cls ?>\">\n<?php if ($a) { ?>\n"
        "<p>{{ user.name }}</p>\n<?php } ?>\n"
        "<a href=\"{{ url }}\" {{ attrs }}>link</a>\n"
        "<img src=\"<?= $src ?>\" alt=\"{{ alt }}\">\n</body></html>\n")
                                       << QList<Place>{};
    QTest::newRow("cyrillic-utf8")
        << QStringLiteral("<!DOCTYPE html>\n<html><head><title>Тест</title></head><body>\n"
                          "<p>Привет, мир <b>жирный</p>\n</body></html>\n")
        << QList<Place>{{3, 16, QStringLiteral("MISSING_ENDTAG_BEFORE")}};
    // A tab is one column; CR LF is one line end.
    QTest::newRow("crlf-and-tab") << QStringLiteral(
        "<!DOCTYPE html>\r\n<html><head><title>t</title></head><body>\r\n"
        "\t<p><b>x</p>\r\n</body></html>\r\n")
                                  << QList<Place>{{3, 5, QStringLiteral("MISSING_ENDTAG_BEFORE")}};
}

void TestPageCheck::problemsOfSmallPages()
{
    QFETCH(QString, text);
    QFETCH(QList<Place>, expected);
    const pagecheck::Result r = pagecheck::check(text.toUtf8());
    QVERIFY(!r.cancelled);
    // An empty list is a claim of its own: without this branch the loop below would have nothing
    // to look for and the row would pass whatever was reported.
    if (expected.isEmpty())
        QVERIFY2(r.problems.isEmpty(), qPrintable(describe(r.problems)));
    // Expected places only have to be among the problems. Further ones do not fail a row, because
    // one mistake in a page can lead to several messages.
    for (const Place &want : expected) {
        const bool found = std::any_of(r.problems.begin(), r.problems.end(), [&](const Problem &p) {
            return p.line == want.line && p.column == want.column && p.id == want.id;
        });
        QVERIFY2(found, qPrintable(QStringLiteral("%1:%2 %3 not among: %4")
                                       .arg(want.line)
                                       .arg(want.column)
                                       .arg(want.id, describe(r.problems))));
    }
    for (const Problem &p : r.problems) {
        QVERIFY(!p.message.isEmpty());
        QVERIFY(p.severity != Severity::Info);
    }
}

// Bytes are detected, decoded and turned into UTF-8 before the check, which takes UTF-8. The meta
// tag still names windows-1251 by then, and that must neither add a problem nor move a column.
void TestPageCheck::windows1251PageKeepsItsColumns()
{
    // The page as it lies on disk in Windows-1251, read as the editor reads it.
    const QString text = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"windows-1251\"><title>Тест</title></head>"
        "<body>\n<p>Привет, мир <b>жирный</p>\n</body></html>\n");
    const QByteArray bytes = Encoding(Encoding::Windows1251).encode(text);
    QVERIFY(bytes.size() < text.toUtf8().size()); // one byte per letter on disk
    // UTF-8 is passed in while Windows-1251 is expected back, so merely returning the second
    // argument would not pass.
    const encoding::Detection d = encoding::detectEncoding(bytes, Encoding(Encoding::Utf8));
    QCOMPARE(d.encoding, Encoding(Encoding::Windows1251));
    const pagecheck::Result r = pagecheck::check(d.encoding.decode(bytes).toUtf8());
    // The count comes first because indexing an empty list below would abort the run instead of
    // failing the test.
    QCOMPARE(r.problems.size(), 1);
    QCOMPARE(r.problems[0].line, 3);
    QCOMPARE(r.problems[0].column, 16);
    QCOMPARE(r.problems[0].id, QStringLiteral("MISSING_ENDTAG_BEFORE"));
}

void TestPageCheck::doctype_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("doctype");
    QTest::newRow("html5") << "<!doctype html>\n<html>"
                           << "<!doctype html>";
    QTest::newRow("html4-after-comment")
        << "<!-- c -->\n<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<html>"
        << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">";
    // A doctype counts only ahead of the first element, so one that follows <html> gives an empty
    // string, as an empty page does.
    QTest::newRow("none") << "<html><!DOCTYPE html>"
                          << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPageCheck::doctype()
{
    QFETCH(QString, text);
    QFETCH(QString, doctype);
    QCOMPARE(pagecheck::doctypeOf(text.toUtf8()), doctype);
}

void TestPageCheck::maskingKeepsLinesAndColumns()
{
    const QByteArray in =
        QStringLiteral("<a href=\"{{ ю }}\" {{ a\nb }}>{{ x }}</a><?php $я ?>").toUtf8();
    // Inside a quoted value and in text a template becomes x's, between attributes blanks, and PHP
    // stays. The ю takes two bytes but yields one x, so "{{ ю }}" gives seven: characters are
    // kept, not the byte length. The newline within "{{ a\nb }}" survives, which keeps later line
    // numbers right.
    const QByteArray out = pagecheck::maskTemplates(in);
    // One character for each: the blank after the quote is the page's own.
    QCOMPARE(out, QStringLiteral("<a href=\"xxxxxxx\"     \n    >xxxxxxx</a><?php $я ?>").toUtf8());
}

void TestPageCheck::accessibilityIsOffUnlessAsked()
{
    const QByteArray text = page(QStringLiteral("<img src=\"a.png\">")).toUtf8();
    const pagecheck::Result plain = pagecheck::check(text);
    pagecheck::Options options;
    options.accessibility = true;
    const pagecheck::Result access = pagecheck::check(text, options);
    // Strictly more, not merely some: the missing alt can be reported by the plain check as well.
    QVERIFY(access.problems.size() > plain.problems.size());
}

void TestPageCheck::runnerReportsOnTheCallersThread()
{
    CheckRunner runner;
    QSignalSpy finished(&runner, &CheckRunner::finished);
    QThread *mine = QThread::currentThread();
    // Null at first, so the comparison below also fails if the slot never ran.
    QThread *reported = nullptr;
    connect(&runner, &CheckRunner::finished, this, [&] { reported = QThread::currentThread(); });
    runner.start(page(QStringLiteral("<p><b>bold</p>")).toUtf8());
    QVERIFY(runner.isRunning());
    QVERIFY(finished.wait(10000));
    QCOMPARE(reported, mine);
    QVERIFY(!runner.isRunning());
    const auto result = finished.at(0).at(0).value<pagecheck::Result>();
    QCOMPARE(result.problems.size(), 1);
}

void TestPageCheck::cancelledCheckReportsNothing()
{
    CheckRunner runner;
    QSignalSpy finished(&runner, &CheckRunner::finished);
    QSignalSpy cancelled(&runner, &CheckRunner::cancelled);
    runner.start(page(QStringLiteral("<p><b>one</p>")).toUtf8());
    runner.cancel();
    // No event loop has turned since cancel(), so the signal has to be sent from within that call.
    QCOMPARE(cancelled.size(), 1);
    QVERIFY(runner.wait(10000));
    // A finished signal queued by the worker would be delivered during this pause. Without it the
    // count below could be 0 merely because the event had not arrived.
    QTest::qWait(50);
    QCOMPARE(finished.size(), 0);
    // A second check replaces a first one under way: only the second reports.
    runner.start(page(QStringLiteral("<p><b>one</p>")).toUtf8());
    // The two pages differ so that the result tells which one reported: the first has an unclosed
    // <b>, the second has no problem.
    runner.start(page(QStringLiteral("<p>fine</p>")).toUtf8());
    QVERIFY(finished.wait(10000));
    QTest::qWait(50);
    QCOMPARE(finished.size(), 1);
    QVERIFY(finished.at(0).at(0).value<pagecheck::Result>().problems.isEmpty());
}

// Supplies main() with an application object, which the waits above need for their event loops.
QTEST_MAIN(TestPageCheck)
#include "test_pagecheck.moc"
