// Build tool: turns the user guide (Markdown) into one HTML page for the browser.
//
//     tagloom-markdowntohtml IN.md OUT.html
//
// Qt's own Markdown reader does the work (QTextDocument::setMarkdown, then toHtml); the
// page gets a title and a small stylesheet, and pictures keep their relative paths.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    // Runs during the build, where no display may be.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: tagloom-markdowntohtml IN.md OUT.html\n");
        return 2;
    }
    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QString markdown = QString::fromUtf8(in.readAll());

    QTextDocument doc;
    QFont face(QStringLiteral("sans-serif"));
    face.setPointSize(11);
    doc.setDefaultFont(face);
    // Tags written in the text ("the attributes of <a>") are text, never markup.
    doc.setMarkdown(markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub
                                                              | QTextDocument::MarkdownNoHTML));
    // The first heading is the page's title.
    QString title;
    for (const QString &line : markdown.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("# "))) {
            title = line.mid(2).trimmed();
            break;
        }
    }
    doc.setMetaInformation(QTextDocument::DocumentTitle, title);
    QString html = doc.toHtml();
    html.replace(QLatin1String("</head>"),
                 QLatin1String("<style type=\"text/css\">body { max-width: 60em; margin: 1em "
                               "auto; padding: 0 1em; } img { max-width: 100%; }</style>\n"
                               "</head>"));

    QSaveFile out(args.at(2));
    if (!out.open(QIODevice::WriteOnly) || out.write(html.toUtf8()) < 0 || !out.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
