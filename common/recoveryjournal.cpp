#include "recoveryjournal.h"

#include "nativepath.h"

#include "textfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>
#include <fcntl.h>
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
    // Each refusal names its reason: the user is told it when the journal cannot be kept.
    if (S_ISLNK(st.st_mode)) {
        r.error = QCoreApplication::translate(
                      "recovery",
                      "%1 is not a private folder: it is a symbolic link, which is refused")
                      .arg(QFile::decodeName(native));
        return r;
    }
    if (!S_ISDIR(st.st_mode)) {
        r.error = QCoreApplication::translate("recovery", "%1 is not a folder")
                      .arg(QFile::decodeName(native));
        return r;
    }
    if (st.st_uid != ::geteuid()) {
        r.error = QCoreApplication::translate("recovery", "%1 is not a private folder of this user")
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

// A file that cannot be opened gives an empty array, which startTicks() turns into -1 and bootId()
// into its fallback.
QByteArray readSmallFile(const char *path)
{
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.read(4096) : QByteArray();
}

// Field 22 of /proc/<pid>/stat: the start time in clock ticks, and field 3, the state,
// into *state; the name before them is in parentheses and may hold blanks, so fields
// count from the last ')'.
qint64 startTicks(qint64 pid, char *state = nullptr)
{
    const QByteArray stat = readSmallFile(
        QByteArray("/proc/" + QByteArray::number(pid) + "/stat").constData());
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    // Skips the ')' and the blank after it, so that the state letter comes first: "7 (my app) S 1"
    // gives "S" and "1".
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    if (state && !fields.isEmpty() && !fields.first().isEmpty())
        *state = fields.first().at(0);
    // After ")" come field 3 (state) onwards: field 22 is index 19.
    return fields.size() > 19 ? fields.at(19).toLongLong() : -1;
}

// Dashes are taken out because ProcessStamp::text() joins its parts with them, and parse() demands
// exactly eight characters here; the fallback keeps to both rules.
QByteArray bootId()
{
    QByteArray id = readSmallFile("/proc/sys/kernel/random/boot_id").trimmed();
    id.replace('-', QByteArray());
    return id.isEmpty() ? QByteArray("00000000") : id.left(8);
}

QString pathKey(const QString &documentPath)
{
    // The file itself, not its spelling: links and ".." resolved where the file exists.
    const QFileInfo info(documentPath);
    const QString canonical = info.canonicalFilePath();
    const QByteArray bytes = nativepath::toNative(canonical.isEmpty() ? info.absoluteFilePath()
                                                                      : canonical);
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16));
}

bool deviceAndInode(const QString &path, quint64 *device, quint64 *inode)
{
    struct stat st;
    if (path.isEmpty() || ::stat(nativepath::toNative(path).constData(), &st) != 0)
        return false;
    *device = quint64(st.st_dev);
    *inode = quint64(st.st_ino);
    return true;
}

/** Whether the journal was written for the file at path: the same path, or the same file
 *  (device and inode) reached through another spelling. */
