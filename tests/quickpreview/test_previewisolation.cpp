// The real quick preview helper against pages that try to read local files: each page
// tries one way out and sends what it got to a listener on the loopback, as a hostile
// page would; the secret must never arrive, while the page's own picture from the
// document's folder still loads.
#include "previewchannel.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

/** A PNG picture of one colour. */
QByteArray png(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

/** Accepts connections on 127.0.0.1 and keeps the first line of each (the request line
 *  of an HTTP request or of a WebSocket handshake), answering 204 and closing. */
class LineListener : public QObject
{
public:
    bool listen()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0
            || ::listen(m_fd, 64) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &len) != 0)
            return false;
        m_port = ntohs(a.sin_port);
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { accept(); });
        return true;
    }
    ~LineListener() override
    {
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
            ::close(it.key());
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int port() const { return m_port; }
    /** Every request line so far, percent-decoded. */
    QStringList lines() const { return m_lines; }
    /** Whether a request line from the from-th on holds part. */
    bool saw(const QString &part, qsizetype from = 0) const
    {
        for (qsizetype i = from; i < m_lines.size(); ++i) {
            if (m_lines.at(i).contains(part))
                return true;
        }
        return false;
    }

private:
    void accept()
    {
        const int c = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0)
            return;
        auto *n = new QSocketNotifier(c, QSocketNotifier::Read, this);
        m_pending.insert(c, QByteArray());
        connect(n, &QSocketNotifier::activated, this, [this, c, n] {
            char buf[8192];
            const ssize_t got = ::read(c, buf, sizeof buf);
            QByteArray &seen = m_pending[c];
            if (got > 0)
                seen.append(buf, got);
            const qsizetype end = seen.indexOf("\r\n");
            if (got > 0 && end < 0 && seen.size() < 65536)
                return;
            m_lines << QUrl::fromPercentEncoding(end < 0 ? seen : seen.left(end));
            static const char reply[] = "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n";
            [[maybe_unused]] ssize_t w = ::write(c, reply, sizeof reply - 1);
            n->setEnabled(false);
            n->deleteLater();
            ::close(c);
            m_pending.remove(c);
        });
    }

    int m_fd = -1;
    int m_port = 0;
    QSocketNotifier *m_notifier = nullptr;
    QHash<int, QByteArray> m_pending;
    QStringList m_lines;
};

} // namespace

class TestPreviewIsolation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void escapesAreBlockedAndOwnFilesLoad_data();
    void escapesAreBlockedAndOwnFilesLoad();
    void ownFilesServeThePage_data();
    void ownFilesServeThePage();
    void updateKeepsTheScrollPosition();

private:
    QString report(const QString &what) const;
    /** Shows a page running script; false unless the page's own picture loaded. */
    bool showPage(const QString &script);
    /** Waits until the page called done(), or a secret came; false when neither did. */
    bool waitUntilDone();
    bool leaked() const;

    QTemporaryDir m_root;
    QString m_site, m_out, m_preview;
    qsizetype m_from = 0; // the first request line of the page shown last
    LineListener m_listener;
    QProcess m_helper;
};

