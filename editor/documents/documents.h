#pragma once

#include "common/encoding.h"
#include "frmencoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BusyWork;
class Dialogs;
class DocumentSafety;
struct FileIdentity;
class QWidget;
class SettingsStore;
class TextField;
namespace recovery {
struct Journal;
}

/** What opening a file by path found. */
enum class DocumentRead {
    Ok,
    Unreadable,  // missing, no access, a directory, FIFO, device, too large
    NotTextFile, // holds the end-of-text byte 26
};

/** What a document's file holds besides its text. */
struct DocumentFormat {
    Encoding encoding;
    encoding::LineEnd lineEnd = encoding::LineEnd::CrLf;
};

/** Reads a document file whole in its own encoding: the one forced when given, else the
 *  one detectEncoding() finds (defaultEncoding where nothing tells). *utf8 holds the text
 *  for TextField::SetTextUtf8, *format the encoding and the most frequent line end;
 *  identity, when given, what was read (invalid when the read failed). */
DocumentRead readDocumentFile(const QString &path, QByteArray *utf8, DocumentFormat *format,
                              Encoding defaultEncoding,
                              std::optional<Encoding> forced = std::nullopt,
                              FileIdentity *identity = nullptr);

/** Files from fromBytes on go into the text field a piece at a time: the file's bytes, its
 *  decoded text and the field's copy are then never all held at once. */
struct PieceLoad {
    qint64 fromBytes = qint64(16) << 20;
    qsizetype pieceBytes = qsizetype(4) << 20;
};

/** A document file read for the text field: its text whole, or, for a file to go in in
 *  pieces, the size of its decoded text; its bytes are read again then. */
struct DocumentText {
    QByteArray utf8;
    bool inPieces = false;
    qsizetype utf8Bytes = 0;
};

/** readDocumentFile for the field, for a file of at least pieces.fromBytes too: that one
 *  comes back inPieces, and *format's line end is found by putDocumentText. progress (may
 *  be empty) is told the share of the work done, as for BusyWork. */
DocumentRead readDocumentText(const QString &path, DocumentText *text, DocumentFormat *format,
                              Encoding defaultEncoding, std::optional<Encoding> forced,
                              FileIdentity *identity, PieceLoad pieces,
                              const std::function<void(qint64 done, qint64 total)> &progress);

/** Puts a text from readDocumentText into the field as one whole-text write. One in
 *  pieces is read again and decoded a piece at a time (TextField::beginPieces); *format
 *  gets its line end from the text then, and *identity turns invalid when the file is
 *  no longer what the first read saw. False when that read failed: the field is empty. */
bool putDocumentText(TextField &field, const QString &path, const DocumentText &text,
                     DocumentFormat *format, FileIdentity *identity, PieceLoad pieces,
                     const std::function<void(qint64 done, qint64 total)> &progress);

/** The size of the UTF-8 that Encoding::decodeFileToUtf8 makes of bytes, without making it
 *  (exact but for escapes of bytes that are not valid UTF-8 or UTF-16). */
qsizetype decodedUtf8Size(Encoding encoding, QByteArrayView bytes);

/** The bytes a save writes: the text in the encoding, with the final line break the
 *  save adds (none when finalBreak is empty). *firstUnencodable is a byte offset into
 *  utf8, or -1. */
QByteArray encodeDocument(const QByteArray &utf8, Encoding encoding, const QByteArray &finalBreak,
                          qsizetype *firstUnencodable);

/** The bytes a save writes of the field's text, made a block of about blockBytes of the
 *  text at a time for textfile::writeBlocks: the byte order mark first, the final break
 *  (lineEnd, where the text does not end in one) last, the same bytes as encodeDocument
 *  of the whole. Blocks are cut between characters. The source stops (answers false) at
 *  the first block holding a character the encoding cannot write, and when the field's
 *  text changes before the last block (busy, when given, is told the progress after
 *  each block and may let the event loop run). */
class FieldBlocks
{
public:
    FieldBlocks(TextField &field, Encoding encoding, const QByteArray &lineEnd, BusyWork *busy,
                qsizetype blockBytes);
    ~FieldBlocks();
    FieldBlocks(const FieldBlocks &) = delete;
    FieldBlocks &operator=(const FieldBlocks &) = delete;