bool sameDocument(const Journal &j, const QString &path)
{
    if (QFileInfo(j.documentPath).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
        return true;
    quint64 dev = 0, ino = 0;
    if (!deviceAndInode(path, &dev, &ino))
        return false;
    quint64 jdev = 0, jino = 0;
    if (deviceAndInode(j.documentPath, &jdev, &jino) && jdev == dev && jino == ino)
        return true;
    return j.identity.valid && j.identity.device == dev && j.identity.inode == ino;
}

QByteArray checksum(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

constexpr char kMagic[] = "tagloom-recovery";
constexpr qsizetype kMaxHeader = qsizetype(64) * 1024;

/** A text with a gap at the last place it was edited, as Scintilla keeps one: edits near
 *  each other (typing) move only the bytes between them, never the whole text. */
class GapText
{
public:
    /** Kept implicitly shared until the first edit. */
    void reset(QByteArray text)
    {
        // The buffer is the text itself, with an empty gap at its end.
        m_buf = std::move(text);
        m_gap = m_buf.size();
        m_gapLen = 0;
    }
    qsizetype size() const { return m_buf.size() - m_gapLen; }

    // Moves the gap to the edit, widens it over the deleted bytes and copies the new ones into its
    // front. Replacing "c" in "abcdef" by "XY" (pos 2, deleted 1): the gap goes to 2 and becomes 1
    // long, which is too short for 2 bytes, so grow() makes it 4098; after the copy it starts at 4
    // and is 4096 long, and size() is 7 for "abXYdef".
    bool apply(const TextEdit &e)
    {
        // Tested before the range check because kWholeText is a marker, not a byte count; pos does
        // not matter with it.
        if (e.deleted == TextEdit::kWholeText) {
            reset(e.inserted);
            return true;
        }
        // Refuses before anything has changed. Subtracting pos, already known to lie within the
        // text, cannot overflow as pos + deleted could.
        if (e.pos < 0 || e.deleted < 0 || e.pos > size() || e.deleted > size() - e.pos)
            return false;
        if (e.deleted == 0 && e.inserted.isEmpty())
            return true;
        moveGap(qsizetype(e.pos));
        m_gapLen += qsizetype(e.deleted);
        const qsizetype n = e.inserted.size();
        if (n > m_gapLen)
            grow(n);
        if (n > 0)
            std::memcpy(m_buf.data() + m_gap, e.inserted.constData(), size_t(n));
        m_gap += n;
        m_gapLen -= n;
        return true;
    }

    /** The text in one piece (the gap goes to the end and away): shared, not copied. */
    QByteArray text()
    {
        // The result shares m_buf, so an edit made while the caller still holds it has to copy the
        // whole buffer.
        moveGap(size());
        m_buf.truncate(size());
        m_gapLen = 0;
        return m_buf;
    }

private:
    void moveGap(qsizetype pos)
    {
        if (pos == m_gap)
            return;
        // data() would copy a buffer that is still shared, so an empty gap moves by its index
        // alone. Otherwise just the bytes between the old and new place cross over; they can
        // overlap their target, hence memmove.
        if (m_gapLen > 0) {
            char *d = m_buf.data();
            if (pos < m_gap)
                std::memmove(d + pos + m_gapLen, d + pos, size_t(m_gap - pos));
            else
                std::memmove(d + m_gap, d + m_gap + m_gapLen, size_t(pos - m_gap));
        }
        m_gap = pos;
    }
    void grow(qsizetype need)
    {
        // What is lacking plus an eighth of the text, at least 4096 bytes, so that typing seldom
        // comes back here. With a text of 80,000 bytes, a gap of 10 and 30 bytes to insert, that
        // is 20 + 10,000.
        const qsizetype extra = (need - m_gapLen) + std::max<qsizetype>(size() / 8, 4096);
        const qsizetype oldSize = m_buf.size();
        // The bytes behind the gap, counted before the buffer grows. They move to its new end, so
        // that the added room joins the gap.
        const qsizetype after = oldSize - m_gap - m_gapLen;
        // Grown where it lies when it can (no second copy of a large text at once); a
        // buffer still shared is copied here, once.
        m_buf.resize(oldSize + extra);
        char *d = m_buf.data();
        std::memmove(d + m_gap + m_gapLen + extra, d + m_gap + m_gapLen, size_t(after));
        m_gapLen += extra;
    }

    QByteArray m_buf;
    qsizetype m_gap = 0;
    qsizetype m_gapLen = 0;
};

// Each edit is a line "pos deleted length" followed by exactly length raw bytes, so inserted text
// may contain newlines unescaped. Deleting 2 bytes at 5 and inserting "ab" gives "5 2 2", a
// newline and "ab".
QByteArray encodeEdits(const QList<TextEdit> &edits)
{
    QByteArray out;
    for (const TextEdit &e : edits) {
        out += QByteArray::number(e.pos) + ' ' + QByteArray::number(e.deleted) + ' '
             + QByteArray::number(e.inserted.size()) + '\n';
        out += e.inserted;
    }
    return out;
}

// Reads what encodeEdits() wrote. Positions are not checked against a text here; GapText::apply()
// does that. On false, *edits may already hold the edits read so far, so the caller must drop it.
bool decodeEdits(const QByteArray &payload, qint64 count, QList<TextEdit> *edits)
{
    qsizetype at = 0;
    for (qint64 i = 0; i < count; ++i) {
        const qsizetype nl = payload.indexOf('\n', at);
        if (nl < 0)
            return false;
        const QList<QByteArray> f = payload.mid(at, nl - at).split(' ');
        if (f.size() != 3)
            return false;
        bool okPos = false, okDel = false, okLen = false;
        TextEdit e;
        e.pos = f.at(0).toLongLong(&okPos);
        e.deleted = f.at(1).toLongLong(&okDel);
        const qint64 len = f.at(2).toLongLong(&okLen);
        // The length is compared with what is left of the payload before it is used, so the
        // narrowing to qsizetype and the step of at stay in range.
        if (!okPos || !okDel || !okLen || len < 0 || len > payload.size() - (nl + 1))
            return false;
        e.inserted = payload.mid(nl + 1, qsizetype(len));
        at = nl + 1 + qsizetype(len);
        edits->append(std::move(e));
    }
    // Bytes left over mean that the count and the payload disagree.
    return at == payload.size();
}

} // namespace

/** What the writer's thread keeps of one document: see JournalWriter::submitEdits. */
class TextMirror
{
public:
    explicit TextMirror(qint64 editLogLimit) : limit(editLogLimit) {}

    // The text is worked on by the writer's thread alone. broken and limit are atomic because
    // DocumentJournal reads the one and sets the other while that thread may be running.
    GapText text;
    std::atomic<bool> broken{false}; // an edit did not fit the text: it is unknown now
    std::atomic<qint64> limit;
    // The journal file as this mirror last left it, and the edits it does not hold yet.
    QString file;
    // Device, inode and size together let appendTo() recognise the file; a replaced or changed one
    // no longer matches.
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 logged = 0; // bytes of edits appended since the whole text was written
    bool whole = true; // the next write must write the whole text
    QList<TextEdit> unwritten;
    qint64 unwrittenBytes = 0;
};

// Each position refers to the text as the edits before it left it. *text is assigned only once
// every edit has fitted, so a failure leaves it as it was.
bool applyEdits(QByteArray *text, const QList<TextEdit> &edits)
{
    GapText g;
    g.reset(*text);
    for (const TextEdit &e : edits) {
        if (!g.apply(e))
            return false;
    }
    *text = g.text();
    return true;
}

QString restoreQuestion(const QString &documentPath, const QDateTime &written)
{
    const QString when = written.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    if (documentPath.isEmpty())
        return QCoreApplication::translate(
                   "recovery", "Tagloom was closed on %1 before a new document was saved. "
                               "Do you want to restore the unsaved text?")
            .arg(when);
    return QCoreApplication::translate(
               "recovery", "Tagloom was closed on %1 before the changes to %2 were saved. "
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
        r.error =
            QCoreApplication::translate("recovery", "Could not make the folder %1").arg(parent);
        return r;
    }
    // The parents the user has may stay as they are; the folder itself must be private.
    return checkOne(QFile::encodeName(clean), true);
}

ProcessStamp ProcessStamp::current()
{
    // Read from /proc once per process: every document's journal asks for it. A forked
    // child is a process of its own and reads its own.
    static std::mutex lock;
    static ProcessStamp own;
    const qint64 pid = qint64(::getpid());
    const std::lock_guard<std::mutex> guard(lock);
    if (own.pid != pid || own.start == 0)
        own = of(pid);
    return own;
}

ProcessStamp ProcessStamp::of(qint64 pid)
{
    ProcessStamp s;
    s.boot = bootId();
    s.pid = pid;
    // An unknown start time becomes 0: the minus of -1 would read as one more separator in text(),
    // and parse() would refuse the stamp.
    s.start = qMax<qint64>(0, startTicks(s.pid));
    return s;
}

// A pid is given out again after its process has ended, so it counts only together with the boot
// and the start time; all three must match for the owner to be running.
bool ProcessStamp::isAlive() const
{
    if (boot != bootId())
        return false;
    // Signal 0 sends nothing and just tests the pid. EPERM means that the process exists but
    // belongs to someone else, so only ESRCH counts as gone.
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    char state = '?';
    const qint64 ticks = startTicks(pid, &state);
    // A process that has ended but that its parent has not collected yet (a zombie) runs
    // no more: its journal is offered.
    if (state == 'Z' || state == 'X')
        return false;
    // Without /proc the pid alone has to do.
    return ticks < 0 || ticks == start;
}

QString ProcessStamp::text() const
{
    return QStringLiteral("%1-%2-%3").arg(QString::fromLatin1(boot)).arg(pid).arg(start);
}

// Takes text such as "1a2b3c4d-4711-98765" apart and writes *stamp only on success. A pid of 0 or
// below is refused, since kill() would take it for a group of processes.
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

QByteArray encodeJournal(const Journal &j, int version)
{
    QByteArray out;
    out.reserve(j.text.size() + 512);
    out += kMagic;
    out += ' ' + QByteArray::number(version) + '\n';
    out += "path " + nativepath::toNative(j.documentPath).toHex() + '\n';
    out += "encoding " + j.encoding.toHex() + '\n';
    out += "lineend " + j.lineEnd.toHex() + '\n';
    out += "modified " + QByteArray(j.modified ? "1" : "0") + '\n';
    if (j.identity.valid)
        out += "identity " + QByteArray::number(j.identity.device) + ' '
             + QByteArray::number(j.identity.inode) + ' ' + QByteArray::number(j.identity.size)
             + ' ' + QByteArray::number(j.identity.mtimeSeconds) + ' '
             + QByteArray::number(j.identity.mtimeNanoseconds) + '\n';
    out += "written " + j.written.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n';
    out += "owner " + j.owner.text().toLatin1() + '\n';
    out += "length " + QByteArray::number(j.text.size()) + '\n';
    out += "sha256 " + checksum(j.text) + '\n';
    out += '\n';
    out += j.text;
    return out;
}

// One line "edits count size time checksum", then the payload. The size lets a reader notice a
// batch that was cut short, and the checksum covers the payload alone, so each batch can be
// verified by itself.
QByteArray encodeEditBatch(const QList<TextEdit> &edits, const QDateTime &written)
{
    const QByteArray payload = encodeEdits(edits);
    return "edits " + QByteArray::number(edits.size()) + ' ' + QByteArray::number(payload.size())
         + ' ' + written.toUTC().toString(Qt::ISODateWithMs).toLatin1() + ' ' + checksum(payload)
         + '\n' + payload;
}

namespace {

/** The header of a journal: everything before its text. */
struct Header {
    Journal journal; // without its text
    qint64 length = 0;
    QByteArray sum;
    QByteArray written;
    qsizetype bodyStart = 0;
    bool editLog = false;
    bool foreignVersion = false;
};

bool parseHeader(const QByteArray &bytes, Header *h, QString *error)
{
    const qsizetype end = bytes.indexOf("\n\n");
    if (!bytes.startsWith(kMagic) || end < 0 || end > kMaxHeader) {
        *error = QCoreApplication::translate("recovery", "Not a recovery journal");
        return false;
    }
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    const QByteArray &first = lines.first();
    const QByteArray magic = QByteArray(kMagic) + ' ';
    h->editLog = first == magic + QByteArray::number(kEditLogVersion);
    if (first != magic + QByteArray::number(kFormatVersion) && !h->editLog) {
        h->foreignVersion = true;
        *error = QCoreApplication::translate("recovery",
                                             "A recovery journal of another format version");
        return false;
    }
    QByteArray path, owner, length;
    bool seenPath = false, seenLength = false, seenSum = false;
    Journal &j = h->journal;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const qsizetype space = line.indexOf(' ');
        const QByteArray key = space < 0 ? line : line.left(space);
        const QByteArray value = space < 0 ? QByteArray() : line.mid(space + 1);
        if (key == "path") {
            path = QByteArray::fromHex(value);
            seenPath = true;
        } else if (key == "encoding") {
            j.encoding = QByteArray::fromHex(value);
        } else if (key == "lineend") {
            j.lineEnd = QByteArray::fromHex(value);
        } else if (key == "modified") {
            j.modified = value != "0";
        } else if (key == "identity") {
            // device inode size mtime-seconds mtime-nanoseconds, of the file as it was read
            const QList<QByteArray> f = value.split(' ');
            if (f.size() == 5) {
                bool ok[5] = {};
                j.identity.device = f.at(0).toULongLong(&ok[0]);
                j.identity.inode = f.at(1).toULongLong(&ok[1]);
                j.identity.size = f.at(2).toLongLong(&ok[2]);
                j.identity.mtimeSeconds = f.at(3).toLongLong(&ok[3]);
                j.identity.mtimeNanoseconds = f.at(4).toLongLong(&ok[4]);
                j.identity.valid = ok[0] && ok[1] && ok[2] && ok[3] && ok[4];
            }
        } else if (key == "written") {
            h->written = value;
        } else if (key == "owner") {
            owner = value;
        } else if (key == "length") {
            length = value;
            seenLength = true;
        } else if (key == "sha256") {
            h->sum = value;
            seenSum = true;
        }
    }
    if (!seenPath || !seenLength || !seenSum) {
        *error = QCoreApplication::translate("recovery",
                                             "The recovery journal's header is incomplete");
        return false;
    }
    bool okLength = false;
    h->length = length.toLongLong(&okLength);
    if (!okLength || h->length < 0) {
        *error = QCoreApplication::translate("recovery",
                                             "The recovery journal's length is not a number");
        return false;
    }
    h->bodyStart = end + 2;
    j.documentPath = nativepath::fromNative(path);
    j.written = QDateTime::fromString(QString::fromLatin1(h->written), Qt::ISODateWithMs);
    ProcessStamp::parse(QString::fromLatin1(owner), &j.owner);
    return true;
}

} // namespace

