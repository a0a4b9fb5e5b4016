#pragma once

#include "fileidentity.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>

#include <functional>
#include <memory>
#include <thread>

class QElapsedTimer;
class QTimer;

/** Unsaved text kept on disk while the user types, so that a crash loses at most a few
 *  seconds of work: one journal per document and process in a private folder. */
namespace recovery {

/** The start-up question for a journal left by an editor that ended without saving
 *  (buttons Yes and No, Yes the default); an empty path names an unnamed document. */
QString restoreQuestion(const QString &documentPath, const QDateTime &written);

/** The offer made when the open file changed on disk and the document has no unsaved
 *  changes (buttons Yes and No, Yes the default). In English; shown through
 *  QCoreApplication::translate("recovery", kReloadQuestion). */
inline constexpr const char *kReloadQuestion = QT_TRANSLATE_NOOP(
    "recovery", "The file was changed on disk by another program. Do you want to reload it?");

/** $XDG_STATE_HOME/tagloom/recovery (default ~/.local/state/tagloom/recovery). */
QString defaultFolder();

struct FolderResult {
    bool ok = false;
    QString error;
};

/** Makes dir (and its missing parents, 0700) and checks that it is a real directory of
 *  this user, not a link someone planted; a looser mode is narrowed to 0700. */
FolderResult ensurePrivateFolder(const QString &dir);

/** A running process, told apart from a later one with the same pid. */
struct ProcessStamp {
    QByteArray boot; // this boot's id, 8 hex digits
    qint64 pid = 0;
    qint64 start = 0; // start time in clock ticks since boot

    static ProcessStamp current();
    static ProcessStamp of(qint64 pid);
    /** Whether the process is still running (same boot, same pid, same start); one that
     *  has ended but is not collected yet by its parent is not. */
    bool isAlive() const;
    QString text() const; // "<boot>-<pid>-<start>", part of a journal's file name
    static bool parse(const QString &text, ProcessStamp *stamp);
    bool operator==(const ProcessStamp &o) const
    {
        return boot == o.boot && pid == o.pid && start == o.start;
    }
};

/** What one journal holds. */
struct Journal {
    QString documentPath; // empty for a document without a file name
    QByteArray encoding;  // the document's encoding name (may be empty)
    QDateTime written;    // UTC
    ProcessStamp owner;
    QByteArray text;       // the whole text, UTF-8
    QByteArray lineEnd;    // the document's line-end style: "crlf", "lf", "cr" (may be empty)
    bool modified = true;  // whether the text differed from its file (a journal's text does)
    FileIdentity identity; // the file as the document read or last saved it (may be invalid)
};

/** A journal of the whole text only. */
constexpr int kFormatVersion = 1;
/** The whole text as of one write, then batches of edits appended by later writes. */
constexpr int kEditLogVersion = 2;

/** One change of a text in UTF-8 bytes: at pos, `deleted` bytes go and `inserted` comes in.
 *  A deleted count of kWholeText replaces the whole text by `inserted`. */
struct TextEdit {
    static constexpr qint64 kWholeText = -1;
    qint64 pos = 0;
    qint64 deleted = 0;
    QByteArray inserted;
};

/** Applies the edits in order; false (text left as it was) when one lies outside the text. */
bool applyEdits(QByteArray *text, const QList<TextEdit> &edits);

/** A journal in the given format version; in kEditLogVersion, batches of edits may follow. */
QByteArray encodeJournal(const Journal &journal, int version = kFormatVersion);
/** One batch of edits to append to a journal of kEditLogVersion: read back, the journal
 *  gives the text with the edits applied and `written` as its time. Checksummed as a whole,
 *  so a batch cut short by a crash is left out and the text of the write before stands. */
QByteArray encodeEditBatch(const QList<TextEdit> &edits, const QDateTime &written);

struct ReadResult {
    bool ok = false;
    Journal journal;
    QString error;        // why a journal was refused: a short English reason
    bool damaged = false; // refused as broken (not merely of another format version)
};

/** The largest size a journal with this header and text length can honestly have: the
 *  text, plus for an edit log the edits the writer appends before it writes whole again. */
qint64 largestPlausibleSize(qint64 headerBytes, qint64 textLength, bool editLog);

/** Decodes a journal; a truncated, corrupt or foreign file is refused with a reason. */
ReadResult decodeJournal(const QByteArray &bytes);

/** The journal files in one folder. */
class JournalStore
{
public:
    explicit JournalStore(const QString &folder = defaultFolder());
    QString folder() const { return m_folder; }