    /** For textfile::writeBlocks; valid while this object lives. */
    std::function<bool(QByteArray *block, QString *reason)> source();
    /** The byte offset in the field's UTF-8 of the first character the encoding cannot
     *  write, or -1. */
    qsizetype firstUnencodable() const { return m_firstUnencodable; }
    /** The text changed before every block was made: what was given is not the text. */
    bool changed() const { return m_changed; }
    /** The text changed after the last block was made: the file holds the text before. */
    bool changedAfterEnd() const { return m_changedLater; }

private:
    bool next(QByteArray *block, QString *reason);

    TextField &m_field;
    Encoding m_encoding;
    BusyWork *m_busy;
    qsizetype m_blockBytes;
    qsizetype m_total = 0;
    qsizetype m_done = 0;
    qsizetype m_firstUnencodable = -1;
    QByteArray m_finalBreak;
    QMetaObject::Connection m_watch;
    int m_parts;                     // blocks encoded at once, each on a thread
    std::deque<QByteArray> m_ready;  // encoded, not yet given out
    std::vector<QByteArray> m_spare; // buffers to encode into again
    bool m_finished = false;
    bool m_changed = false;
    bool m_changedLater = false;
};

/** "CR LF", "LF" or "CR". */
QString lineEndName(encoding::LineEnd end);

/** A file holding byte 26 (Ctrl+Z) reads short as text and so is not a text file. */
bool isTextFileBytes(const QByteArray &bytes);

/** The message for a text the code page cannot write, naming the first such character
 *  (offset is where it stands in text). */
QString unencodableMessage(const QString &text, qsizetype offset, const QString &codePage);

/**
 * Creates, opens and saves the one document of the editor. The main window owns the text
 * field and the changed flag (its text_is_changed); this object reads and writes both and
 * keeps the document's file name. Its questions go through dialogs, over `window`.
 */
class Documents : public QObject
{
    Q_OBJECT

public:
    /** applyColors runs once a file chosen in the Open dialog or the recent list is in the
     *  field; hideSplash before the start-up message about the command-line file, so that
     *  the topmost splash window does not cover it. */
    Documents(Dialogs &dialogs, QWidget *window, TextField &field, bool &textIsChanged,
              std::function<void()> applyColors, std::function<void()> hideSplash, QObject *parent);
    ~Documents() override;