qint64 largestPlausibleSize(qint64 headerBytes, qint64 textLength, bool editLog)
{
    if (!editLog)
        return headerBytes + textLength;
    // Appended edits stay below the writer's bound (see runMirror) in their counted size;
    // their numbers and batch lines take at most a few times that on disk.
    const qint64 bound = std::min<qint64>(DocumentJournal::kEditLogLimit,
                                          std::max<qint64>(textLength, 4096));
    return headerBytes + textLength + 8 * bound + (qint64(64) << 10);
}

ReadResult decodeJournal(const QByteArray &bytes)
{
    ReadResult r;
    Header h;
    if (!parseHeader(bytes, &h, &r.error)) {
        r.damaged = !h.foreignVersion;
        return r;
    }
    const qint64 n = h.length;
    const qsizetype bodyStart = h.bodyStart;
    const bool editLog = h.editLog;
    QByteArray written = h.written;
    r.damaged = true;
    if (bytes.size() - bodyStart < n || (!editLog && bytes.size() - bodyStart != n)) {
        r.error = bytes.size() - bodyStart < n
                    ? QCoreApplication::translate("recovery", "The recovery journal is cut short")
                    : QCoreApplication::translate("recovery",
                                                  "The recovery journal has bytes past its end");
        return r;
    }
    QByteArray text = bytes.mid(bodyStart, qsizetype(n));
    if (checksum(text) != h.sum) {
        r.error = QCoreApplication::translate(
            "recovery", "The recovery journal is damaged (its checksum does not match)");
        return r;
    }
    // Batches of edits, in the order they were written. One cut short is the write a crash
    // interrupted: the text stands as the write before left it.
    QList<TextEdit> edits;
    for (qsizetype at = bodyStart + qsizetype(n); at < bytes.size();) {
        const qsizetype nl = bytes.indexOf('\n', at);
        if (nl < 0)
            break;
        const QList<QByteArray> f = bytes.mid(at, nl - at).split(' ');
        bool okCount = false, okSize = false;
        const qint64 count = f.size() == 5 ? f.at(1).toLongLong(&okCount) : -1;
        const qint64 size = f.size() == 5 ? f.at(2).toLongLong(&okSize) : -1;
        if (f.size() != 5 || f.at(0) != "edits" || !okCount || !okSize || count < 0 || size < 0) {
            r.error = QCoreApplication::translate("recovery",
                                                  "The recovery journal's edits are damaged");
            return r;
        }
        if (size > bytes.size() - (nl + 1))
            break;
        const QByteArray payload = bytes.mid(nl + 1, qsizetype(size));
        if (checksum(payload) != f.at(4) || !decodeEdits(payload, count, &edits)) {
            r.error = QStringLiteral(
                "The recovery journal's edits are damaged (their checksum does not match)");
            return r;
        }
        written = f.at(3);
        at = nl + 1 + qsizetype(size);
    }
    if (!edits.isEmpty() && !applyEdits(&text, edits)) {
        r.error = QCoreApplication::translate("recovery",
                                              "The recovery journal's edits do not fit its text");
        return r;
    }
    r.journal = std::move(h.journal);
    r.journal.written = QDateTime::fromString(QString::fromLatin1(written), Qt::ISODateWithMs);
    r.journal.text = std::move(text);
    r.damaged = false;
    r.ok = true;
    return r;
}

