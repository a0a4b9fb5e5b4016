#pragma once

#include "search/advancedsearch.h"
#include "common/encoding.h"
#include "common/fileidentity.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

/** The file patterns of Find in Files: "*.html *.htm *.css !*.min.css" (spaces, commas or
 *  semicolons between them). A file name counts when it matches one pattern without '!'
 *  (any name when there is none) and none of those with '!'. Letter case is ignored. */
class FileFilter
{
public:
    FileFilter() = default;
    explicit FileFilter(const QString &patterns);

    bool matches(const QString &fileName) const;
    QStringList includes() const { return m_include; }
    QStringList excludes() const { return m_exclude; }

private:
    QStringList m_include;
    QStringList m_exclude;
    QList<QRegularExpression> m_includeRe;
    QList<QRegularExpression> m_excludeRe;
};

namespace findinfiles {

/** What to search and where. */
struct Request {
    QString folder;
    QString what;
    advancedsearch::Options options;
    QString filter;         // FileFilter patterns; empty: every file
    bool subFolders = true; // walk into sub-folders
    bool hidden = false;    // names starting with '.' (files and folders)
    qint64 maxFileSize = qint64(16) << 20;
    /** The run stops once this many hits are found (0: no limit): a search for "e" over a
     *  big site would otherwise hold millions of lines and bury the window in rows. */
    qsizetype maxHits = 100000;
    Encoding defaultEncoding = encoding::defaultEncoding();
};

/** One match: line and column count from 1, the column in UTF-16 units of the decoded
 *  line; offset and length are UTF-16 units of the whole decoded text. */
struct Hit {
    int line = 0;
    int column = 0;
    qsizetype offset = 0;
    qsizetype length = 0;
    QString lineText; // the line without its break, cut after kMaxLineText units
};
inline constexpr qsizetype kMaxLineText = 400;

/** The matches of one file, with what a later replace needs to know that the file is
 *  still the one searched. */
struct FileHits {
    QString path;
    Encoding encoding;
    FileIdentity identity;
    size_t bytesHash = 0; // qHash of the file's bytes when searched
    QList<Hit> hits;
};

struct Summary {
    int filesSearched = 0;
    int filesWithHits = 0;
    qsizetype hits = 0;
    int skippedBinary = 0;
    int skippedLarge = 0;
    int skippedUnreadable = 0;
    QStringList skippedPaths;  // binary, too large or unreadable, in no particular order
    bool cancelled = false;    // stopped by cancel()
    bool limitReached = false; // stopped at Request::maxHits: more hits may exist
    QString error;             // a search that could not start (an invalid pattern, no folder)
};

/** The files a request covers, in directory order (sorted by name in each folder).
 *  Symbolic links to folders are not followed (a link loop ends nowhere); links to files
 *  are searched. Files over the size limit are counted in *summary and left out. */
QStringList collectFiles(const Request &request, Summary *summary = nullptr,
                         const std::atomic<bool> *cancelled = nullptr);
/** The same walk, handing each file to take() as it is found. */
void walkFiles(const Request &request, const std::function<void(const QString &)> &take,
               Summary *summary = nullptr, const std::atomic<bool> *cancelled = nullptr);

/** The matches of searcher in a decoded text, with line and column by the suite's line
 *  rules (CR LF, lone CR, lone LF). */
QList<Hit> findInText(const QString &text, const advancedsearch::Searcher &searcher,
                      qsizetype maxHits = 0);

enum class FileOutcome { Searched, Binary, TooLarge, Unreadable };

/** Reads one file in its own detected encoding and searches it. A file with a NUL byte in
 *  its first 8 KB (and no UTF-16 byte order mark) or with byte 26 is binary. */
FileOutcome searchFile(const QString &path, const Request &request,
                       const advancedsearch::Searcher &searcher, FileHits *out);

/** The same as a search on worker threads gives, in one call (tests, benchmarks). */
QList<FileHits> searchNow(const Request &request, Summary *summary = nullptr);

/** A file read for a replace: its text as searched, or why not. */
struct Reread {
    bool ok = false;
    QString text;
    QByteArray bytes;
    FileIdentity identity;
    QString reason;
};
Reread rereadIfUnchanged(const FileHits &file, qint64 maxFileSize = qint64(16) << 20);

} // namespace findinfiles

Q_DECLARE_METATYPE(findinfiles::Summary)

/**
 * Find in Files on worker threads: the folder walk on one, the files read and searched on
 * the pool's others. Matches reach the interface thread in batches (filesFound) as they
 * are found; finished comes once, after the last batch, also after cancel(). A new
 * start() cancels the run before it; its late results are dropped.
 */
class FindInFiles : public QObject
{
    Q_OBJECT

public:
    explicit FindInFiles(QObject *parent = nullptr);
    ~FindInFiles() override;

    /** False (and no signal) when the request cannot run: summary().error says why. */
    bool start(const findinfiles::Request &request);
    void cancel();
    bool isRunning() const { return m_run != nullptr; }
    /** The request and counts of the last run, complete once finished came. */
    const findinfiles::Request &request() const { return m_request; }
    const findinfiles::Summary &summary() const { return m_summary; }
    /** Waits for the workers (tests and the destructor). */
    void waitForWorkers();

signals:
    void filesFound(const QList<findinfiles::FileHits> &batch);
    void finished(const findinfiles::Summary &summary);

private:
    struct Run;
    void flush(quint64 generation);
    void finish(quint64 generation);

    QThreadPool m_pool;
    std::shared_ptr<Run> m_run;
    quint64 m_generation = 0;
    findinfiles::Request m_request;
    findinfiles::Summary m_summary;
};
