/*
 * Finds the href and src values in the text of a page, turns each one into a local path and
 * reports those whose path does not exist. linksIn does the scanning, and both checkPage and
 * linkAt build on it; checkFolder gathers the pages of a site and passes each one through
 * checkPage. Offsets are kept valid for the text as given, so a caller can go from a link to its
 * place in the text and back. Nothing is kept between calls except the compiled patterns and fixed
 * lists.
 */
#include "linkcheck.h"

#include "documents/documents.h"
#include "common/encoding.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace linkcheck {

namespace {

QString decodeEntities(QString v)
{
    v.replace(QLatin1String("&quot;"), QLatin1String("\""));
    v.replace(QLatin1String("&#39;"), QLatin1String("'"));
    v.replace(QLatin1String("&apos;"), QLatin1String("'"));
    // The ampersand comes last so that nothing is decoded twice: "&amp;quot;" becomes the text
    // "&quot;" and not a quote mark.
    v.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return v;
}

// Comments are blanked (same length) so that a link in one is not checked.
QString withoutComments(const QString &text)
{
    QString t = text;
    qsizetype from = 0;
    while ((from = t.indexOf(QLatin1String("<!--"), from)) >= 0) {
        qsizetype end = t.indexOf(QLatin1String("-->"), from + 4);
        // A comment that is never closed blanks the rest of the text. Line breaks inside a comment
        // are kept.
        end = end < 0 ? t.size() : end + 3;
        for (qsizetype i = from; i < end; ++i)
            if (t[i] != u'\n' && t[i] != u'\r')
                t[i] = u' ';
        from = end;
    }
    return t;
}

void placeLine(const QString &text, qsizetype offset, int *line, int *column)
{
    int l = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < offset; ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < offset && text[i + 1] == u'\n')
            continue; // the LF of the pair counts the line
        if (c == u'\n' || c == u'\r') {
            ++l;
            lineStart = i + 1;
        }
    }
    *line = l;
    *column = int(offset - lineStart + 1);
}

} // namespace

QList<Link> linksIn(const QString &text)
{
    // An attribute inside a tag: the name after a space, = and a value quoted or bare.
    static const QRegularExpression attr(
        QStringLiteral("\\s(href|src)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'<>`]+))"),
        QRegularExpression::CaseInsensitiveOption);
    // The closing > is optional, so a tag that is still being typed is matched as well.
    static const QRegularExpression tag(QStringLiteral("<[A-Za-z][^<>]*>?"));
    QList<Link> links;
    const QString t = withoutComments(text);
    QRegularExpressionMatchIterator tags = tag.globalMatch(t);
    while (tags.hasNext()) {
        const QRegularExpressionMatch tm = tags.next();
        const QString tagText = tm.captured(0);
        const qsizetype base = tm.capturedStart();
        QRegularExpressionMatchIterator it = attr.globalMatch(tagText);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // Groups 2, 3 and 4 are the double-quoted, single-quoted and bare forms, and one of
            // them took part in the match. The test is on the start, not the length, because
            // href="" has a start but no characters.
            int group = 2;
            while (group <= 4 && m.capturedStart(group) < 0)
                ++group;
            Link l;
            l.attribute = m.captured(1).toLower();
            l.offset = base + m.capturedStart(group);
            l.length = m.capturedLength(group);
            // The value is cut from the original text; the blanked copy has the same length, so
            // its offsets fit both. Length stays that of the undecoded source.
            l.value = decodeEntities(text.mid(l.offset, l.length));
            placeLine(text, l.offset, &l.line, &l.column);
            links.append(l);
        }
    }
    return links;
}

QString localTarget(const QString &value, const QString &pagePath, const QString &siteFolder)
{
    QString v = value.trimmed();
    if (v.isEmpty() || v.startsWith(QLatin1Char('#')) || v.startsWith(QLatin1String("//")))
        return QString();
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    if (scheme.match(v).hasMatch())
        return QString();
    // The cut comes before the percent decoding, so an escaped # stays part of the name:
    // "a%23b.html#top" is cut to "a%23b.html" and then decoded to "a#b.html".
    const qsizetype cut = v.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (cut >= 0)
        v.truncate(cut);
    if (v.isEmpty())
        return QString(); // "?page=2": the page itself
    v = QUrl::fromPercentEncoding(v.toUtf8());
    const QString pageFolder = QFileInfo(pagePath).absolutePath();
    const QString root = siteFolder.isEmpty() ? pageFolder : siteFolder;
    const QString joined = v.startsWith(QLatin1Char('/')) ? root + v
                                                          : pageFolder + QLatin1Char('/') + v;
    // cleanPath resolves the dots: "../img/a.png" on /site/blog/p.html gives /site/img/a.png.
    return QDir::cleanPath(joined);
}

QList<BrokenLink> checkPage(const QString &text, const QString &pagePath, const QString &siteFolder)
{
    QList<BrokenLink> broken;
    for (const Link &l : linksIn(text)) {
        const QString target = localTarget(l.value, pagePath, siteFolder);
        // exists is also true for a folder, so a link to a folder that is there is not reported.
        if (target.isEmpty() || QFileInfo::exists(target))
            continue;
        broken.append({pagePath, l, target});
    }
    return broken;
}

namespace {

void collectPages(const QString &folder, QStringList *pages)
{
    static const QStringList patterns = {QStringLiteral("*.html"), QStringLiteral("*.htm"),
                                         QStringLiteral("*.xhtml"), QStringLiteral("*.shtml"),
                                         QStringLiteral("*.php")};
    QDir dir(folder);
    for (const QFileInfo &f : dir.entryInfoList(patterns, QDir::Files, QDir::Name))
        pages->append(f.filePath());
    for (const QFileInfo &d : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (!d.isSymLink())
            collectPages(d.filePath(), pages);
}

} // namespace

QList<BrokenLink> checkFolder(const QString &siteFolder)
{
    QList<BrokenLink> broken;
    QStringList pages;
    const QString root = QDir::cleanPath(QFileInfo(siteFolder).absoluteFilePath());
    collectPages(root, &pages);
    for (const QString &page : pages) {
        QByteArray utf8;
        DocumentFormat format;
        // A page that cannot be read adds nothing to the list, and the check goes on with the next
        // one.
        if (readDocumentFile(page, &utf8, &format, encoding::defaultEncoding()) != DocumentRead::Ok)
            continue;
        broken << checkPage(QString::fromUtf8(utf8), page, root);
    }
    return broken;
}

Link linkAt(const QString &text, qsizetype offset)
{
    for (const Link &l : linksIn(text))
        if (offset >= l.offset && offset <= l.offset + l.length)
            return l;
    return Link();
}

bool isImagePath(const QString &path)
{
    static const QStringList images = {QStringLiteral("png"),  QStringLiteral("jpg"),
                                       QStringLiteral("jpeg"), QStringLiteral("gif"),
                                       QStringLiteral("webp"), QStringLiteral("svg"),
                                       QStringLiteral("bmp"),  QStringLiteral("ico"),
                                       QStringLiteral("avif")};
    return images.contains(QFileInfo(path).suffix().toLower());
}

} // namespace linkcheck