JournalStore::JournalStore(const QString &folder) : m_folder(folder) {}

QString JournalStore::fileFor(const QString &documentPath, const ProcessStamp &owner,
                              int slot) const
{
    if (slot <= 0 || !documentPath.isEmpty())
        return fileFor(documentPath, owner);
    return QDir(m_folder).filePath(
        QStringLiteral("unnamed-%1.%2.journal").arg(owner.text()).arg(slot));
}

// Gives "unnamed-<boot>-<pid>-<start>.journal" or "named-<key>-<boot>-<pid>-<start>.journal". With
// the owner in the name, two processes editing the same document do not write to the same file.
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
    // A named document's journal may have been written under another spelling of its path
    // (a symlinked folder, "..", a bind mount): every named journal is a candidate then.
    const QString pattern = documentPath.isEmpty() ? prefix : QStringLiteral("named-");
    const QStringList names = QDir(m_folder).entryList({pattern + QStringLiteral("*.journal")},
                                                       QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        QString stampText = name.mid(pattern.size());
        if (!documentPath.isEmpty())
            stampText = stampText.mid(stampText.indexOf(QLatin1Char('-')) + 1);
        stampText.chop(int(qstrlen(".journal")));
        // Every named journal: the path's key comes before the stamp.
        if (prefix == QLatin1String("named-"))
            stampText = stampText.mid(stampText.indexOf(QLatin1Char('-')) + 1);
        // A further unnamed document of the same process: "<stamp>.<slot>".
        if (const qsizetype dot = stampText.indexOf(QLatin1Char('.')); dot > 0)
            stampText.truncate(dot);
        ProcessStamp stamp;
        if (!ProcessStamp::parse(stampText, &stamp) || stamp.isAlive())
            continue;
        const QString file = QDir(m_folder).filePath(name);
        if (!documentPath.isEmpty()) {
            // The hash names the path; the path inside says it is not another one. Only the
            // header is read: the journal's text may be large, or the file damaged.
            const bool hashed = name.startsWith(prefix);
            const ReadResult r = readHeader(file);
            if (r.ok ? !sameDocument(r.journal, documentPath) : !hashed)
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

QStringList JournalStore::findNamed() const
{
    return orphans(QStringLiteral("named-"), QString());
}

namespace {
ReadResult headerOf(const QString &journalFile, qint64 *limit)
{
    ReadResult r;
    QFile f;
    const textfile::OpenResult o = textfile::openRegularFile(f, journalFile);
    if (!o.ok) {
        r.error = QCoreApplication::translate("recovery", "Could not read %1: %2")
                      .arg(journalFile, o.error);
        // A file over the reader's limit is no journal this editor wrote.
        r.damaged = o.size > textfile::kMaxFileSize;
        return r;
    }
    const QByteArray head = f.read(kMaxHeader + 2);
    Header h;
    if (!parseHeader(head, &h, &r.error)) {
        r.damaged = !h.foreignVersion;
        return r;
    }
    *limit = largestPlausibleSize(h.bodyStart, h.length, h.editLog);
    if (o.size > *limit) {
        r.damaged = true;
        r.error = QCoreApplication::translate(
                      "recovery", "The recovery journal is larger (%1 bytes) than its text and "
                                  "header can be (%2 bytes)")
                      .arg(o.size)
                      .arg(*limit);
        return r;
    }
    r.journal = std::move(h.journal);
    r.ok = true;
    return r;
}
} // namespace

ReadResult JournalStore::readHeader(const QString &journalFile) const
{
    qint64 limit = 0;
    return headerOf(journalFile, &limit);
}

ReadResult JournalStore::read(const QString &journalFile) const
{
    qint64 limit = 0;
    ReadResult head = headerOf(journalFile, &limit);
    if (!head.ok)
        return head;
    const textfile::ReadResult raw = textfile::readBytes(journalFile, limit);
    if (!raw.ok) {
        ReadResult r;
        r.error = QCoreApplication::translate("recovery", "Could not read %1: %2")
                      .arg(journalFile, raw.error);
        return r;
    }
    return decodeJournal(raw.bytes);
}

QString JournalStore::setAside(const QString &journalFile) const
{
    const QString dir = QDir(m_folder).filePath(QStringLiteral("damaged"));
    if (!ensurePrivateFolder(dir).ok)
        return QString();
    const QString target = QDir(dir).filePath(QFileInfo(journalFile).fileName());
    QFile::remove(target);
    return QFile::rename(journalFile, target) ? target : QString();
}

// A file that is already gone counts as removed.
bool JournalStore::remove(const QString &journalFile) const
{
    return QFile::remove(journalFile) || !QFileInfo::exists(journalFile);
}

FolderResult JournalStore::write(const QString &journalFile, const Journal &journal,
                                 int version) const
{
    FolderResult r = ensurePrivateFolder(m_folder);
    if (!r.ok) {
        r.error = QCoreApplication::translate("recovery",
                                              "Could not keep the recovery folder %1: %2")
                      .arg(m_folder, r.error);
        return r;
    }
    textfile::WriteOptions options;
    options.allowInPlace = false;
    options.newFileMode = 0600;
    const textfile::WriteResult w = textfile::writeBytes(journalFile,
                                                         encodeJournal(journal, version), options);
    r.ok = w.ok;
    r.error = w.message;
    // A full disk (or a file-size limit, or a quota) is named as what it means here.
    if (!w.ok
        && (w.error == reasonOf(ENOSPC) || w.error == reasonOf(EFBIG)
            || w.error == reasonOf(EDQUOT)))
        r.error = QCoreApplication::translate("recovery",
                                              "No space left for the recovery journal in %1 (%2)")
                      .arg(m_folder, w.error);
    return r;
}

JournalWriter::JournalWriter(const JournalStore &store, QObject *parent)
    : QObject(parent), m_store(store)
{}

bool JournalWriter::hasStarted() const
{
    QMutexLocker lock(&m_mutex);
    return m_thread.joinable();
}

void JournalWriter::wakeLocked()
{
    // The thread starts with the first request: a hundred documents opened and never
    // typed in keep no hundred threads.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    m_wake.wakeAll();
}

JournalWriter::~JournalWriter()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stop = true;
        m_wake.wakeAll();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void JournalWriter::submit(const QString &journalFile, const Journal &journal)
{
    QMutexLocker lock(&m_mutex);
    for (qsizetype i = m_jobs.size() - 1; i >= 0; --i) {
        Job &job = m_jobs[i];
        if (job.file != journalFile)
            continue;
        // Only the latest request for a file counts, unless edits to keep (or a removal
        // that waits for this file's write) lie in between.
        if (!job.mirror && job.removeAfter.isEmpty()) {
            job.remove = false;
            job.journal = journal;
            return;
        }
        break;
    }
    Job job;
    job.file = journalFile;
    job.journal = journal;
    m_jobs.append(std::move(job));
    wakeLocked();
}

void JournalWriter::submitEdits(const std::shared_ptr<TextMirror> &mirror,
                                const QString &journalFile, const Journal &header,
                                QList<TextEdit> edits, bool write)
{
    QMutexLocker lock(&m_mutex);
    if (!m_jobs.isEmpty()) {
        Job &last = m_jobs.last();
        if (last.mirror == mirror && last.file == journalFile && last.removeAfter.isEmpty()) {
            last.edits.append(std::move(edits));
            last.write = last.write || write;
            last.journal = header;
            return;
        }
    }
    Job job;
    job.file = journalFile;
    job.journal = header;
    job.mirror = mirror;
    job.edits = std::move(edits);
    job.write = write;
    m_jobs.append(std::move(job));
    wakeLocked();
}

void JournalWriter::discard(const QString &journalFile)
{
    QMutexLocker lock(&m_mutex);
    // Nothing was ever asked of this writer and there is no file: nothing to remove.
    if (!m_thread.joinable() && m_jobs.isEmpty() && !QFileInfo::exists(journalFile))
        return;
    // Edits still go to their mirrors; only their writes are dropped.
    for (Job &job : m_jobs) {
        if (job.file == journalFile && job.mirror)
            job.write = false;
    }
    for (qsizetype i = m_jobs.size() - 1; i >= 0; --i) {
        Job &job = m_jobs[i];
        if (job.file != journalFile)
            continue;
        if (job.mirror || !job.removeAfter.isEmpty())
            break;
        job.remove = true;
        job.journal = Journal();
        return;
    }
    Job job;
    job.file = journalFile;
    job.remove = true;
    m_jobs.append(std::move(job));
    wakeLocked();
}

void JournalWriter::removeOnceWritten(const QString &journalFile, const QStringList &files)
{
    QMutexLocker lock(&m_mutex);
    Job job;
    job.file = journalFile;
    job.removeAfter = files;
    m_jobs.append(std::move(job));
    wakeLocked();
}

// An empty queue is not enough, since a job leaves it before it is carried out; m_busy covers that
// time. Must not be called on the writer's own thread, which would wait for itself.
void JournalWriter::waitForIdle()
{
    QMutexLocker lock(&m_mutex);
    while (m_busy || !m_jobs.isEmpty())
        m_idle.wait(&m_mutex);
}

namespace {

struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
};

// A failed fstat gives size -1, which no real file has.
FileStamp stampOf(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return {};
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size)};
}