    /** The file this process journals a document to: named after a hash of the path's
     *  bytes (an empty path: an unnamed document) and the owning process. */
    QString fileFor(const QString &documentPath, const ProcessStamp &owner) const;
    /** The same for one of several unnamed documents of the process: slot 0 is the first
     *  (the name above), each other slot has a name of its own. */
    QString fileFor(const QString &documentPath, const ProcessStamp &owner, int slot) const;

    /** Journals left for documentPath by processes that are gone, newest first. */
    QStringList findForPath(const QString &documentPath) const;
    /** Journals of unnamed documents left by processes that are gone, newest first. */
    QStringList findUnnamed() const;
    /** Journals of named documents left by processes that are gone, newest first. */
    QStringList findNamed() const;

    /** Reads a journal whole, but never more than its header says it can hold: one larger
     *  than that is refused as damaged after reading its header alone. */
    ReadResult read(const QString &journalFile) const;
    /** The header alone (the journal's text stays empty), read with a small limit; damaged
     *  also when the file is larger than the header allows. */
    ReadResult readHeader(const QString &journalFile) const;
    /** Moves a damaged journal into the folder's damaged/ (private like the folder), where
     *  it is never read again at start; the new path, empty when it could not be moved. */
    QString setAside(const QString &journalFile) const;
    bool remove(const QString &journalFile) const;
    /** Writes at once, in this thread (temporary file and rename, mode 0600). */
    FolderResult write(const QString &journalFile, const Journal &journal,
                       int version = kFormatVersion) const;

private:
    QStringList orphans(const QString &prefix, const QString &documentPath) const;
    QString m_folder;
};

/** A document's text as the journal's thread knows it: the last whole text handed over with
 *  every edit since applied, and what the journal file on disk holds of it. Made on the
 *  interface thread, then used on the writer's thread only. */
class TextMirror;

/** Writes journals on a thread of its own, so that a large text never holds up typing.
 *  Work for one file piles up to its latest request only (latest wins). */
class JournalWriter : public QObject
{
    Q_OBJECT

public:
    explicit JournalWriter(const JournalStore &store, QObject *parent = nullptr);
    /** Finishes the work already handed over, then ends the thread. */
    ~JournalWriter() override;

    /** Hands a journal over; the text is implicitly shared, so this copies nothing. */
    void submit(const QString &journalFile, const Journal &journal);
    /** Hands over the edits made since the last call for mirror to apply, in order; with
     *  write, then journals the mirrored text to journalFile (header's text unused): the
     *  edits are appended when the file holds the text before them, else it is written
     *  whole. Copies nothing of the text. */
    void submitEdits(const std::shared_ptr<TextMirror> &mirror, const QString &journalFile,
                     const Journal &header, QList<TextEdit> edits, bool write);
    /** Removes the journal, after any write of it still in progress. */
    void discard(const QString &journalFile);
    /** Removes files once the requests before this one are done, but only when the last
     *  write of journalFile among them succeeded: journals that still hold the text stay
     *  until a new journal of it is on disk. */
    void removeOnceWritten(const QString &journalFile, const QStringList &files);
    /** Waits until every request handed over so far is done. */
    void waitForIdle();
    /** Whether anything was ever handed over (the thread starts with the first request). */
    bool hasStarted() const;

signals:
    /** From the writer thread, so queued to receivers in other threads. */
    void written(const QString &journalFile, bool ok, const QString &error);
    /** As written, for writes only (not removals): whether a journal reached the disk. */
    void wrote(const QString &journalFile, bool ok, const QString &error);

private:
    struct Job {
        QString file;
        bool remove = false;
        Journal journal;
        std::shared_ptr<TextMirror> mirror; // set: apply edits, then write only when write
        QList<TextEdit> edits;
        bool write = true;
        QStringList removeAfter; // set: removeOnceWritten(file, removeAfter)
    };
    void runMirror(Job &job, bool *ok, QString *error);
    void run();
    /** Wakes the thread for a new request, starting it first if need be (m_mutex held). */
    void wakeLocked();

