#include "documentsafety.h"

#include "common/dialogs.h"
#include "common/textfield.h"

#include "common/busywork.h"

#include <QCoreApplication>
#include <QApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <thread>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool changedOnDisk(FileChange c)
{
    return c != FileChange::Unchanged;
}

} // namespace

DocumentSafety::DocumentSafety(Dialogs &dialogs, QWidget *window, TextField &field,
                               const bool &textIsChanged,
                               std::function<void(const QString &)> reload, QObject *parent,
                               const recovery::JournalStore &store)
    : QObject(parent), m_dialogs(dialogs), m_window(window), m_field(field),
      m_textIsChanged(textIsChanged), m_reload(std::move(reload)), m_store(store),
      m_watcher(new QFileSystemWatcher(this)), m_repeatStatus(new QTimer(this))
{
    // The snapshot runs only when a journal is due; the write runs on the journal's thread.
    TextField *f = &m_field;
    m_journal = new recovery::DocumentJournal(
        m_store, [f] { return f->TextUtf8(); }, this);
    // The journal follows each change from Scintilla's notifications before it (positions
    // in bytes, the inserted bytes at hand) and keeps whole-text writes without a copy, so
    // a journal that falls due copies nothing of the text on this thread.
    m_journal->resetText(m_field.TextUtf8());
    m_journal->setBeforeWrite([this] { takeInsertion(); });
    // The first journal of a text too large to keep is copied a slice at a time, so the
    // window keeps answering while it is taken.
    m_journal->setSlicedSnapshot(
        [f] { return qint64(f->SendScintilla(QsciScintillaBase::SCI_GETLENGTH)); },
        [f](qint64 from, qint64 n, char *into) {
            return f->copyUtf8(qsizetype(from), qsizetype(n), into);
        });
    // Besides the text, a journal keeps what a restore needs to write it back as it was.
    m_journal->setDescribe([this](recovery::Journal *j) {
        j->encoding = m_encoding;
        j->lineEnd = m_lineEnd;
        j->modified = m_textIsChanged;
        j->identity = m_identity;
    });
    connect(&m_journal->writer(), &recovery::JournalWriter::wrote, this,
            &DocumentSafety::journalWritten);
    m_repeatStatus->setInterval(kRepeatStatusMs);
    connect(m_repeatStatus, &QTimer::timeout, this,
            [this] { emit statusMessage(unprotectedStatus(m_unprotectedReason)); });
    connect(&m_field, &TextField::textReplacing, this, [this] {
        takeInsertion();
        m_replacing = true;
        // A write in pieces lets timers run: no journal of a half-written text.
        m_journal->hold(true);
    });
    connect(&m_field, &TextField::textReplaced, this, [this](const QByteArray &utf8) {
        m_replacing = false;
        m_journal->hold(false);
        m_insertLength = 0;
        // A text written in pieces is not at hand as one: the journal snapshots it once.
        if (utf8.isNull() && !m_field.textUtf8View().isEmpty())
            m_journal->forgetText();
        else
            m_journal->resetText(utf8);
    });
    connect(&m_field, &TextField::changed, this, [this] { takeInsertion(); });
    connect(&m_field, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length, int, int, int, int, int, int) {
                if (m_replacing || length <= 0)
                    return;
                // The modification before this one is done by now.
                takeInsertion();
                if (type & QsciScintillaBase::SC_MOD_BEFOREINSERT) {
                    m_insertPos = position;
                    m_insertLength = length;
                } else if (type & QsciScintillaBase::SC_MOD_BEFOREDELETE) {
                    m_journal->recordEdit(position, length, nullptr, 0);
                }
            });
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        // A rename-save drops the watched file: watch the path again.
        watch(m_path);
        if (m_window && m_window->isActiveWindow())
            checkDisk();
    });
}

void DocumentSafety::takeInsertion()
{
    if (m_insertLength <= 0)
        return;
    const qint64 pos = m_insertPos;
    const qint64 length = m_insertLength;
    m_insertLength = 0;
    // Right after an insertion the gap lies behind it: pointing at it moves nothing.
    const long textLength = m_field.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const char *bytes = pos + length <= textLength ? reinterpret_cast<const char *>(
                            m_field.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER,
                                                  static_cast<unsigned long>(pos), long(length)))
                                                   : nullptr;
    if (bytes)
        m_journal->recordEdit(pos, 0, bytes, length);
    else
        m_journal->resetText(m_field.TextUtf8()); // lost track: start again from the whole
}

void DocumentSafety::watch(const QString &path)
{
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (!path.isEmpty() && QFileInfo::exists(path))
        m_watcher->addPath(path);
}

void DocumentSafety::opened(const QString &path, const FileIdentity &identity)
{
    m_path = path;
    m_identity = identity;
    m_declined = FileIdentity();
    // The loaded text is on disk: nothing to journal.
    m_journal->setDocumentPath(path);
    m_journal->discard();
    nothingUnsaved();
    watch(path);
    for (const QString &file : m_store.findForPath(path)) {
        if (offerJournal(file, path))
            break;
    }
}

