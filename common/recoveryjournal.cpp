#include "recoveryjournal.h"

#include "nativepath.h"

#include "textfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace recovery {

namespace {

QString reasonOf(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

FolderResult checkOne(const QByteArray &native, bool narrow)
{
    FolderResult r;
    struct stat st;
    if (::lstat(native.constData(), &st) != 0) {
        if (errno != ENOENT || (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)) {
            r.error = reasonOf(errno);
            return r;
        }
        if (::lstat(native.constData(), &st) != 0) {
            r.error = reasonOf(errno);
            return r;
        }
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        r.error = QStringLiteral("%1 is not a private folder of this user")
                      .arg(QFile::decodeName(native));
        return r;
    }
    if (narrow && (st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) {
        r.error = reasonOf(errno);
        return r;
    }
    r.ok = true;
    return r;
}

QByteArray readSmallFile(const char *path)
{
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.read(4096) : QByteArray();
}

// Field 22 of /proc/<pid>/stat: the start time in clock ticks; the name before it is in
// parentheses and may hold blanks, so fields count from the last ')'.
qint64 startTicks(qint64 pid)
{
    const QByteArray stat = readSmallFile(
        QByteArray("/proc/" + QByteArray::number(pid) + "/stat").constData());
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // After ")" come field 3 (state) onwards: field 22 is index 19.
    return fields.size() > 19 ? fields.at(19).toLongLong() : -1;
}

QByteArray bootId()
{
    QByteArray id = readSmallFile("/proc/sys/kernel/random/boot_id").trimmed();
    id.replace('-', QByteArray());
    return id.isEmpty() ? QByteArray("00000000") : id.left(8);
}

QString pathKey(const QString &documentPath)
{
    const QByteArray bytes = nativepath::toNative(QFileInfo(documentPath).absoluteFilePath());
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16));
}

QByteArray checksum(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

constexpr char kMagic[] = "tagloom-recovery";
constexpr qsizetype kMaxHeader = qsizetype(64) * 1024;

} // namespace

QString restoreQuestion(const QString &documentPath, const QDateTime &written)
{
    const QString when = written.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    if (documentPath.isEmpty())
        return QStringLiteral("Tagloom was closed on %1 before a new document was saved. "
                              "Do you want to restore the unsaved text?")
            .arg(when);
    return QStringLiteral("Tagloom was closed on %1 before the changes to %2 were saved. "
                          "Do you want to restore the unsaved text?")
        .arg(when, documentPath);
}

QString defaultFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // Relative values are to be ignored, as for every XDG folder.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/tagloom/recovery");
}

FolderResult ensurePrivateFolder(const QString &dir)
{
    const QString clean = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    const QString parent = QFileInfo(clean).path();
    FolderResult r;
    if (!QFileInfo::exists(parent) && !QDir().mkpath(parent)) {
        r.error = QStringLiteral("Could not make the folder %1").arg(parent);
        return r;
    }
    // The parents the user has may stay as they are; the folder itself must be private.
    return checkOne(QFile::encodeName(clean), true);
}

ProcessStamp ProcessStamp::current()
{
    ProcessStamp s;
    s.boot = bootId();
    s.pid = qint64(::getpid());
    s.start = qMax<qint64>(0, startTicks(s.pid));
    return s;
}

bool ProcessStamp::isAlive() const
{
    if (boot != bootId())
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    const qint64 ticks = startTicks(pid);
    // Without /proc the pid alone has to do.
    return ticks < 0 || ticks == start;
}

QString ProcessStamp::text() const
{
    return QStringLiteral("%1-%2-%3").arg(QString::fromLatin1(boot)).arg(pid).arg(start);
}

bool ProcessStamp::parse(const QString &text, ProcessStamp *stamp)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 3 || parts.at(0).size() != 8)
        return false;
    bool okPid = false, okStart = false;
    ProcessStamp s;
    s.boot = parts.at(0).toLatin1();
    s.pid = parts.at(1).toLongLong(&okPid);
    s.start = parts.at(2).toLongLong(&okStart);
    if (!okPid || !okStart || s.pid <= 0)
        return false;
    *stamp = s;
    return true;
}

QByteArray encodeJournal(const Journal &j)
{
    QByteArray out;
    out.reserve(j.text.size() + 512);
    out += kMagic;
    out += ' ' + QByteArray::number(kFormatVersion) + '\n';
    out += "path " + nativepath::toNative(j.documentPath).toHex() + '\n';
    out += "encoding " + j.encoding.toHex() + '\n';
    out += "written " + j.written.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n';
    out += "owner " + j.owner.text().toLatin1() + '\n';
    out += "length " + QByteArray::number(j.text.size()) + '\n';
    out += "sha256 " + checksum(j.text) + '\n';
    out += '\n';
    out += j.text;
    return out;
}

