#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/**
 * Check Links: the href and src attributes of a page that lead to a local file that is not
 * there. Absolute URLs (any scheme: http:, mailto:, data:, javascript:, ...), links that
 * start with "//" and links to an anchor of the page itself are passed over; a query and an
 * anchor after a path are cut off and %XX escapes decoded. A relative link is resolved
 * against the page's folder, a root-relative one ("/css/site.css") against the site folder.
 */
namespace linkcheck {

/** One href or src value in a page; offset and length are UTF-16 units of the value. */
struct Link {
    QString attribute; // "href" or "src", lower case
    QString value;     // as written, entities &amp; &quot; &#39; decoded
    qsizetype offset = 0;
    qsizetype length = 0;
    int line = 0;   // from 1
    int column = 0; // from 1, UTF-16 units
};

/** Every href and src attribute value of the text, outside comments, in order. */
QList<Link> linksIn(const QString &text);

/** The local file a link value leads to, or an empty string when it leads elsewhere (an
 *  absolute URL, an anchor of the page, nothing). */
QString localTarget(const QString &value, const QString &pagePath, const QString &siteFolder);

struct BrokenLink {
    QString page;
    Link link;
    QString target; // the missing file
};

/** The links of one page (its text as given, e.g. the unsaved tab) that lead to a missing
 *  local file. siteFolder empty: the page's own folder. */
QList<BrokenLink> checkPage(const QString &text, const QString &pagePath,
                            const QString &siteFolder = QString());

/** The same for every page (*.html, *.htm, *.xhtml, *.shtml, *.php) of the folder and
 *  its sub-folders, each read in its own encoding; hidden names and links to folders are
 *  passed over. */
QList<BrokenLink> checkFolder(const QString &siteFolder);

/** The link whose value holds offset (UTF-16 units of text), or an empty Link
 *  (length 0) when there is none. */
Link linkAt(const QString &text, qsizetype offset);

/** Whether a path names a picture (opened with the system's viewer instead of in a tab). */
bool isImagePath(const QString &path);

} // namespace linkcheck