// Appends to the journal file only while it is exactly what the mirror left (no link, same
// file, same size), so the edits always follow the text they were made to.
bool appendTo(const QString &file, const TextMirror &m, const QByteArray &bytes, FileStamp *after)
{
    const int fd = ::open(QFile::encodeName(file).constData(),
                          O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Taken from the open descriptor, not from the name, so the file that was compared is the one
    // written to even if the name is given to another file in between.
    const FileStamp now = stampOf(fd);
    bool ok = now.size == m.size && now.device == m.device && now.inode == m.inode;
    // write() may take just a part, so the loop goes on from done. A signal repeats the call; any
    // other error, or 0 bytes, ends it.
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n > 0 ? qsizetype(n) : 0;
    }
    ok = ok && ::fdatasync(fd) == 0;
    if (ok)
        *after = stampOf(fd);
    ::close(fd);
    // The size must have grown by exactly these bytes. If not, something else wrote to the file
    // too, and the caller falls back to writing the whole text.
    return ok && after->size == m.size + bytes.size();
}

} // namespace

void JournalWriter::runMirror(Job &job, bool *ok, QString *error)
{
    TextMirror &m = *job.mirror;
    for (TextEdit &e : job.edits) {
        if (m.broken)
            break;
        if (!m.text.apply(e)) {
            m.broken = true;
            break;
        }
        if (e.deleted == TextEdit::kWholeText) {
            m.whole = true;
        } else if (!m.whole) {
            m.unwrittenBytes += e.inserted.size() + 32;
            m.unwritten.append(std::move(e));
        }
        // Past the bound, one whole text is cheaper to read back than the edits.
        const qint64 bound = std::min<qint64>(m.limit, std::max<qint64>(m.text.size(), 4096));
        if (m.whole || m.logged + m.unwrittenBytes > bound) {
            m.whole = true;
            m.unwritten.clear();
            m.unwrittenBytes = 0;
        }
    }
    job.edits.clear();
    if (!job.write)
        return;
    if (m.broken) {
        *ok = false;
        *error = QCoreApplication::translate("recovery",
                                             "The recovery journal %1 lost track of the text")
                     .arg(job.file);
        return;
    }
    if (!m.whole && m.file == job.file) {
        if (m.unwritten.isEmpty())
            return;
        FileStamp after;
        if (appendTo(job.file, m, encodeEditBatch(m.unwritten, job.journal.written), &after)) {
            m.size = after.size;
            m.logged += m.unwrittenBytes;
            m.unwritten.clear();
            m.unwrittenBytes = 0;
            return;
        }
    }
    // The whole text, by the safe write; later edits are appended to it.
    Journal j = job.journal;
    j.text = m.text.text();
    const FolderResult r = m_store.write(job.file, j, kEditLogVersion);
    j.text.clear();
    m.unwritten.clear();
    m.unwrittenBytes = 0;
    m.logged = 0;
    m.file.clear();
    m.whole = true;
    *ok = r.ok;
    *error = r.error;
    if (!r.ok)
        return;
    const int fd = ::open(QFile::encodeName(job.file).constData(),
                          O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        const FileStamp st = stampOf(fd);
        ::close(fd);
        m.file = job.file;
        m.device = st.device;
        m.inode = st.inode;
        m.size = st.size;
        m.whole = st.size < 0;
    }
}