    /** The document's file name (full path), empty for a document without one. */
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &path) { m_fileName = path; }
    /** The identity, journal and questions of the document (borrowed; may stay unset). Its
     *  restore of a journal and its Save As offer come back here (restoreJournal,
     *  SaveDocumentAs), and it is told the document's format with every change. */
    void setSafety(DocumentSafety *safety);
    /** A journal of an ended editor is taken back: its encoding and line ends as they were
     *  chosen (not detected again), its text, and its modified state. */
    void restoreJournal(const recovery::Journal &journal);

    void NewDocument();
    /** NewDocument that tells whether it went on: false when its save prompt was
     *  answered Cancel (the text then stays, its file name is already empty). */
    bool NewDocumentUnlessCancelled();
    void OpenDocument();
    /** True when the text was written. A save appends one line break, in the document's
     *  style, only when the text does not already end with one: saving again adds nothing. */
    bool SaveDocument();
    bool SaveDocumentAs();
    bool WriteDocument();
    /** Loads the file at path (start-up and the command line). */
    void OpenDocumentByPath(const QString &path, std::optional<Encoding> forced = std::nullopt);
    /** A file named on the command line that does not exist: an empty document that Save
     *  writes there, with nothing asked. */
    void NameNewDocument(const QString &path);
    /** The command-line document: the whole argument text is one path. */
    void OpenCommandLineFile(const QString &commandLine);
    /** A file of the recent list: read first, so that one that is gone or unreadable
     *  leaves the document as it was, without a message; then New's save prompt. */
    void OpenRecentDocument(const QString &path);

    /** "Reopen with Encoding...": reads the document's file again in the encoding the
     *  chooser names, after the save prompt when the text was changed. Nothing happens
     *  for a document without a file name or when the chooser is cancelled. */
    void ReopenWithEncoding();
    /** "Save with Encoding...": saves the document in the encoding the chooser names,
     *  which then is the document's (and, when "Use for new documents" was ticked, that
     *  of new documents); on a failed or cancelled save nothing changes. */
    bool SaveWithEncoding();

    /** File > Line Ends: every line break of the text made that one, as one change, and the
     *  document's style with it (a save appends it, Enter types it). */
    void ConvertLineEnds(encoding::LineEnd end);

    /** The document's encoding and line-end style (kept from the file it was read from;
     *  a new document has the default encoding and CR LF). */
    Encoding encoding() const { return m_format.encoding; }
    encoding::LineEnd lineEnd() const { return m_format.lineEnd; }
    /** The encoding a new document gets: the stored choice ("Encoding"/"Default"), else
     *  defaultEncoding() (TAGLOOM_CODEPAGE, else Windows-1251). */
    Encoding defaultEncodingForNew() const;
    /** The line shown in the main window, e.g. "UTF-8 LF", and the full description
     *  "Encoding: UTF-8, line ends: LF". */
    QString formatLabel() const;
    QString formatDescription() const;

    /** Where the remembered choices live (may stay unset: the defaults then hold). */
    void setSettingsStore(SettingsStore *settings) { m_settings = settings; }
    /** Whether the file named on the command line is large enough to go into the field in
     *  pieces (and so to take a while). */
    bool commandLineFileIsLarge(const QString &commandLine) const;
    /** From which size and in which pieces a file goes into the field (tests). */
    void setPieceLoad(PieceLoad pieces) { m_pieces = pieces; }
    using EncodingChooser = std::function<EncodingChoice(QWidget *parent, const QString &title,
                                                         Encoding current, bool offerUseForNew)>;
    /** Replaces the encoding chooser window (tests answer without a window). */
    void setEncodingChooser(EncodingChooser chooser) { m_chooser = std::move(chooser); }

    static QString reopenTitle();
    static QString saveWithEncodingTitle();

    /** True when the last SaveDocument/SaveDocumentAs/WriteDocument tried to write and
     *  failed (as opposed to a save dialog left with Cancel). */
    bool lastWriteFailed() const { return m_lastWriteFailed; }

    static QString savePromptText();
    static QString savePromptTitle();
    static QString notTextFileMessage();

signals:
    /** A file was read into the field by Open or from the command line (not from the
     *  recent list, whose order stays): the recent list takes it. */
    void fileOpened(const QString &path);
    /** The document's encoding or line-end style changed (open, New, Save with Encoding). */
    void formatChanged();
    /** The field's text is now what its file holds (read or written): not changed. */
    void textStored();

private:
    /** Before a save in an encoding that may not give back the bytes read: the question
     *  whether to go on, when the file's bytes would not come back unchanged. */
    bool mayChangeUneditedBytes();
    /** The save prompt; false when answered Cancel. */
    bool askToSave();
    QString askSaveName();
    /** The field's text read from a file, with its format; Enter then breaks lines in it. */
    void putText(const QByteArray &utf8, const DocumentFormat &format);
    /** readDocumentText and putText for a file of the document, with progress shown for a
     *  large one (through both when putNext says putText follows at once); putText is
     *  false when the file could not be read a second time (the field is empty then). */
    DocumentRead readText(const QString &path, DocumentText *text, DocumentFormat *format,
                          Encoding defaultEncoding, std::optional<Encoding> forced,
                          FileIdentity *identity, bool putNext);
    bool putText(const QString &path, const DocumentText &text, DocumentFormat format,
                 FileIdentity *identity);
    void setFormat(const DocumentFormat &format);

    Dialogs &m_dialogs;
    QWidget *m_window;
    TextField &m_field;
    bool &m_textIsChanged;
    std::function<void()> m_applyColors;
    std::function<void()> m_hideSplash;
    QString m_fileName;
    bool m_lastWriteFailed = false;
    DocumentSafety *m_safety = nullptr;
    SettingsStore *m_settings = nullptr;
    EncodingChooser m_chooser;
    DocumentFormat m_format;
    PieceLoad m_pieces;
    std::unique_ptr<BusyWork> m_busy; // an open's progress, from readText to putText
};