void DocumentSafety::offerUnnamedJournal()
{
    for (const QString &file : m_store.findUnnamed()) {
        if (offerJournal(file, QString()))
            break;
    }
}

recovery::ReadResult DocumentSafety::readJournal(const QString &journalFile)
{
    // A large journal takes a while to read and check: the window is repainted meanwhile,
    // and a progress window shows for one that takes long.
    recovery::ReadResult r;
    std::atomic<bool> done{false};
    const recovery::JournalStore store = m_store;
    std::thread reader([&r, &done, &store, journalFile] {
        r = store.read(journalFile);
        done = true;
    });
    {
        // No other question (a reload offer) comes while the events run.
        const bool asking = std::exchange(m_asking, true);
        BusyWork busy(m_window, tr("Reading the unsaved text..."));
        while (!done) {
            busy.progress(0, 1);
            ::usleep(2000);
        }
        m_asking = asking;
    }
    reader.join();
    return r;
}

bool DocumentSafety::offerJournal(const QString &journalFile, const QString &documentPath)
{
    // The header first (a small read): a journal larger than it allows is never read whole.
    recovery::ReadResult r = m_store.readHeader(journalFile);
    if (r.ok)
        r = readJournal(journalFile);
    if (!r.ok) {
        // A damaged one is set aside after this one look, so no later start reads it again;
        // one of another format version is left for the editor that wrote it.
        if (r.damaged) {
            const QString aside = m_store.setAside(journalFile);
            if (!aside.isEmpty())
                emit statusMessage(tr("A damaged recovery journal was set aside in %1 (%2)")
                                       .arg(QFileInfo(aside).path(), r.error));
        }
        return false;
    }
    if (m_beforeQuestion)
        m_beforeQuestion();
    const Dialogs::Answer a = m_dialogs.messageWithDefault(
        m_window, recovery::restoreQuestion(documentPath, r.journal.written), QString(),
        Dialogs::Buttons::YesNo, Dialogs::Icon::Question, Dialogs::Answer::Yes);
    if (a != Dialogs::Answer::Yes) {
        // The user chose: the old journal goes.
        m_store.remove(journalFile);
        return true;
    }
    // The text comes back as it was: encoding, line ends, modified state; the file it was
    // read from stays the one a save compares with, so a change on disk since is asked about.
    if (m_restore)
        m_restore(r.journal);
    else
        m_field.SetTextUtf8(r.journal.text);
    if (!documentPath.isEmpty() && r.journal.identity.valid) {
        // Whether the path was a link is as the open just found it.
        FileIdentity read = r.journal.identity;
        read.wasLink = m_identity.wasLink;
        read.linkTarget = m_identity.linkTarget;
        m_identity = read;
    }
    // The old journal stays until this editor's journal of the text is on disk: at no
    // moment after Yes is the text without a copy.
    m_journal->adopt({journalFile});
    m_journal->writeNow();
    return true;
}

void DocumentSafety::nothingUnsaved()
{
    // Nothing is at risk any more: the mark goes; the next journal that fails says so again.
    if (m_protected)
        return;
    m_protected = true;
    m_unprotectedReason.clear();
    m_repeatStatus->stop();
    emit protectionChanged(true, QString());
}

void DocumentSafety::journalWritten(const QString &file, bool ok, const QString &error)
{
    if (file != m_journal->journalFile())
        return;
    if (ok == m_protected && (ok || error == m_unprotectedReason))
        return;
    m_protected = ok;
    m_unprotectedReason = ok ? QString() : error;
    if (ok) {
        m_repeatStatus->stop();
    } else {
        emit statusMessage(unprotectedStatus(error));
        m_repeatStatus->start();
    }
    emit protectionChanged(ok, m_unprotectedReason);
}

QString DocumentSafety::unprotectedStatus(const QString &reason)
{
    return tr("Not protected against a crash: the unsaved text could not be kept "
              "for recovery (%1)")
        .arg(reason);
}

void DocumentSafety::setRepeatStatusMs(int ms)
{
    m_repeatStatus->setInterval(ms);
}

void DocumentSafety::setDocumentFormat(const QByteArray &encoding, const QByteArray &lineEnd)
{
    m_encoding = encoding;
    m_lineEnd = lineEnd;
}

QString DocumentSafety::whatPathIsNow(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("gone");
    if (S_ISREG(st.st_mode))
        return QString();
    if (S_ISDIR(st.st_mode))
        return QString::fromUtf8(QT_TR_NOOP("a folder"));
    if (S_ISFIFO(st.st_mode))
        return QString::fromUtf8(QT_TR_NOOP("a FIFO (named pipe)"));
    if (S_ISSOCK(st.st_mode))
        return QString::fromUtf8(QT_TR_NOOP("a socket"));
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QString::fromUtf8(QT_TR_NOOP("a device"));
    return QString::fromUtf8(QT_TR_NOOP("not a regular file"));
}