void JournalWriter::run()
{
    QMutexLocker lock(&m_mutex);
    for (;;) {
        while (m_jobs.isEmpty() && !m_stop)
            m_wake.wait(&m_mutex);
        if (m_jobs.isEmpty() && m_stop)
            break;
        Job job = m_jobs.takeFirst();
        m_busy = true;
        lock.unlock();
        bool ok = true;
        QString error;
        bool report = true;
        if (!job.removeAfter.isEmpty()) {
            report = false;
            if (m_lastOk.value(job.file, false)) {
                for (const QString &f : std::as_const(job.removeAfter))
                    m_store.remove(f);
            }
        } else if (job.mirror) {
            report = job.write;
            runMirror(job, &ok, &error);
        } else if (job.remove) {
            ok = m_store.remove(job.file);
            if (!ok)
                error =
                    QCoreApplication::translate("recovery", "Could not remove %1").arg(job.file);
        } else {
            const FolderResult r = m_store.write(job.file, job.journal);
            ok = r.ok;
            error = r.error;
        }
        if (job.remove)
            m_lastOk.remove(job.file);
        else if (report)
            m_lastOk.insert(job.file, ok);
        if (report)
            emit written(job.file, ok, error);
        if (report && !job.remove)
            emit wrote(job.file, ok, error);
        job = Job();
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

// Each change puts the write off by the quiet time, but not beyond the longest wait since the
// first one. With 2,000 ms quiet and 10,000 ms at most, changes at 0 and 9,000 make it due at
// min(11,000, 10,000) = 10,000, so the timer is armed for 1,000.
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

// A timer that fires early is armed again for the rest.
void JournalScheduler::timerFired()
{
    if (!m_pending)
        return;
    const qint64 now = m_now();
    if (now < m_due) {
        m_arm(m_due - now);
        return;
    }
    // Cleared before m_write() runs, so a change reported during the write starts a new wait
    // instead of being lost.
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
      m_owner(ProcessStamp::current()), m_mirror(std::make_shared<TextMirror>(kEditLogLimit)),
      m_writer(store), m_timer(new QTimer(this)), m_clock(new QElapsedTimer)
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
                                       [this] { writeDue(); });
    connect(m_timer, &QTimer::timeout, this, [this] { m_scheduler->timerFired(); });
    m_file = m_store.fileFor(m_path, m_owner, m_slot);
    // Once this journal is on disk, the journals it was restored from are no longer needed
    // (their removal is already queued behind the write).
    connect(&m_writer, &JournalWriter::wrote, this,
            [this](const QString &file, bool ok, const QString &) {
                if (ok && file == m_file)
                    m_adopted.clear();
            });
}

void DocumentJournal::adopt(const QStringList &journalFiles)
{
    for (const QString &f : journalFiles) {
        if (!m_adopted.contains(f) && f != m_file)
            m_adopted.append(f);
    }
}

// These two are no QObject children and are deleted by hand; the timer goes with its parent.
// m_writer is destroyed after this body and finishes the jobs it already has, but a write still
// waiting for its time is not made.
DocumentJournal::~DocumentJournal()
{
    delete m_scheduler;
    delete m_clock;
}

void DocumentJournal::setSlot(int slot)
{
    m_slot = slot;
    m_file = m_store.fileFor(m_path, m_owner, m_slot);
}

QString DocumentJournal::journalFile() const
{
    return m_file;
}

void DocumentJournal::setDocumentPath(const QString &path)
{
    if (path == m_path)
        return;
    const bool hadWork = m_scheduler->pending() || QFileInfo::exists(journalFile());
    m_writer.discard(journalFile());
    m_path = path;
    m_file = m_store.fileFor(m_path, m_owner, m_slot);
    // The unsaved text is still unsaved under its new name.
    if (hadWork)
        m_scheduler->textChanged();
}

void DocumentJournal::setSlicedSnapshot(std::function<qint64()> length,
                                        std::function<bool(qint64, qint64, char *)> copy,
                                        qint64 sliceBytes)
{
    stopSlices();
    m_slices.length = std::move(length);
    m_slices.copy = std::move(copy);
    m_slices.sliceBytes = qMax<qint64>(1, sliceBytes);
}

void DocumentJournal::writeDue()
{
    if (m_slices.active)
        return; // the copy under way writes when it is whole
    if (m_held || m_tracking || !m_feedsEdits || !m_slices.length || !m_slices.copy) {
        writeNow();
        return;
    }
    const qint64 total = m_slices.length();
    if (total <= m_keepLimit) {
        writeNow();
        return;
    }
    m_slices.active = true;
    m_slices.total = total;
    m_slices.text = QByteArray();
    m_slices.text.reserve(qsizetype(total));
    copyNextSlice();
}

void DocumentJournal::copyNextSlice()
{
    if (!m_slices.active)
        return;
    // An insertion the owner still holds is told first: it may lie in the part copied.
    if (m_beforeWrite)
        m_beforeWrite();
    if (!m_slices.active)
        return;
    const qint64 total = m_slices.length();
    const qint64 from = m_slices.text.size();
    const qint64 n = qMin(m_slices.sliceBytes, total - from);
    if (n > 0) {
        if (m_slices.text.capacity() < total)
            m_slices.text.reserve(qsizetype(total));
        m_slices.text.resize(qsizetype(from + n));
        if (!m_slices.copy(from, n, m_slices.text.data() + from)) {
            // The text cannot be read now: the next change schedules a journal again.
            stopSlices();
            return;
        }
    }
    if (from + n < total) {
        const int generation = m_slices.generation;
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == m_slices.generation)
                copyNextSlice();
        });
        return;
    }
    // Whole: the first journal of the text, and the edits from here on, as writeNow does.
    QByteArray text = std::move(m_slices.text);
    stopSlices();
    Journal j = header();
    m_mirror = std::make_shared<TextMirror>(m_editLogLimit);
    m_edits = {{0, TextEdit::kWholeText, std::move(text)}};
    m_tracking = true;
    m_writer.submitEdits(m_mirror, journalFile(), j, std::exchange(m_edits, {}), true);
    removeAdoptedOnceWritten();
}