    JournalStore m_store;
    mutable QMutex m_mutex;
    QWaitCondition m_wake;
    QWaitCondition m_idle;
    QList<Job> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    QHash<QString, bool> m_lastOk; // the writer thread's own: did the last write of a file hold
    std::thread m_thread;
};

/** When to journal: once typing has paused for quietMs, and while it goes on, at least
 *  every maxWaitMs. Time and the one timer come from outside, so tests drive a fake clock. */
class JournalScheduler
{
public:
    using Now = std::function<qint64()>; // milliseconds, steady
    using Arm =
        std::function<void(qint64 delay)>; // (re)starts the timer; a negative delay stops it
    using Write = std::function<void()>;

    static constexpr qint64 kQuietMs = 2000;
    static constexpr qint64 kMaxWaitMs = 15000;

    JournalScheduler(Now now, Arm arm, Write write, qint64 quietMs = kQuietMs,
                     qint64 maxWaitMs = kMaxWaitMs);

    /** The text changed. */
    void textChanged();
    /** The timer armed last ran out. */
    void timerFired();
    /** Nothing to journal any more (saved, closed, emptied by New). */
    void cancel();
    bool pending() const { return m_pending; }

private:
    Now m_now;
    Arm m_arm;
    Write m_write;
    qint64 m_quiet;
    qint64 m_maxWait;
    bool m_pending = false;
    qint64 m_firstChange = 0;
    qint64 m_due = 0;
};

} // namespace recovery

namespace recovery {

/** One document's journal in one editor window: a real timer, the writer thread and the
 *  scheduler put together. Fed the edits (resetText, then recordEdit for each change), it
 *  journals them, and the writer's thread keeps the whole text: nothing of the text is
 *  copied on the caller's thread. Otherwise snapshot gives the whole text as UTF-8, called
 *  only when a journal is due, never per key. */
class DocumentJournal : public QObject
{
    Q_OBJECT

public:
    DocumentJournal(const JournalStore &store, std::function<QByteArray()> snapshot,
                    QObject *parent = nullptr);
    ~DocumentJournal() override;

    /** The document now belongs to path (empty: unnamed); the journal under the old
     *  name goes. */
    void setDocumentPath(const QString &path);
    /** Which of the process's unnamed documents this is (0 for the first): each journals to
     *  a file of its own. */
    void setSlot(int slot);
    /** The text changed: a journal follows by the scheduler's rules. */
    void textChanged();
    /** Saved, closed without saving, or New: no journal is left. */
    void discard();
    /** Journals now (for example before a risky operation). */
    void writeNow();
    /** Journals as the scheduler does once a write falls due: a text not kept is first
     *  copied slice by slice (setSlicedSnapshot), written once it is whole; else writeNow(). */
    void writeDue();
    /** While held, no journal is written: the text is being written anew and is neither
     *  the old one nor the new one yet. A write that fell due meanwhile is scheduled again
     *  when the hold ends. */
    void hold(bool on);
    /** Whether a journal is scheduled and not yet written. */
    bool writePending() const;