QString DocumentSafety::notRegularFileQuestion(const QString &path, const QString &what)
{
    if (what == QLatin1String("gone"))
        return tr("%1 is gone. The text in the editor is the only copy. Do you want "
                  "to save it under another name?")
            .arg(path);
    return tr("%1 is now %2, not the file that was opened. The text in the editor "
              "is the only copy. Do you want to save it under another name?")
        .arg(path, tr(what.toUtf8().constData()));
}

bool DocumentSafety::mayWrite(const QString &path)
{
    // Only the file that was read has an identity to compare; a new name was just chosen.
    if (path != m_path || !m_identity.valid)
        return true;
    if (!changedOnDisk(checkFileIdentity(m_identity, path)))
        return true;
    m_asking = true;
    const Dialogs::Answer a = m_dialogs.messageWithDefault(
        m_window, QCoreApplication::translate("fileidentity", kChangedOnDiskQuestion), QString(),
        Dialogs::Buttons::YesNo, Dialogs::Icon::Warning, Dialogs::Answer::No);
    m_asking = false;
    return a == Dialogs::Answer::Yes;
}

textfile::WriteOptions DocumentSafety::writeOptions(const QString &path) const
{
    textfile::WriteOptions o;
    if (path == m_path && m_identity.valid)
        o.openedAs = &m_identity;
    return o;
}

void DocumentSafety::saved(const QString &path, const textfile::WriteResult &result)
{
    m_path = path;
    m_identity = result.identity;
    m_declined = FileIdentity();
    m_journal->setDocumentPath(path);
    m_journal->discard();
    nothingUnsaved();
    watch(path);
}

void DocumentSafety::failed(const textfile::WriteResult &result)
{
    // The text stays changed and its journal stays: nothing is lost, and the user knows.
    m_dialogs.message(m_window, result.message, QString(), Dialogs::Buttons::Ok,
                      Dialogs::Icon::Warning);
}

void DocumentSafety::madeNew()
{
    m_journal->discard();
    m_journal->setDocumentPath(QString());
    nothingUnsaved();
    m_path.clear();
    m_identity = FileIdentity();
    m_declined = FileIdentity();
    watch(QString());
}

void DocumentSafety::textChanged()
{
    m_journal->textChanged();
}

void DocumentSafety::discardOnClose()
{
    m_journal->discard();
    // The removal is done before the window goes.
    m_journal->writer().waitForIdle();
}

void DocumentSafety::keepOnClose()
{
    if (!m_textIsChanged)
        return;
    m_journal->writeNow();
    m_journal->writer().waitForIdle();
}

void DocumentSafety::checkDisk()
{
    if (m_asking || m_path.isEmpty() || !m_identity.valid || QApplication::activeModalWidget())
        return;
    const FileChange c = checkFileIdentity(m_identity, m_path);
    // A folder, a FIFO or nothing where the file was: a reload would empty the page, which
    // holds the only copy of the text. Say what the path is now and offer Save As instead.
    const QString what = c == FileChange::Unchanged || m_textIsChanged ? QString()
                                                                       : whatPathIsNow(m_path);
    if (!what.isEmpty()) {
        if (what == m_declinedNotRegular)
            return;
        m_asking = true;
        const Dialogs::Answer a = m_dialogs.messageWithDefault(m_window,
                                                               notRegularFileQuestion(m_path, what),
                                                               QString(), Dialogs::Buttons::YesNo,
                                                               Dialogs::Icon::Warning,
                                                               Dialogs::Answer::Yes);
        m_asking = false;
        m_declinedNotRegular = what;
        if (a == Dialogs::Answer::Yes && m_saveAs)
            m_saveAs();
        return;
    }
    m_declinedNotRegular.clear();
    if (c != FileChange::Changed && c != FileChange::Replaced)
        return;
    // Unsaved changes are never replaced by an offer: the next Save asks instead.
    if (m_textIsChanged)
        return;
    const FileIdentity now = FileIdentity::ofPath(m_path);
    if (m_declined.valid && m_declined.device == now.device && m_declined.inode == now.inode
        && m_declined.sameContentAs(now))
        return;
    m_asking = true;
    const Dialogs::Answer a = m_dialogs.messageWithDefault(
        m_window, QCoreApplication::translate("recovery", recovery::kReloadQuestion), QString(),
        Dialogs::Buttons::YesNo, Dialogs::Icon::Question, Dialogs::Answer::Yes);
    m_asking = false;
    // Looked at again: the reload reads what stands there now.
    if (a == Dialogs::Answer::Yes && m_reload && whatPathIsNow(m_path).isEmpty()) {
        m_reload(m_path);
        return;
    }
    m_declined = now;
}
