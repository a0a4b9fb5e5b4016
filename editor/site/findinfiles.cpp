/*
 * Walks a folder tree, keeps the files whose names pass the filter and collects the hits in those
 * that read as text. searchNow does this in one call and returns the list; FindInFiles does it on
 * a thread pool and reports by signals. There one task walks and hands out batches of paths, batch
 * tasks search them and add to a shared Run under its mutex, and queued calls bring the results
 * back to the object's own thread. A generation number ties each queued call to its run, so those
 * of a replaced run are ignored.
 */
#include "findinfiles.h"

#include "documents/documents.h"
#include "common/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <mutex>
#include <QRunnable>
#include <QThread>

#include <algorithm>

// Splits at white space, commas and semicolons: "*.cpp, !moc_*" includes *.cpp and excludes moc_*.
// A "!" standing alone is dropped. The wildcard expressions are anchored, so a pattern has to fit
// the whole name.
FileFilter::FileFilter(const QString &patterns)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    for (QString p : patterns.split(separators, Qt::SkipEmptyParts)) {
        const bool exclude = p.startsWith(QLatin1Char('!'));
        if (exclude)
            p.remove(0, 1);
        if (p.isEmpty())
            continue;
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p),
                                    QRegularExpression::CaseInsensitiveOption);
        if (exclude) {
            m_exclude << p;
            m_excludeRe << re;
        } else {
            m_include << p;
            m_includeRe << re;
        }
    }
}

// An exclusion wins over any inclusion. With exclusions only, every other name passes: "!*.log"
// takes a.txt and refuses a.log.
bool FileFilter::matches(const QString &fileName) const
{
    for (const QRegularExpression &re : m_excludeRe)
        if (re.match(fileName).hasMatch())
            return false;
    if (m_includeRe.isEmpty())
        return true;
    for (const QRegularExpression &re : m_includeRe)
        if (re.match(fileName).hasMatch())
            return true;
    return false;
}