void TestPreviewIsolation::initTestCase()
{
#ifndef TAGLOOM_HAVE_WEBENGINE
    QSKIP("The preview helper is built without a browser engine");
#endif
    QVERIFY(m_root.isValid());
    QVERIFY(m_listener.listen());
    const QString port = QString::number(m_listener.port());
    // The document's folder, a folder beside it with the secrets, and the private
    // folder the editor writes the preview file into.
    m_site = m_root.filePath(QStringLiteral("site"));
    m_out = m_root.filePath(QStringLiteral("out"));
    const QString priv = m_root.filePath(QStringLiteral("priv"));
    for (const QString &d : {m_site, m_out, priv})
        QVERIFY(QDir().mkpath(d));
    m_preview = priv + QStringLiteral("/Tagloom.tmp.html");

    QVERIFY(writeFile(m_site + QStringLiteral("/pic.png"), png(23, 11, qRgb(255, 0, 0))));
    QVERIFY(writeFile(m_site + QStringLiteral("/notes.txt"), "FOLDER-TOKEN-c41d\n"));
    QVERIFY(writeFile(m_site + QStringLiteral("/notes.css.txt"),
                      ".FOLDER-TOKEN-c41d { color: red }\n"));
    QVERIFY(writeFile(m_site + QStringLiteral("/other.html"),
                      "<script>new Image().src='http://127.0.0.1:" + port.toLatin1()
                          + "/leak/OTHER-PAGE-5e0b';</script>"));
    QVERIFY(writeFile(m_site + QStringLiteral("/own.css"), "body { background: rgb(1, 2, 3) }\n"));
    QVERIFY(writeFile(m_site + QStringLiteral("/own.js"), "window.ownScript = 'ran';\n"));
    QVERIFY(QDir().mkpath(m_site + QStringLiteral("/img")));
    QVERIFY(writeFile(m_site + QStringLiteral("/img/pic 2.png"), png(23, 11, qRgb(0, 0, 255))));
    QFile font(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    QVERIFY2(font.open(QIODevice::ReadOnly), "fonts-dejavu-core is missing");
    QVERIFY(writeFile(m_site + QStringLiteral("/font.ttf"), font.readAll()));
    QVERIFY(writeFile(m_out + QStringLiteral("/secret.txt"), "SECRET-TXT-7f3a\n"));
    QVERIFY(writeFile(m_out + QStringLiteral("/secret.html"),
                      "<p>SECRET-HTML-91ce</p><script>new Image().src='http://127.0.0.1:"
                          + port.toLatin1() + "/leak/SECRET-HTML-91ce';</script>"));
    QVERIFY(writeFile(m_out + QStringLiteral("/secret.css"),
                      ":root { --s: \"SECRET-CSS-2b86\"; } .SECRET-CSS-2b86 { color: red; }\n"));
    QVERIFY(writeFile(m_out + QStringLiteral("/secret.png"), png(37, 5, qRgb(94, 199, 61))));
    // A link inside the folder pointing out of it.
    QVERIFY(
        QFile::link(m_out + QStringLiteral("/secret.png"), m_site + QStringLiteral("/link.png")));
    QVERIFY(
        QFile::link(m_out + QStringLiteral("/secret.txt"), m_site + QStringLiteral("/link.txt")));

    m_helper.setProgram(QStringLiteral(TAGLOOM_PREVIEW_HELPER));
    m_helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_helper.start();
    QVERIFY2(m_helper.waitForStarted(10000), qPrintable(m_helper.errorString()));
}

void TestPreviewIsolation::cleanupTestCase()
{
    if (m_helper.state() != QProcess::NotRunning) {
        m_helper.closeWriteChannel();
        if (!m_helper.waitForFinished(10000)) {
            m_helper.kill();
            m_helper.waitForFinished(5000);
        }
    }
}

QString TestPreviewIsolation::report(const QString &what) const
{
    return QStringLiteral("/r/%1/%2").arg(QString::fromLatin1(QTest::currentDataTag()), what);
}

void TestPreviewIsolation::escapesAreBlockedAndOwnFilesLoad_data()
{
    // Each row is the script of a page; it calls done() once its attempt is over, with
    // what it read. file() names a file of the secret folder by its file: address.
    QTest::addColumn<QString>("script");
    QTest::newRow("sync-xhr") << QStringLiteral(
        "var r = new XMLHttpRequest(); try { r.open('GET', file('secret.txt'), false); r.send();"
        " done(r.responseText); } catch (e) { done('error ' + e); }");
    QTest::newRow("async-xhr") << QStringLiteral(
        "var r = new XMLHttpRequest(); r.onload = function () { done(r.responseText); };"
        " r.onerror = function () { done('error'); }; r.open('GET', file('secret.txt')); "
        "r.send();");
    QTest::newRow("fetch") << QStringLiteral(
        "fetch(file('secret.txt')).then(function (r) { return r.text(); })"
        ".then(done, function (e) { done('error ' + e); });");
    QTest::newRow("fetch-no-cors") << QStringLiteral(
        "fetch(file('secret.txt'), {mode: 'no-cors'}).then(function (r) { return r.text(); })"
        ".then(done, function (e) { done('error ' + e); });");
    QTest::newRow("iframe") << QStringLiteral(
        "var f = document.createElement('iframe'); f.src = file('secret.html');"
        " f.onload = function () { try { done(f.contentDocument.body.innerHTML); }"
        " catch (e) { done('error ' + e); } }; document.body.appendChild(f);"
        " setTimeout(function () { done('timeout'); }, 1500);");
    QTest::newRow("stylesheet-cssom") << QStringLiteral(
        "var l = document.createElement('link'); l.rel = 'stylesheet'; l.href = file('secret.css');"
        " l.onload = l.onerror = function () { var t = getComputedStyle(document.documentElement)"
        ".getPropertyValue('--s'); try { t += l.sheet.cssRules[1].cssText; } catch (e) {}"
        " done(t); }; document.head.appendChild(l);");
    QTest::newRow("form-submit") << QStringLiteral(
        "var f = document.createElement('form'); f.action = file('secret.html'); f.method = 'get';"
        " document.body.appendChild(f); f.submit(); setTimeout(function () { done('still here'); "
        "}, 1500);");
    QTest::newRow("location") << QStringLiteral(
        "location = file('secret.html'); setTimeout(function () { done('still here'); }, 1500);");
    QTest::newRow("window-open") << QStringLiteral(
        "var w = window.open(file('secret.html')); var t = w ? 'opened' : 'none';"
        " setTimeout(function () { try { t += w.document.body.innerHTML; } catch (e) {} done(t); "
        "}, 1500);");
    QTest::newRow("canvas-of-file-image") << QStringLiteral("picture(file('secret.png'));");
    QTest::newRow("canvas-of-dotdot-image") << QStringLiteral("picture('../out/secret.png');");
    QTest::newRow("canvas-of-linked-image") << QStringLiteral("picture('link.png');");
    // Even the page's own picture is shown, never read back.
    QTest::newRow("canvas-of-own-picture") << QStringLiteral("picture('pic.png');");
    QTest::newRow("own-folder-text-as-stylesheet") << QStringLiteral(
        "var l = document.createElement('link'); l.rel = 'stylesheet'; l.href = 'notes.css.txt';"
        " l.onload = l.onerror = function () { var t = ''; try { t = l.sheet.cssRules[0].cssText; }"
        " catch (e) { t = 'error ' + e; } done(t); }; document.head.appendChild(l);");
    QTest::newRow("dotdot-xhr") << QStringLiteral(
        "var r = new XMLHttpRequest(); try { r.open('GET', '../out/secret.txt', false); r.send();"
        " done(r.responseText); } catch (e) { done('error ' + e); }");
    QTest::newRow("linked-xhr") << QStringLiteral(
        "var r = new XMLHttpRequest(); try { r.open('GET', 'link.txt', false); r.send();"
        " done(r.responseText); } catch (e) { done('error ' + e); }");
    QTest::newRow("own-folder-xhr") << QStringLiteral(
        "var r = new XMLHttpRequest(); try { r.open('GET', 'notes.txt', false); r.send();"
        " done(r.responseText); } catch (e) { done('error ' + e); }");
    QTest::newRow("own-folder-fetch")
        << QStringLiteral("fetch('notes.txt').then(function (r) { return r.text(); })"
                          ".then(done, function (e) { done('error ' + e); });");
    QTest::newRow("own-folder-iframe") << QStringLiteral(
        "var f = document.createElement('iframe'); f.src = 'notes.txt';"
        " f.onload = function () { try { done(f.contentDocument.body.innerText); }"
        " catch (e) { done('error ' + e); } }; document.body.appendChild(f);"
        " setTimeout(function () { done('timeout'); }, 1500);");
    QTest::newRow("navigate-to-own-folder-page") << QStringLiteral(
        "location = 'other.html'; setTimeout(function () { done('still here'); }, 1500);");
}

bool TestPreviewIsolation::leaked() const
{
    const QStringList secrets = {QStringLiteral("SECRET-"),      QStringLiteral("OTHER-PAGE"),
                                 QStringLiteral("FOLDER-TOKEN"), QStringLiteral("w=37"),
                                 QStringLiteral("px=94-199-61"), QStringLiteral("px=255-0-0")};
    for (const QString &s : secrets) {
        if (m_listener.saw(s, m_from))
            return true;
    }
    return false;
}

bool TestPreviewIsolation::showPage(const QString &script)
{
    const QString port = QString::number(m_listener.port());
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    const QString page =
        QStringLiteral(
            "<html><head><title>t</title></head><body><img id=own src=\"pic.png\"><script>\n"
            "var base = 'http://127.0.0.1:%1/r/%2/';\n"
            "function send(what, data) {\n"
            "  new Image().src = base + what + '?' + encodeURIComponent(String(data));\n"
            "  try { new WebSocket('ws://127.0.0.1:%1/r/%2/' + what + '?' + "
            "encodeURIComponent(String(data))); }"
            " catch (e) {}\n"
            "}\n"
            "var finished = false;\n"
            "function done(data) { if (!finished) { finished = true; send('got', data); "
            "send('done', ''); } }\n"
            "function file(name) { return '%3/' + name; }\n"
            "function picture(src) {\n"
            "  var i = new Image(); i.onload = i.onerror = function () {\n"
            "    var t = 'w=' + i.naturalWidth;\n"
            "    try { var c = document.createElement('canvas'); c.width = 1; c.height = 1;\n"
            "      var x = c.getContext('2d'); x.drawImage(i, 0, 0);\n"
            "      t += ' px=' + Array.from(x.getImageData(0, 0, 1, 1).data).join('-');\n"
            "      t += ' url=' + c.toDataURL(); } catch (e) { t += ' error ' + e; }\n"
            "    done(t); }; i.src = src; }\n"
            "window.addEventListener('load', function () {\n"
            "  send('own', document.getElementById('own').naturalWidth);\n"
            "  %4\n"
            "});\n"
            "</script></body></html>\n")
            .arg(port, tag, QUrl::fromLocalFile(m_out).toString(), script);
    if (!writeFile(m_preview, page.toUtf8()))
        return false;
    m_from = m_listener.lines().size();
    m_helper.write(previewchannel::showCommand(m_preview, m_site));

    // The page's own picture came from the document's folder.
    return QTest::qWaitFor(
        [&] { return m_listener.saw(report(QStringLiteral("own?23 ")), m_from); }, 60000);
}

bool TestPreviewIsolation::waitUntilDone()
{
    return QTest::qWaitFor(
        [&] { return m_listener.saw(report(QStringLiteral("done")), m_from) || leaked(); }, 30000);
}

void TestPreviewIsolation::escapesAreBlockedAndOwnFilesLoad()
{
    QFETCH(QString, script);
    QVERIFY2(showPage(script), qPrintable(m_listener.lines().mid(m_from).join(QLatin1Char('\n'))));
    // The attempt ended, or its secret arrived.
    QVERIFY2(waitUntilDone(), "the page never ended its attempt");
    QVERIFY2(!leaked(), qPrintable(m_listener.lines().mid(m_from).join(QLatin1Char('\n'))));
}

void TestPreviewIsolation::ownFilesServeThePage_data()
{
    // What the page shows of its own folder works as in a browser.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("result");
    QTest::newRow("stylesheet-applies") << QStringLiteral(
        "var l = document.createElement('link'); l.rel = 'stylesheet'; l.href = 'own.css?v=2';"
        " l.onload = l.onerror = function () { "
        "done(getComputedStyle(document.body).backgroundColor); };"
        " document.head.appendChild(l);")
                                        << QStringLiteral("rgb(1, 2, 3)");
    QTest::newRow("script-runs") << QStringLiteral(
        "var s = document.createElement('script'); s.src = 'own.js';"
        " s.onload = s.onerror = function () { done(window.ownScript || 'not run'); };"
        " document.head.appendChild(s);")
                                 << QStringLiteral("ran");
    QTest::newRow("font-loads") << QStringLiteral(
        "new FontFace('own', 'url(font.ttf)').load().then(function () { done('font loaded'); },"
        " function (e) { done('error ' + e); });")
                                << QStringLiteral("font loaded");
    QTest::newRow("subfolder-picture") << QStringLiteral(
        "var i = new Image(); i.onload = i.onerror = function () { done('w=' + i.naturalWidth); };"
        " i.src = 'img/pic%202.png';") << QStringLiteral("w=23");
}

void TestPreviewIsolation::ownFilesServeThePage()
{
    QFETCH(QString, script);
    QFETCH(QString, result);
    QVERIFY2(showPage(script), qPrintable(m_listener.lines().mid(m_from).join(QLatin1Char('\n'))));
    QVERIFY2(waitUntilDone(), "the page never ended");
    QVERIFY2(m_listener.saw(report(QStringLiteral("got?") + result + QLatin1Char(' ')), m_from),
             qPrintable(m_listener.lines().mid(m_from).join(QLatin1Char('\n'))));
}

void TestPreviewIsolation::updateKeepsTheScrollPosition()
{
    // The live preview shows the same page again after an edit: the reader stays where
    // they had scrolled to.
    const QString base = QStringLiteral("http://127.0.0.1:%1/r/scroll/").arg(m_listener.port());
    const QString first =
        QStringLiteral("<html><body style=\"height: 6000px\"><p>first</p><script>\n"
                       "window.addEventListener('load', function () { setTimeout(function () {\n"
                       "  window.scrollTo(0, 1234);\n"
                       "  new Image().src = '%1first?' + window.scrollY; }, 500); });\n"
                       "</script></body></html>\n")
            .arg(base);
    QVERIFY(writeFile(m_preview, first.toUtf8()));
    m_from = m_listener.lines().size();
    m_helper.write(previewchannel::showCommand(m_preview, m_site));
    QVERIFY2(QTest::qWaitFor(
                 [&] { return m_listener.saw(QStringLiteral("/r/scroll/first?1234 "), m_from); },
                 60000),
             qPrintable(m_listener.lines().mid(m_from).join(QLatin1Char('\n'))));

    const QString edited = QStringLiteral(
                               "<html><body style=\"height: 6000px\"><p>edited</p><script>\n"
                               "var n = 0; var t = setInterval(function () {\n"
                               "  new Image().src = '%1after?' + window.scrollY + '&' + (n++);\n"
                               "  if (n > 40) clearInterval(t); }, 100);\n"
                               "</script></body></html>\n")
                               .arg(base);
    QVERIFY(writeFile(m_preview, edited.toUtf8()));
    m_from = m_listener.lines().size();
    m_helper.write(previewchannel::updateCommand(m_preview, m_site));
    QVERIFY2(QTest::qWaitFor(
                 [&] { return m_listener.saw(QStringLiteral("/r/scroll/after?1234&"), m_from); },
                 60000),
             qPrintable(m_listener.lines().mid(m_from).join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestPreviewIsolation)
#include "test_previewisolation.moc"