ReadResult decodeJournal(const QByteArray &bytes)
{
    ReadResult r;
    const qsizetype end = bytes.indexOf("\n\n");
    if (!bytes.startsWith(kMagic) || end < 0 || end > kMaxHeader) {
        r.error = QStringLiteral("Not a recovery journal");
        return r;
    }
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    const QByteArray &first = lines.first();
    if (first != QByteArray(kMagic) + ' ' + QByteArray::number(kFormatVersion)) {
        r.error = QStringLiteral("A recovery journal of another format version");
        return r;
    }
    QByteArray path, encoding, written, owner, length, sum;
    bool seenPath = false, seenLength = false, seenSum = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const qsizetype space = line.indexOf(' ');
        const QByteArray key = space < 0 ? line : line.left(space);
        const QByteArray value = space < 0 ? QByteArray() : line.mid(space + 1);
        if (key == "path") {
            path = QByteArray::fromHex(value);
            seenPath = true;
        } else if (key == "encoding") {
            encoding = QByteArray::fromHex(value);
        } else if (key == "written") {
            written = value;
        } else if (key == "owner") {
            owner = value;
        } else if (key == "length") {
            length = value;
            seenLength = true;
        } else if (key == "sha256") {
            sum = value;
            seenSum = true;
        }
    }
    if (!seenPath || !seenLength || !seenSum) {
        r.error = QStringLiteral("The recovery journal's header is incomplete");
        return r;
    }
    bool okLength = false;
    const qint64 n = length.toLongLong(&okLength);
    const qsizetype bodyStart = end + 2;
    if (!okLength || n < 0) {
        r.error = QStringLiteral("The recovery journal's length is not a number");
        return r;
    }
    if (bytes.size() - bodyStart != n) {
        r.error = bytes.size() - bodyStart < n
                    ? QStringLiteral("The recovery journal is cut short")
                    : QStringLiteral("The recovery journal has bytes past its end");
        return r;
    }
    QByteArray text = bytes.mid(bodyStart);
    if (checksum(text) != sum) {
        r.error = QStringLiteral("The recovery journal is damaged (its checksum does not match)");
        return r;
    }
    r.journal.documentPath = nativepath::fromNative(path);
    r.journal.encoding = encoding;
    r.journal.written = QDateTime::fromString(QString::fromLatin1(written), Qt::ISODateWithMs);
    ProcessStamp::parse(QString::fromLatin1(owner), &r.journal.owner);
    r.journal.text = std::move(text);
    r.ok = true;
    return r;
}

JournalStore::JournalStore(const QString &folder) : m_folder(folder) {}

QString JournalStore::fileFor(const QString &documentPath, const ProcessStamp &owner) const
{
    const QString name =
        documentPath.isEmpty()
            ? QStringLiteral("unnamed-%1.journal").arg(owner.text())
            : QStringLiteral("named-%1-%2.journal").arg(pathKey(documentPath), owner.text());
    return QDir(m_folder).filePath(name);
}

QStringList JournalStore::orphans(const QString &prefix, const QString &documentPath) const
{
    struct Found {
        QString file;
        QDateTime time;
    };
    QList<Found> found;
    const QStringList names = QDir(m_folder).entryList({prefix + QStringLiteral("*.journal")},
                                                       QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        QString stampText = name.mid(prefix.size());
        stampText.chop(int(qstrlen(".journal")));
        ProcessStamp stamp;
        if (!ProcessStamp::parse(stampText, &stamp) || stamp.isAlive())
            continue;
        const QString file = QDir(m_folder).filePath(name);
        if (!documentPath.isEmpty()) {
            // The hash names the path; the path inside says it is not another one.
            const ReadResult r = read(file);
            if (r.ok
                && QFileInfo(r.journal.documentPath).absoluteFilePath()
                       != QFileInfo(documentPath).absoluteFilePath())
                continue;
        }
        found.append({file, QFileInfo(file).lastModified()});
    }
    std::sort(found.begin(), found.end(),
              [](const Found &a, const Found &b) { return a.time > b.time; });
    QStringList out;
    for (const Found &f : found)
        out << f.file;
    return out;
}

QStringList JournalStore::findForPath(const QString &documentPath) const
{
    if (documentPath.isEmpty())
        return {};
    return orphans(QStringLiteral("named-%1-").arg(pathKey(documentPath)), documentPath);
}

QStringList JournalStore::findUnnamed() const
{
    return orphans(QStringLiteral("unnamed-"), QString());
}

ReadResult JournalStore::read(const QString &journalFile) const
{
    const textfile::ReadResult raw = textfile::readBytes(journalFile);
    if (!raw.ok) {
        ReadResult r;
        r.error = QStringLiteral("Could not read %1: %2").arg(journalFile, raw.error);
        return r;
    }
    return decodeJournal(raw.bytes);
}

bool JournalStore::remove(const QString &journalFile) const
{
    return QFile::remove(journalFile) || !QFileInfo::exists(journalFile);
}

FolderResult JournalStore::write(const QString &journalFile, const Journal &journal) const
{
    FolderResult r = ensurePrivateFolder(m_folder);
    if (!r.ok) {
        r.error =
            QStringLiteral("Could not keep the recovery folder %1: %2").arg(m_folder, r.error);
        return r;
    }
    textfile::WriteOptions options;
    options.allowInPlace = false;
    options.newFileMode = 0600;
    const textfile::WriteResult w = textfile::writeBytes(journalFile, encodeJournal(journal),
                                                         options);
    r.ok = w.ok;
    r.error = w.message;
    return r;
}