namespace findinfiles {

namespace {

// A null flag means the walk cannot be cancelled. Relaxed order is enough, as the flag guards no
// other data.
bool cancelledNow(const std::atomic<bool> *cancelled)
{
    return cancelled && cancelled->load(std::memory_order_relaxed);
}

void walk(const QString &folder, const Request &request, const FileFilter &filter,
          const std::function<void(const QString &)> &take, Summary *summary,
          const std::atomic<bool> *cancelled)
{
    QDir::Filters filters = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System;
    if (request.hidden)
        filters |= QDir::Hidden;
    const QFileInfoList entries = QDir(folder).entryInfoList(filters, QDir::Name);
    QStringList subFolders;
    for (const QFileInfo &info : entries) {
        if (cancelledNow(cancelled))
            return;
        // Names with a leading dot count as hidden on every platform, also where the file system
        // marks hidden files by an attribute instead.
        if (!request.hidden && info.fileName().startsWith(QLatin1Char('.')))
            continue;
        // Folders are not held against the filter, which applies to file names only.
        if (info.isDir()) {
            // A link to a folder may lead back up: links to folders are not followed.
            if (request.subFolders && !info.isSymLink())
                subFolders << info.filePath();
            continue;
        }
        // QDir::System also lists entries such as sockets, devices and broken links on Unix;
        // isFile drops them.
        if (!info.isFile() || !filter.matches(info.fileName()))
            continue;
        // A file of exactly maxFileSize still passes.
        if (info.size() > request.maxFileSize) {
            if (summary) {
                ++summary->skippedLarge;
                summary->skippedPaths << info.filePath();
            }
            continue;
        }
        take(info.filePath());
    }
    // Descends only after the folder's own files were handed out, so these come before the files
    // of its subfolders.
    for (const QString &sub : subFolders)
        walk(sub, request, filter, take, summary, cancelled);
}

bool looksBinary(const QByteArray &bytes)
{
    // UTF-16 text is full of zero bytes (an "A" is 41 00), so its byte order marks must be
    // recognised before the search for a zero.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return false;
    const qsizetype n = qMin<qsizetype>(bytes.size(), 8192);
    return memchr(bytes.constData(), 0, size_t(n)) != nullptr || !isTextFileBytes(bytes);
}

} // namespace

// Calls take on the calling thread. A missing folder yields no files and no error; the searches
// report that through validate beforehand.
void walkFiles(const Request &request, const std::function<void(const QString &)> &take,
               Summary *summary, const std::atomic<bool> *cancelled)
{
    if (request.folder.isEmpty() || !QFileInfo(request.folder).isDir())
        return;
    walk(QDir::cleanPath(request.folder), request, FileFilter(request.filter), take, summary,
         cancelled);
}

QStringList collectFiles(const Request &request, Summary *summary,
                         const std::atomic<bool> *cancelled)
{
    QStringList files;
    walkFiles(
        request, [&files](const QString &path) { files << path; }, summary, cancelled);
    return files;
}

QList<Hit> findInText(const QString &text, const advancedsearch::Searcher &searcher,
                      qsizetype maxHits)
{
    QList<Hit> hits;
    std::vector<advancedsearch::Match> matches = searcher.findAll(text);
    // A maxHits of 0 or less means no limit.
    if (maxHits > 0 && qsizetype(matches.size()) > maxHits)
        matches.resize(size_t(maxHits));
    if (matches.empty())
        return hits;
    hits.reserve(qsizetype(matches.size()));
    const QChar *s = text.constData();
    const qsizetype n = text.size();
    int line = 1;
    qsizetype lineStart = 0;
    qsizetype pos = 0; // line breaks before pos are counted
    for (const advancedsearch::Match &m : matches) {
        while (pos < m.start) {
            const char16_t c = s[pos].unicode();
            if (c == u'\n' || c == u'\r') {
                // CR LF is one line break, a lone CR or LF is one too. Stopping on the CR leaves
                // the pair uncounted, so a later match still counts it once.
                if (c == u'\r' && pos + 1 < n && s[pos + 1] == u'\n') {
                    if (pos + 1 == m.start)
                        break; // a match on the LF of a CR LF stays on the CR's line
                    ++pos;
                }
                ++line;
                lineStart = pos + 1;
            }
            ++pos;
        }
        // A match over several lines shows only its first line. The text is cut to kMaxLineText
        // units from the line's start, so column may lie beyond its end.
        qsizetype lineEnd = lineStart;
        while (lineEnd < n && s[lineEnd] != u'\n' && s[lineEnd] != u'\r')
            ++lineEnd;
        Hit h;
        h.line = line;
        h.column = int(m.start - lineStart + 1);
        h.offset = m.start;
        h.length = m.length;
        h.lineText = text.mid(lineStart, qMin(lineEnd - lineStart, kMaxLineText));
        hits.append(h);
    }
    return hits;
}

// Fills out only when the outcome is Searched.
FileOutcome searchFile(const QString &path, const Request &request,
                       const advancedsearch::Searcher &searcher, FileHits *out)
{
    FileIdentity identity;
    const textfile::ReadResult r = textfile::readBytesWithIdentity(path, &identity,
                                                                   request.maxFileSize);
    // The size is asked again here, since the file may have grown after the walk checked it.
    if (!r.ok)
        return QFileInfo(path).size() > request.maxFileSize ? FileOutcome::TooLarge
                                                            : FileOutcome::Unreadable;
    if (looksBinary(r.bytes))
        return FileOutcome::Binary;
    const Encoding e = encoding::detectEncoding(r.bytes, request.defaultEncoding).encoding;
    const QString text = e.decodeFile(r.bytes);
    out->path = path;
    out->encoding = e;
    out->identity = identity;
    // Taken over the raw bytes; rereadIfUnchanged compares it to notice a changed content.
    out->bytesHash = qHash(r.bytes);
    out->hits = findInText(text, searcher, request.maxHits);
    return FileOutcome::Searched;
}

namespace {

// Only skipped files get past the switch to have their paths listed. For a Run's summary the
// caller must hold the mutex.
void count(Summary *summary, FileOutcome outcome, const QString &path, qsizetype hits)
{
    switch (outcome) {
    case FileOutcome::Searched:
        ++summary->filesSearched;
        if (hits > 0) {
            ++summary->filesWithHits;
            summary->hits += hits;
        }
        return;
    case FileOutcome::Binary:
        ++summary->skippedBinary;
        break;
    case FileOutcome::TooLarge:
        ++summary->skippedLarge;
        break;
    case FileOutcome::Unreadable:
        ++summary->skippedUnreadable;
        break;
    }
    summary->skippedPaths << path;
}

// Returns the message to show, or an empty string when the search can run.
QString validate(const Request &request, const advancedsearch::Searcher &searcher)
{
    if (request.what.isEmpty())
        return QCoreApplication::translate("FindInFiles", "Nothing to find.");
    if (!searcher.isValid())
        return searcher.errorMessage().isEmpty()
                 ? QCoreApplication::translate("FindInFiles", "The search text is not valid.")
                 : searcher.errorMessage();
    if (request.folder.isEmpty() || !QFileInfo(request.folder).isDir())
        return QCoreApplication::translate("FindInFiles", "The folder %1 does not exist.")
            .arg(request.folder);
    return QString();
}

} // namespace

// Counts are added to what the caller's summary already holds, and its hits also measure the
// limit, so it should come in fresh.
QList<FileHits> searchNow(const Request &request, Summary *summary)
{
    Summary local;
    Summary &sum = summary ? *summary : local;
    QList<FileHits> out;
    const advancedsearch::Searcher searcher(request.what, request.options);
    sum.error = validate(request, searcher);
    if (!sum.error.isEmpty())
        return out;
    for (const QString &path : collectFiles(request, &sum)) {
        FileHits f;
        const FileOutcome o = searchFile(path, request, searcher, &f);
        // With a limit of 100 and 95 hits so far, a file with 8 hits keeps 5.
        if (request.maxHits > 0 && sum.hits + f.hits.size() > request.maxHits)
            f.hits.resize(request.maxHits - sum.hits);
        count(&sum, o, path, f.hits.size());
        if (o == FileOutcome::Searched && !f.hits.isEmpty())
            out.append(std::move(f));
        if (request.maxHits > 0 && sum.hits >= request.maxHits) {
            sum.limitReached = true;
            break;
        }
    }
    return out;
}

// The identity is checked before the read to spare a needless one, and again with the hash
// afterwards, because the file can change in between.
Reread rereadIfUnchanged(const FileHits &file, qint64 maxFileSize)
{
    Reread r;
    if (checkFileIdentity(file.identity, file.path) != FileChange::Unchanged) {
        r.reason = QCoreApplication::translate("FindInFiles",
                                               "changed on disk since it was searched");
        return r;
    }
    textfile::ReadResult read = textfile::readBytesWithIdentity(file.path, &r.identity,
                                                                maxFileSize);
    if (!read.ok) {
        r.reason = read.error.isEmpty()
                     ? QCoreApplication::translate("FindInFiles", "could not be read")
                     : read.error;
        return r;
    }
    if (qHash(read.bytes) != file.bytesHash || !r.identity.sameContentAs(file.identity)) {
        r.reason = QCoreApplication::translate("FindInFiles",
                                               "changed on disk since it was searched");
        return r;
    }
    r.bytes = std::move(read.bytes);
    // Decoded with the encoding of the search, so that the hits' offsets fit this text.
    r.text = file.encoding.decodeFile(r.bytes);
    r.ok = true;
    return r;
}

} // namespace findinfiles