void DocumentJournal::stopSlices()
{
    m_slices.active = false;
    m_slices.text = QByteArray();
    ++m_slices.generation;
}

void DocumentJournal::textChanged()
{
    m_scheduler->textChanged();
}

void DocumentJournal::discard()
{
    stopSlices();
    if (m_beforeWrite)
        m_beforeWrite();
    m_scheduler->cancel();
    // The writer's copy of the text still follows every edit: the next journal needs it.
    // Before the writer's first request the edits stay here: that journal hands them over.
    if (m_tracking && !m_edits.isEmpty() && m_writer.hasStarted())
        m_writer.submitEdits(m_mirror, journalFile(), Journal(), std::exchange(m_edits, {}), false);
    m_writer.discard(journalFile());
    // The text they held is saved or let go too.
    for (const QString &f : std::exchange(m_adopted, {}))
        m_writer.discard(f);
}

void DocumentJournal::hold(bool on)
{
    if (on && m_slices.active) {
        // The text is written anew: what was copied of it is neither text. Once more later.
        stopSlices();
        m_dueWhileHeld = true;
    }
    m_held = on;
    if (!on && std::exchange(m_dueWhileHeld, false))
        m_scheduler->textChanged();
}

bool DocumentJournal::writePending() const
{
    return m_scheduler->pending();
}

