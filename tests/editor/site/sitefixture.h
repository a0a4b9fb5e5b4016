#pragma once

// A generated site for the site tests: a few hundred pages in UTF-8 (LF) and Windows-1251
// (CR LF), stylesheets, a binary picture, a hidden folder, a link loop and a file that only
// root can read.
#include "common/encoding.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtTest>

#include <unistd.h>

namespace sitefixture {

inline QByteArray cp1251(const QString &text)
{
    return Encoding(Encoding::Windows1251).encode(text);
}

inline bool put(const QString &root, const QString &rel, const QByteArray &bytes)
{
    const QString path = root + QLatin1Char('/') + rel;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return testenv::writeAll(path, bytes);
}

inline constexpr int kPages = 240;

/** Builds the site under root. Every page holds "Menu" on line 3; pages/p<N>.html holds it
 *  a second time on line 5 when N is even. */
inline void build(const QString &root)
{
    QVERIFY(put(root, QStringLiteral("index.html"),
                "<!DOCTYPE html>\n<html><head><title>Home</title></head>\n"
                "<body><nav>Menu: <a href=\"about.html\">About</a></nav>\n"
                "<p>\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, menu and MENU</p>\n"
                "</body></html>\n"));
    QVERIFY(put(root, QStringLiteral("about.html"),
                "<html>\n<body>\n<p>Menu of the about page</p>\n</body>\n</html>\n"));
    QVERIFY(put(root, QStringLiteral("ru/page.html"),
                cp1251(QStringLiteral(
                    "<html><head><meta charset=\"windows-1251\">\r\n"
                    "<title>\u0421\u0442\u0440\u0430\u043D\u0438\u0446\u0430</title></head>\r\n"
                    "<body><h1>Menu \u041C\u0435\u043D\u044E</h1>\r\n"
                    "<p>\u0412\u0442\u043E\u0440\u043E\u0435 \u043C\u0435\u043D\u044E</p>\r\n"
                    "</body></html>\r\n"))));
    QVERIFY(
        put(root, QStringLiteral("css/site.css"), "body { margin: 0 }\n\n.Menu { color: red }\n"));
    QVERIFY(put(root, QStringLiteral("css/site.min.css"), "body{margin:0}\n\n.Menu{color:red}\n"));
    QVERIFY(put(root, QStringLiteral("img/logo.png"),
                QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR Menu \0\0", 24)));
    QVERIFY(put(root, QStringLiteral(".hidden/secret.html"), "<p>\n\nMenu hidden</p>\n"));
    QVERIFY(put(root, QStringLiteral(".dotfile.html"), "\n\nMenu in a dot file\n"));
    for (int i = 0; i < kPages; ++i) {
        QByteArray page = "<html>\n<body>\n<nav>Menu</nav>\n<p>Page " + QByteArray::number(i)
                        + "</p>\n";
        if (i % 2 == 0)
            page += "<footer>Menu again</footer>\n";
        page += "</body>\n</html>\n";
        QVERIFY(put(root, QStringLiteral("pages/p%1.html").arg(i, 3, 10, QLatin1Char('0')), page));
    }
    // A link back up: a walk that followed it would never end.
    QVERIFY(QFile::link(root, root + QStringLiteral("/pages/loop")));
    QVERIFY(put(root, QStringLiteral("locked.html"), "\n\nMenu locked\n"));
    QFile::setPermissions(root + QStringLiteral("/locked.html"), QFileDevice::Permissions());
}

/** Whether the running user can read files whatever their mode (root). */
inline bool readsEverything()
{
    return geteuid() == 0;
}

} // namespace sitefixture