    /** The whole text is now utf8 (kept implicitly shared, so not copied here); from now on
     *  every change must come through recordEdit. A text over the keep limit is not kept:
     *  holding a second copy of a huge page from its open on would double its memory, so
     *  its first journal takes one snapshot and follows the edits from there. */
    void resetText(const QByteArray &utf8);
    /** The whole text was written anew but is not at hand (it came in pieces): the next
     *  journal takes one snapshot and follows the edits from there. */
    void forgetText();
    /** A change about to be made (positions in the text before it): at pos, deleted bytes
     *  go and the inserted bytes come in. Copies the inserted bytes only. */
    void recordEdit(qint64 pos, qint64 deleted, const char *inserted, qint64 insertedLength);
    /** Edits appended to one journal file past this many bytes (or past the text's size)
     *  make the next write a whole one. */
    void setEditLogLimit(qint64 bytes);
    /** Texts of resetText past this many bytes are not kept (see there). */
    void setKeepLimit(qint64 bytes) { m_keepLimit = bytes; }
    static constexpr qint64 kKeepLimit = qint64(128) << 20;
    /** Fills in what a journal says besides its text (encoding, line ends, the file's
     *  identity, the modified state), at each write. */
    void setDescribe(std::function<void(Journal *)> describe) { m_describe = std::move(describe); }
    /** Journals of an ended editor whose text this document now holds (it was restored from
     *  them): they are removed once this journal's next write is on disk, or with discard(),
     *  never before, so that a crash at any moment finds the text in one of them. */
    void adopt(const QStringList &journalFiles);
    QStringList adopted() const { return m_adopted; }
    /** Runs first in every write and discard: hands over an edit still held elsewhere. */
    void setBeforeWrite(std::function<void()> before) { m_beforeWrite = std::move(before); }
    static constexpr qint64 kEditLogLimit = qint64(4) << 20;

    QString journalFile() const;
    JournalWriter &writer() { return m_writer; }

    /** A text not kept (over the keep limit) is copied for its first journal a slice at a
     *  time between the event loop's turns, instead of with one snapshot() call that holds
     *  up the interface: length gives the text's size in bytes, copy puts n bytes from
     *  offset from at into. An edit before the part copied so far starts the copy again; a
     *  hold, a new text or a discard ends it. writeNow() always writes at once. */
    void setSlicedSnapshot(std::function<qint64()> length,
                           std::function<bool(qint64 from, qint64 n, char *into)> copy,
                           qint64 sliceBytes = kSnapshotSlice);
    static constexpr qint64 kSnapshotSlice = qint64(8) << 20;
    /** A sliced copy is under way (no journal is written until it is whole). */
    bool snapshotInProgress() const { return m_slices.active; }

private:
    /** A journal's header for the document as it stands: path, time, owner, format. */
    Journal header() const;
    void removeAdoptedOnceWritten();
    void copyNextSlice();
    void stopSlices();

    JournalStore m_store;
    std::function<QByteArray()> m_snapshot;
    int m_slot = 0;
    ProcessStamp m_owner;
    QString m_path;
    QString m_file; // taken when the path is set: the name stays while the path stands
    std::function<void(Journal *)> m_describe;
    QStringList m_adopted;
    std::shared_ptr<TextMirror> m_mirror;
    bool m_tracking = false;   // resetText was called: edits, not snapshots, feed the journal
    bool m_feedsEdits = false; // the owner reports every edit (it called resetText)
    qint64 m_keepLimit = kKeepLimit;
    QList<TextEdit> m_edits; // not yet handed to the writer
    qint64 m_editLogLimit = kEditLogLimit;
    std::function<void()> m_beforeWrite;
    bool m_held = false;
    bool m_dueWhileHeld = false;
    struct Slices {
        std::function<qint64()> length;
        std::function<bool(qint64, qint64, char *)> copy;
        qint64 sliceBytes = kSnapshotSlice;
        bool active = false;
        QByteArray text; // the text's bytes [0, text.size()) as they are now
        qint64 total = 0;
        int generation = 0; // a queued slice of an ended copy does nothing
    } m_slices;
    JournalWriter m_writer;
    QTimer *m_timer;
    QElapsedTimer *m_clock;
    JournalScheduler *m_scheduler;
};

} // namespace recovery