using namespace findinfiles;

// What the workers of one run share with the interface thread.
struct FindInFiles::Run {
    quint64 generation = 0;
    Request request;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> limitReached{false};
    // Starts at 1 for the walk itself, so it cannot reach zero while batches are still being
    // handed out.
    std::atomic<int> open{1}; // the walk plus each batch of files not yet searched
    std::mutex mutex;
    QList<FileHits> found; // not yet handed over
    Summary summary;       // counts from the workers, under mutex
    // True while a flush is queued, under mutex; hits found meanwhile travel with that one.
    bool flushPosted = false;
};

namespace {

constexpr int kFilesPerTask = 32;

} // namespace

FindInFiles::FindInFiles(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<findinfiles::Summary>();
    // One thread walks, the others read and search.
    m_pool.setMaxThreadCount(qMax(2, QThread::idealThreadCount()));
}

// The workers use this object and its pool, so they must have ended before it goes. Cancelling
// first keeps the wait short.
FindInFiles::~FindInFiles()
{
    cancel();
    waitForWorkers();
}

void FindInFiles::waitForWorkers()
{
    m_pool.waitForDone();
}

// Keeps m_run, so finished still comes and reports the cancellation; start, by contrast, drops the
// old run silently.
void FindInFiles::cancel()
{
    if (m_run)
        m_run->cancelled = true;
}