Journal DocumentJournal::header() const
{
    Journal j;
    j.documentPath = m_path;
    j.written = QDateTime::currentDateTimeUtc();
    j.owner = m_owner;
    if (m_describe)
        m_describe(&j);
    return j;
}

void DocumentJournal::writeNow()
{
    if (m_held) {
        m_dueWhileHeld = true;
        return;
    }
    if (m_beforeWrite)
        m_beforeWrite();
    Journal j = header();
    stopSlices();
    if (!m_tracking && m_feedsEdits) {
        // A huge text was not kept: one snapshot now, and the edits from here on.
        m_mirror = std::make_shared<TextMirror>(m_editLogLimit);
        m_edits = {{0, TextEdit::kWholeText, m_snapshot ? m_snapshot() : QByteArray()}};
        m_tracking = true;
    }
    if (!m_tracking) {
        j.text = m_snapshot ? m_snapshot() : QByteArray();
        m_writer.submit(journalFile(), j);
        removeAdoptedOnceWritten();
        return;
    }
    if (m_mirror->broken) {
        // An edit did not fit the writer's copy (a change that was never reported): start
        // again from the whole text, once.
        m_mirror = std::make_shared<TextMirror>(m_editLogLimit);
        m_edits = {{0, TextEdit::kWholeText, m_snapshot ? m_snapshot() : QByteArray()}};
    }
    m_writer.submitEdits(m_mirror, journalFile(), j, std::exchange(m_edits, {}), true);
    removeAdoptedOnceWritten();
}

void DocumentJournal::removeAdoptedOnceWritten()
{
    if (!m_adopted.isEmpty())
        m_writer.removeOnceWritten(journalFile(), m_adopted);
}

void DocumentJournal::resetText(const QByteArray &utf8)
{
    stopSlices();
    m_feedsEdits = true;
    if (utf8.size() > m_keepLimit) {
        forgetText();
        return;
    }
    m_tracking = true;
    // What came before is replaced as a whole.
    m_edits = {{0, TextEdit::kWholeText, utf8}};
}

void DocumentJournal::forgetText()
{
    m_feedsEdits = true;
    m_tracking = false;
    m_edits.clear();
    if (m_slices.active) {
        // A new text: its copy starts again from its first byte.
        stopSlices();
        m_scheduler->textChanged();
    }
}

void DocumentJournal::recordEdit(qint64 pos, qint64 deleted, const char *inserted,
                                 qint64 insertedLength)
{
    if (m_slices.active && pos < m_slices.text.size() && (deleted > 0 || insertedLength > 0)) {
        // The part copied no longer is the text's start: copy it again from there. What
        // lies after the copied part is taken as it stands when its turn comes.
        m_slices.text.truncate(qsizetype(pos));
    }
    if (!m_tracking || (deleted <= 0 && insertedLength <= 0))
        return;
    // Typing goes into one edit: a letter right after the letters inserted before.
    if (deleted == 0 && !m_edits.isEmpty()) {
        TextEdit &last = m_edits.last();
        if (last.deleted != TextEdit::kWholeText && last.pos + last.inserted.size() == pos
            && last.inserted.size() < (qsizetype(1) << 16)) {
            last.inserted.append(inserted, qsizetype(insertedLength));
            return;
        }
    }
    TextEdit e;
    e.pos = pos;
    e.deleted = qMax<qint64>(0, deleted);
    if (insertedLength > 0)
        e.inserted = QByteArray(inserted, qsizetype(insertedLength));
    m_edits.append(std::move(e));
}

// Stored for mirrors made later and also given to the present one, where the writer's thread reads
// it at its next edit.
void DocumentJournal::setEditLogLimit(qint64 bytes)
{
    m_editLogLimit = bytes;
    m_mirror->limit = bytes;
}

} // namespace recovery