JournalWriter::JournalWriter(const JournalStore &store, QObject *parent)
    : QObject(parent), m_store(store)
{
    m_thread = std::thread([this] { run(); });
}

JournalWriter::~JournalWriter()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stop = true;
        m_wake.wakeAll();
    }
    m_thread.join();
}

void JournalWriter::submit(const QString &journalFile, const Journal &journal)
{
    QMutexLocker lock(&m_mutex);
    for (Job &job : m_jobs) {
        if (job.file == journalFile) {
            job.remove = false;
            job.journal = journal;
            return;
        }
    }
    m_jobs.append({journalFile, false, journal});
    m_wake.wakeAll();
}

void JournalWriter::discard(const QString &journalFile)
{
    QMutexLocker lock(&m_mutex);
    for (Job &job : m_jobs) {
        if (job.file == journalFile) {
            job.remove = true;
            job.journal = Journal();
            return;
        }
    }
    m_jobs.append({journalFile, true, Journal()});
    m_wake.wakeAll();
}

void JournalWriter::waitForIdle()
{
    QMutexLocker lock(&m_mutex);
    while (m_busy || !m_jobs.isEmpty())
        m_idle.wait(&m_mutex);
}

void JournalWriter::run()
{
    QMutexLocker lock(&m_mutex);
    for (;;) {
        while (m_jobs.isEmpty() && !m_stop)
            m_wake.wait(&m_mutex);
        if (m_jobs.isEmpty() && m_stop)
            break;
        const Job job = m_jobs.takeFirst();
        m_busy = true;
        lock.unlock();
        bool ok = true;
        QString error;
        if (job.remove) {
            ok = m_store.remove(job.file);
            if (!ok)
                error = QStringLiteral("Could not remove %1").arg(job.file);
        } else {
            const FolderResult r = m_store.write(job.file, job.journal);
            ok = r.ok;
            error = r.error;
        }
        emit written(job.file, ok, error);
        lock.relock();
        m_busy = false;
        if (m_jobs.isEmpty())
            m_idle.wakeAll();
    }
    m_idle.wakeAll();
}

JournalScheduler::JournalScheduler(Now now, Arm arm, Write write, qint64 quietMs, qint64 maxWaitMs)
    : m_now(std::move(now)), m_arm(std::move(arm)), m_write(std::move(write)), m_quiet(quietMs),
      m_maxWait(maxWaitMs)
{}

void JournalScheduler::textChanged()
{
    const qint64 now = m_now();
    if (!m_pending) {
        m_pending = true;
        m_firstChange = now;
    }
    m_due = qMin(now + m_quiet, m_firstChange + m_maxWait);
    m_arm(qMax<qint64>(0, m_due - now));
}

void JournalScheduler::timerFired()
{
    if (!m_pending)
        return;
    const qint64 now = m_now();
    if (now < m_due) {
        m_arm(m_due - now);
        return;
    }
    m_pending = false;
    m_arm(-1);
    m_write();
}

void JournalScheduler::cancel()
{
    m_pending = false;
    m_arm(-1);
}

DocumentJournal::DocumentJournal(const JournalStore &store, std::function<QByteArray()> snapshot,
                                 QObject *parent)
    : QObject(parent), m_store(store), m_snapshot(std::move(snapshot)),
      m_owner(ProcessStamp::current()), m_writer(store), m_timer(new QTimer(this)),
      m_clock(new QElapsedTimer)
{
    m_timer->setSingleShot(true);
    m_clock->start();
    m_scheduler = new JournalScheduler([this] { return m_clock->elapsed(); },
                                       [this](qint64 delay) {
                                           if (delay < 0)
                                               m_timer->stop();
                                           else
                                               m_timer->start(int(qMin<qint64>(delay, 1 << 30)));
                                       },
                                       [this] { writeNow(); });
    connect(m_timer, &QTimer::timeout, this, [this] { m_scheduler->timerFired(); });
}

DocumentJournal::~DocumentJournal()
{
    delete m_scheduler;
    delete m_clock;
}

QString DocumentJournal::journalFile() const
{
    return m_store.fileFor(m_path, m_owner);
}

void DocumentJournal::setDocumentPath(const QString &path)
{
    if (path == m_path)
        return;
    const bool hadWork = m_scheduler->pending() || QFileInfo::exists(journalFile());
    m_writer.discard(journalFile());
    m_path = path;
    // The unsaved text is still unsaved under its new name.
    if (hadWork)
        m_scheduler->textChanged();
}

void DocumentJournal::textChanged()
{
    m_scheduler->textChanged();
}

void DocumentJournal::discard()
{
    m_scheduler->cancel();
    m_writer.discard(journalFile());
}

void DocumentJournal::writeNow()
{
    Journal j;
    j.documentPath = m_path;
    j.written = QDateTime::currentDateTimeUtc();
    j.owner = m_owner;
    j.text = m_snapshot ? m_snapshot() : QByteArray();
    m_writer.submit(journalFile(), j);
}

} // namespace recovery