// On false nothing was started and no finished follows; the reason is in m_summary.error. A run
// already going is dropped even then.
bool FindInFiles::start(const Request &request)
{
    if (m_run) {
        // The old run's batches and finish are dropped by their generation.
        m_run->cancelled = true;
        m_run.reset();
    }
    m_request = request;
    m_summary = Summary();
    {
        const advancedsearch::Searcher check(request.what, request.options);
        m_summary.error = validate(request, check);
    }
    if (!m_summary.error.isEmpty())
        return false;
    auto run = std::make_shared<Run>();
    run->generation = ++m_generation;
    run->request = request;
    m_run = run;

    const auto done = [this, run] {
        // fetch_sub returns the value before the subtraction, so 1 marks the last task to end.
        if (run->open.fetch_sub(1) == 1)
            QMetaObject::invokeMethod(
                this, [this, g = run->generation] { finish(g); }, Qt::QueuedConnection);
    };
    // Holding run by shared pointer keeps it alive for workers that outlast m_run.
    const auto searchBatch = [this, run, done](const QStringList &paths) {
        // A searcher of its own: its folding tables are not shared between threads.
        const advancedsearch::Searcher searcher(run->request.what, run->request.options);
        for (const QString &path : paths) {
            if (run->cancelled)
                break;
            FileHits f;
            const FileOutcome o = searchFile(path, run->request, searcher, &f);
            // Locked only after the file was read and searched, so that work runs in parallel.
            std::lock_guard<std::mutex> lock(run->mutex);
            const qsizetype limit = run->request.maxHits;
            // Another worker may have reached the limit during this file's search. Leaving here
            // also guarantees that the summary's hits are below the limit in the subtraction that
            // follows.
            if (run->limitReached)
                break;
            if (limit > 0 && run->summary.hits + f.hits.size() >= limit) {
                f.hits.resize(limit - run->summary.hits);
                run->limitReached = true;
                run->cancelled = true; // the other workers stop too
            }
            count(&run->summary, o, path, f.hits.size());
            if (o == FileOutcome::Searched && !f.hits.isEmpty()) {
                run->found.append(std::move(f));
                if (!run->flushPosted) {
                    run->flushPosted = true;
                    QMetaObject::invokeMethod(
                        this, [this, g = run->generation] { flush(g); }, Qt::QueuedConnection);
                }
            }
        }
        done();
    };
    m_pool.start([this, run, searchBatch, done] {
        Summary walked;
        QStringList batch;
        const auto dispatch = [&] {
            if (batch.isEmpty())
                return;
            // Raised before the task starts; otherwise a quick batch could bring the count to zero
            // with the walk still running.
            run->open.fetch_add(1);
            m_pool.start([searchBatch, paths = batch] { searchBatch(paths); });
            batch.clear();
        };
        // The walk hands out files as it goes, so the first hits do not wait for it to end.
        walkFiles(
            run->request,
            [&](const QString &path) {
                batch << path;
                if (batch.size() >= kFilesPerTask)
                    dispatch();
            },
            &walked, &run->cancelled);
        // Sends the rest: 70 files make batches of 32, 32 and 6.
        dispatch();
        {
            // Merged before done, so that finish sees the files the walk skipped.
            std::lock_guard<std::mutex> lock(run->mutex);
            run->summary.skippedLarge += walked.skippedLarge;
            run->summary.skippedPaths << walked.skippedPaths;
        }
        done();
    });
    return true;
}

void FindInFiles::flush(quint64 generation)
{
    if (!m_run || m_run->generation != generation)
        return;
    QList<FileHits> batch;
    {
        std::lock_guard<std::mutex> lock(m_run->mutex);
        batch.swap(m_run->found);
        m_run->flushPosted = false;
    }
    // Emitted outside the lock, so a slot does not hold up the workers.
    if (!batch.isEmpty())
        emit filesFound(batch);
}

void FindInFiles::finish(quint64 generation)
{
    if (!m_run || m_run->generation != generation)
        return;
    // Hands over the remaining hits, so that they arrive before finished.
    flush(generation);
    {
        std::lock_guard<std::mutex> lock(m_run->mutex);
        m_summary = m_run->summary;
    }
    m_summary.limitReached = m_run->limitReached;
    // Reaching the limit sets cancelled as well; only a stop without it counts as cancelled.
    m_summary.cancelled = m_run->cancelled && !m_run->limitReached;
    // Reset before the signal, or a run that a slot starts in answer would be dropped here.
    m_run.reset();
    emit finished(m_summary);
}
