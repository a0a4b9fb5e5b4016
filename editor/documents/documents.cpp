#include "documents.h"
#include "documentsafety.h"

#include "common/busywork.h"
#include "common/codepage.h"
#include "common/encodinglineends.h"
#include "common/nativepath.h"
#include "common/dialogs.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "common/textfile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <limits>
#include <memory>
#include <optional>
#include <deque>
#include <thread>
#include <vector>

namespace {
constexpr char kEndOfText = 26;

const QString kApp = QStringLiteral("Tagloom");
const QString kSection = QStringLiteral("Encoding");
const QString kDefaultKey = QStringLiteral("Default");

QsciScintilla::EolMode eolMode(encoding::LineEnd end)
{
    switch (end) {
    case encoding::LineEnd::Lf:
        return QsciScintilla::EolUnix;
    case encoding::LineEnd::Cr:
        return QsciScintilla::EolMac;
    case encoding::LineEnd::CrLf:
        break;
    }
    return QsciScintilla::EolWindows;
}

/** Short names for the main window's narrow label. */
QString shortName(Encoding e)
{
    switch (e.id()) {
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Utf8Bom:
        return QStringLiteral("UTF8 BOM");
    case Encoding::Utf16Le:
        return QStringLiteral("UTF-16LE");
    case Encoding::Utf16Be:
        return QStringLiteral("UTF-16BE");
    case Encoding::Windows1251:
        return QStringLiteral("1251");
    case Encoding::Koi8R:
        return QStringLiteral("KOI8-R");
    case Encoding::Koi8U:
        return QStringLiteral("KOI8-U");
    case Encoding::Ibm866:
        return QStringLiteral("866");
    case Encoding::Iso8859_5:
        return QStringLiteral("8859-5");
    case Encoding::MacCyrillic:
        return QStringLiteral("MacCyr");
    case Encoding::Windows1252:
        return QStringLiteral("1252");
    case Encoding::Iso8859_1:
        return QStringLiteral("8859-1");
    case Encoding::External:
        // The encodings of the system's converter go by their own short name.
        return e.name().toUpper();
    }
    return e.displayName();
}
} // namespace

QString lineEndName(encoding::LineEnd end)
{
    switch (end) {
    case encoding::LineEnd::Lf:
        return QStringLiteral("LF");
    case encoding::LineEnd::Cr:
        return QStringLiteral("CR");
    case encoding::LineEnd::CrLf:
        break;
    }
    return QStringLiteral("CR LF");
}

bool isTextFileBytes(const QByteArray &bytes)
{
    return !bytes.contains(kEndOfText);
}

DocumentRead readDocumentFile(const QString &path, QByteArray *utf8, DocumentFormat *format,
                              Encoding defaultEncoding, std::optional<Encoding> forced,
                              FileIdentity *identity)
{
    DocumentText text;
    PieceLoad whole;
    whole.fromBytes = std::numeric_limits<qint64>::max();
    const DocumentRead r = readDocumentText(path, &text, format, defaultEncoding, forced, identity,
                                            whole, {});
    if (r == DocumentRead::Ok && utf8)
        *utf8 = std::move(text.utf8);
    return r;
}

namespace {

/** Where a piece of bytes can be cut so that decoding the two parts apart gives what
 *  decoding them together gives: before a UTF-8 sequence or UTF-16 unit the piece ends
 *  inside of (the rest goes with the next piece). */
qsizetype decodableEnd(Encoding e, QByteArrayView bytes)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    if (e.isUtf16()) {
        qsizetype end = n & ~qsizetype(1);
        if (end >= 2) {
            const char16_t last = e.id() == Encoding::Utf16Le
                                    ? char16_t(s[end - 2] | (s[end - 1] << 8))
                                    : char16_t((s[end - 2] << 8) | s[end - 1]);
            if (QChar::isHighSurrogate(last))
                end -= 2;
        }
        return end;
    }
    if (!e.isUtf8())
        return n;
    qsizetype lead = n - 1;
    while (lead >= 0 && lead > n - 4 && (s[lead] & 0xC0) == 0x80)
        --lead;
    if (lead < 0 || s[lead] < 0xC0)
        return n;
    const qsizetype needed = s[lead] >= 0xF0 ? 4 : s[lead] >= 0xE0 ? 3 : 2;
    return lead + needed > n ? lead : n;
}

/** decodedUtf8Size of a piece of the bytes; a byte order mark counts only at the start. */
qsizetype decodedSize(Encoding e, QByteArrayView bytes, bool atStart)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    const QByteArray bom = e.bom();
    const qsizetype skip = atStart && !bom.isEmpty() && bytes.startsWith(bom) ? bom.size() : 0;
    if (e.isUtf8())
        return n - skip;
    if (e.isUtf16()) {
        const bool le = e.id() == Encoding::Utf16Le;
        qsizetype size = 0;
        for (qsizetype i = skip; i + 1 < n; i += 2) {
            const char16_t u = le ? char16_t(s[i] | (s[i + 1] << 8))
                                  : char16_t((s[i] << 8) | s[i + 1]);
            // A surrogate pair is four bytes, two for each of its units.
            size += u < 0x80 ? 1 : u < 0x800 || QChar::isSurrogate(u) ? 2 : 3;
        }
        return size + ((n - skip) & 1) * 3;
    }
    unsigned char lengths[256];
    for (int b = 0; b < 256; ++b) {
        const char16_t u = b < 0x80 ? char16_t(b) : e.decodeByte(static_cast<unsigned char>(b));
        lengths[b] = u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
    }
    qsizetype size = 0;
    qsizetype i = 0;
    if (n >= qsizetype(1) << 18) {
        // Two bytes per look-up on a large piece: half the loads of a byte-wise sum.
        std::vector<unsigned char> pairs(size_t(1) << 16);
        for (size_t p = 0; p < pairs.size(); ++p)
            pairs[p] = static_cast<unsigned char>(lengths[p & 0xFF] + lengths[p >> 8]);
        for (; i + 1 < n; i += 2)
            size += pairs[size_t(s[i] | (s[i + 1] << 8))];
    }
    for (; i < n; ++i)
        size += lengths[s[i]];
    return size;
}

} // namespace

qsizetype decodedUtf8Size(Encoding e, QByteArrayView bytes)
{
    return decodedSize(e, bytes, true);
}

DocumentRead readDocumentText(const QString &path, DocumentText *text, DocumentFormat *format,
                              Encoding defaultEncoding, std::optional<Encoding> forced,
                              FileIdentity *identity, PieceLoad pieces,
                              const std::function<void(qint64 done, qint64 total)> &progress)
{
    if (identity)
        *identity = FileIdentity();
    if (path.isEmpty())
        return DocumentRead::Unreadable;
    // Read in pieces, so that a long read can tell its progress.
    QByteArray bytes;
    qint64 total = 0;
    const qsizetype step = qsizetype(4) << 20;
    FileIdentity read;
    const textfile::ReadResult r = textfile::readPiecesWithIdentity(
        path, identity ? identity : &read, step, [&](QByteArrayView piece) {
            if (bytes.isEmpty()) {
                // The size at the open, known once the first piece is in.
                total = qMax<qint64>(QFileInfo(path).size(), piece.size());
                bytes.reserve(qsizetype(total));
            }
            bytes.append(piece);
            if (progress)
                progress(bytes.size(), 2 * qMax<qint64>(total, bytes.size()));
            return true;
        });
    if (!r.ok)
        return DocumentRead::Unreadable;
    if (!isTextFileBytes(bytes)) {
        if (identity)
            *identity = FileIdentity();
        return DocumentRead::NotTextFile;
    }
    const Encoding e = forced ? *forced : encoding::detectEncoding(bytes, defaultEncoding).encoding;
    if (format)
        format->encoding = e;
    DocumentText out;
    if (bytes.size() >= pieces.fromBytes) {
        // Only the size of the text is kept; the bytes go before the field makes room.
        out.inPieces = true;
        for (qsizetype at = 0; at < bytes.size(); at += step) {
            out.utf8Bytes += decodedSize(
                e, QByteArrayView(bytes).sliced(at, qMin(step, bytes.size() - at)), at == 0);
            if (progress)
                progress(bytes.size(), 2 * bytes.size());
        }
        if (format)
            format->lineEnd = encoding::LineEnd::CrLf;
    } else {
        out.utf8 = e.decodeFileToUtf8(bytes);
        bytes = QByteArray(); // the file's bytes go before the text field takes its copy
        out.utf8Bytes = out.utf8.size();
        if (format) {
            // Counted in the decoded text, where every break is ASCII whatever the encoding.
            format->lineEnd = encoding::detectLineEnd(QByteArrayView(out.utf8));
        }
    }
    if (text)
        *text = std::move(out);
    return DocumentRead::Ok;
}

bool putDocumentText(TextField &field, const QString &path, const DocumentText &text,
                     DocumentFormat *format, FileIdentity *identity, PieceLoad pieces,
                     const std::function<void(qint64 done, qint64 total)> &progress)
{
    if (!text.inPieces) {
        field.SetTextUtf8(text.utf8);
        return true;
    }
    const Encoding e = format ? format->encoding : encoding::defaultEncoding();
    field.beginPieces(text.utf8Bytes);
    QByteArray carry; // the end of the last piece, cut inside a character
    bool first = true;
    qint64 done = 0;
    const qint64 total = qMax<qint64>(1, QFileInfo(path).size());
    const auto decode = [&](const QByteArray &bytes) {
        // The byte order mark only where the file starts.
        field.appendPiece(first ? e.decodeFileToUtf8(bytes) : e.decodeToUtf8(bytes));
        first = false;
    };
    FileIdentity again;
    // At least a byte order mark and a whole character in the first piece.
    const textfile::ReadResult r = textfile::readPiecesWithIdentity(
        path, &again, qMax<qsizetype>(4, pieces.pieceBytes), [&](QByteArrayView piece) {
            const QByteArray in = carry.isEmpty()
                                    ? QByteArray::fromRawData(piece.data(), piece.size())
                                    : carry + piece.toByteArray();
            const qsizetype end = decodableEnd(e, in);
            decode(end == in.size() ? in : QByteArray::fromRawData(in.constData(), end));
            carry = in.sliced(end);
            done += piece.size();
            if (progress)
                progress(total + done, 2 * qMax(total, done));
            return true;
        });
    if (r.ok && (!carry.isEmpty() || first))
        decode(carry);
    field.endPieces();
    if (!r.ok) {
        field.SetText(QString());
        if (identity)
            *identity = FileIdentity();
        return false;
    }
    if (identity && !again.sameContentAs(*identity))
        *identity = FileIdentity();
    if (format)
        format->lineEnd = encoding::detectLineEnd(field.textUtf8View());
    return true;
}

QByteArray encodeDocument(const QByteArray &utf8, Encoding encoding, const QByteArray &finalBreak,
                          qsizetype *firstUnencodable)
{
    return encoding.encodeFileFromUtf8(QByteArrayView(utf8), QByteArrayView(finalBreak),
                                       firstUnencodable);
}

namespace {
// A save of this much text or more can take a noticeable time: it tells its progress and
// lets windows repaint (a smaller one is over in a tenth of a second).
constexpr qsizetype kBusySaveBytes = qsizetype(24) << 20;
// The field's text is encoded in blocks of this size, with progress between them.
constexpr qsizetype kEncodeBlock = qsizetype(4) << 20;

QString savingCaption(const QString &path)
{
    return QCoreApplication::translate("Documents", "Saving %1...").arg(QFileInfo(path).fileName());
}

} // namespace

FieldBlocks::FieldBlocks(TextField &field, Encoding encoding, const QByteArray &lineEnd,
                         BusyWork *busy, qsizetype blockBytes)
    : m_field(field), m_encoding(encoding), m_busy(busy),
      m_blockBytes(qMax<qsizetype>(4, blockBytes)),
      m_parts(int(qBound(1u, std::thread::hardware_concurrency(), 4u)))
{
    const QByteArrayView start = field.textUtf8View();
    m_total = start.size();
    // One break in the document's own style, only where the text does not end with one
    // already: a file opened and saved again comes back byte for byte.
    const bool endsInBreak = start.endsWith('\n') || start.endsWith('\r');
    m_finalBreak = endsInBreak ? QByteArray() : lineEnd;
    m_watch = QObject::connect(&field, &TextField::changed, &field,
                               [this] { (m_finished ? m_changedLater : m_changed) = true; });
}

FieldBlocks::~FieldBlocks()
{
    QObject::disconnect(m_watch);
}

bool FieldBlocks::next(QByteArray *block, QString *reason)
{
    if (!m_ready.empty()) {
        // The writer's empty buffer keeps its room for a later block.
        m_spare.push_back(std::move(*block));
        *block = std::move(m_ready.front());
        m_ready.pop_front();
        return true;
    }
    if (m_finished)
        return true;
    // Taken again for every round: a progress step may have moved the field's buffer.
    const QByteArrayView text = m_field.textUtf8View();
    if (m_changed || text.size() != m_total) {
        m_changed = true;
        *reason = QStringLiteral("The text changed while it was saved");
        return false;
    }
    // Several blocks at once on threads of their own, each into a buffer of its own: the
    // event loop does not run until all are done, so the text stays as it is meanwhile.
    // An encoding beyond the suite's own tables may carry a state from one piece to the
    // next, so it goes one block at a time.
    const int parts = m_encoding.isExternal() ? 1 : m_parts;
    struct Part {
        qsizetype from = 0;
        qsizetype to = 0;
        qsizetype bad = -1;
        QByteArray out;
    };
    std::vector<Part> round;
    for (qsizetype at = m_done; at < m_total && int(round.size()) < parts;) {
        Part part;
        part.from = at;
        part.to = Encoding::utf8Cut(text, qMin(m_total, at + m_blockBytes));
        if (part.to <= at) // a block shorter than one character
            part.to = qMin(m_total, at + 4);
        at = part.to;
        if (!m_spare.empty()) {
            part.out = std::move(m_spare.back());
            m_spare.pop_back();
            part.out.resize(0);
        }
        round.push_back(std::move(part));
    }
    const bool last = round.empty() || round.back().to == m_total;
    const auto encode = [&](Part &part) {
        const qsizetype n = part.to - part.from;
        const bool tail = last && &part == &round.back();
        part.out.reserve((part.from == 0 ? 4 : 0) + m_encoding.maxBytesFromUtf8(n)
                         + (tail ? m_encoding.maxBytesFromUtf8(m_finalBreak.size()) : 0));
        if (part.from == 0)
            part.out.append(m_encoding.bom());
        m_encoding.appendFromUtf8(text.sliced(part.from, n), &part.out, &part.bad, part.from);
        if (tail)
            m_encoding.appendFromUtf8(QByteArrayView(m_finalBreak), &part.out, &part.bad, m_total);
    };
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < round.size(); ++i)
        helpers.emplace_back([&encode, &round, i] { encode(round[i]); });
    if (!round.empty())
        encode(round.front());
    else if (last && m_done == 0) {
        // An empty text: its byte order mark and final break alone.
        round.emplace_back();
        encode(round.front());
    }
    for (std::thread &t : helpers)
        t.join();
    for (Part &part : round) {
        if (part.bad >= 0 && m_firstUnencodable < 0)
            m_firstUnencodable = part.bad;
    }
    if (m_firstUnencodable >= 0) {
        // Nothing of a text that cannot be stored whole takes the file's place.
        block->resize(0);
        *reason = QStringLiteral("A character cannot be written in the encoding");
        return false;
    }
    m_done = round.empty() ? m_total : round.back().to;
    m_finished = last;
    for (Part &part : round)
        m_ready.push_back(std::move(part.out));
    if (m_busy)
        m_busy->progress(m_done, qMax<qsizetype>(1, m_total));
    m_spare.push_back(std::move(*block));
    *block = std::move(m_ready.front());
    m_ready.pop_front();
    return true;
}

std::function<bool(QByteArray *, QString *)> FieldBlocks::source()
{
    return [this](QByteArray *block, QString *reason) { return next(block, reason); };
}

namespace {} // namespace

QString unencodableMessage(const QString &text, qsizetype offset, const QString &codePage)
{
    char32_t code = text.at(offset).unicode();
    QString shown = text.mid(offset, 1);
    if (text.at(offset).isHighSurrogate() && offset + 1 < text.size()
        && text.at(offset + 1).isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text.at(offset), text.at(offset + 1));
        shown = text.mid(offset, 2);
    }
    return QCoreApplication::translate(
               "Documents", "The document was not saved: the character \"%1\" (U+%2) cannot be "
                            "written in the %3 code page. Replace it and save again.")
        .arg(shown, QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper(),
             codePage);
}

Documents::Documents(Dialogs &dialogs, QWidget *window, TextField &field, bool &textIsChanged,
                     std::function<void()> applyColors, std::function<void()> hideSplash,
                     QObject *parent)
    : QObject(parent), m_dialogs(dialogs), m_window(window), m_field(field),
      m_textIsChanged(textIsChanged), m_applyColors(std::move(applyColors)),
      m_hideSplash(std::move(hideSplash))
{
    m_format.encoding = encoding::defaultEncoding();
}

Documents::~Documents() = default;

Encoding Documents::defaultEncodingForNew() const
{
    if (m_settings) {
        const QString stored = m_settings->ReadSetting(kApp, kSection, kDefaultKey, QString());
        if (const std::optional<Encoding> e = Encoding::byName(stored))
            return *e;
    }
    return encoding::defaultEncoding();
}

QString Documents::formatLabel() const
{
    return shortName(m_format.encoding) + QLatin1Char(' ')
         + lineEndName(m_format.lineEnd).remove(QLatin1Char(' '));
}

QString Documents::formatDescription() const
{
    return tr("Encoding: %1, line ends: %2")
        .arg(m_format.encoding.displayName(), lineEndName(m_format.lineEnd));
}

QString Documents::reopenTitle()
{
    return tr("Reopen with Encoding");
}

QString Documents::saveWithEncodingTitle()
{
    return tr("Save with Encoding");
}

namespace {
QByteArray lineEndKey(encoding::LineEnd end)
{
    switch (end) {
    case encoding::LineEnd::Lf:
        return "lf";
    case encoding::LineEnd::Cr:
        return "cr";
    case encoding::LineEnd::CrLf:
        break;
    }
    return "crlf";
}
} // namespace

void Documents::setSafety(DocumentSafety *safety)
{
    m_safety = safety;
    if (!m_safety)
        return;
    m_safety->setDocumentFormat(m_format.encoding.name().toLatin1(), lineEndKey(m_format.lineEnd));
    m_safety->setRestore([this](const recovery::Journal &j) { restoreJournal(j); });
    m_safety->setSaveAs([this] { SaveDocumentAs(); });
}

// The one place a restore puts a journal back into the document.
void Documents::restoreJournal(const recovery::Journal &journal)
{
    DocumentFormat format = m_format;
    if (const std::optional<Encoding> e = Encoding::byName(QString::fromLatin1(journal.encoding)))
        format.encoding = *e;
    if (journal.lineEnd == "lf")
        format.lineEnd = encoding::LineEnd::Lf;
    else if (journal.lineEnd == "cr")
        format.lineEnd = encoding::LineEnd::Cr;
    else if (journal.lineEnd == "crlf")
        format.lineEnd = encoding::LineEnd::CrLf;
    putText(journal.text, format);
    // The file name is the one just opened (the same file as the journal's, see
    // JournalStore::findForPath), or none for an unnamed document.
    m_textIsChanged = journal.modified;
}

void Documents::setFormat(const DocumentFormat &format)
{
    const bool same = format.encoding == m_format.encoding && format.lineEnd == m_format.lineEnd;
    m_format = format;
    if (m_safety)
        m_safety->setDocumentFormat(format.encoding.name().toLatin1(), lineEndKey(format.lineEnd));
    // Enter (and so the line-break tags) breaks lines in the document's own style.
    m_field.setEolMode(eolMode(format.lineEnd));
    if (!same)
        emit formatChanged();
}

void Documents::ConvertLineEnds(encoding::LineEnd end)
{
    lineends::convertField(m_field, end);
    setFormat(DocumentFormat{m_format.encoding, end});
}

void Documents::putText(const QByteArray &utf8, const DocumentFormat &format)
{
    setFormat(format);
    m_field.SetTextUtf8(utf8);
}

namespace {
/** BusyWork for a file large enough to take a while, else nothing. */
std::unique_ptr<BusyWork> busyOpening(QWidget *window, const QString &path, PieceLoad pieces)
{
    const QFileInfo info(path);
    if (info.size() < pieces.fromBytes)
        return nullptr;
    return std::make_unique<BusyWork>(
        window, QCoreApplication::translate("Documents", "Opening %1...").arg(info.fileName()));
}

std::function<void(qint64, qint64)> progressOf(BusyWork *busy)
{
    if (!busy)
        return {};
    return [busy](qint64 done, qint64 total) { busy->progress(done, total); };
}
} // namespace

namespace {
/** Ends a BusyWork, giving the window back the keyboard its progress window took. */
void endBusy(std::unique_ptr<BusyWork> &busy, QWidget *window)
{
    QWidget *shownWindow = busy ? busy->shownWindow() : nullptr;
    if (shownWindow)
        shownWindow->hide();
    const bool shown = shownWindow != nullptr;
    busy.reset();
    if (shown && window && window->isVisible())
        window->activateWindow();
}
} // namespace

DocumentRead Documents::readText(const QString &path, DocumentText *text, DocumentFormat *format,
                                 Encoding defaultEncoding, std::optional<Encoding> forced,
                                 FileIdentity *identity, bool putNext)
{
    // The progress goes on through putText, unless a question comes between the two.
    m_busy = busyOpening(m_window, path, m_pieces);
    const DocumentRead r = readDocumentText(path, text, format, defaultEncoding, forced, identity,
                                            m_pieces, progressOf(m_busy.get()));
    if (r != DocumentRead::Ok || !putNext)
        endBusy(m_busy, m_window);
    return r;
}

bool Documents::putText(const QString &path, const DocumentText &text, DocumentFormat format,
                        FileIdentity *identity)
{
    if (!text.inPieces) {
        endBusy(m_busy, m_window);
        putText(text.utf8, format);
        return true;
    }
    if (!m_busy)
        m_busy = busyOpening(m_window, path, m_pieces);
    const bool ok = putDocumentText(m_field, path, text, &format, identity, m_pieces,
                                    progressOf(m_busy.get()));
    endBusy(m_busy, m_window);
    // The line end is known once the text is in; Enter breaks lines in it from now on.
    setFormat(format);
    return ok;
}

QString Documents::savePromptText()
{
    return tr("This document was changed. Do you want to save it?");
}

QString Documents::savePromptTitle()
{
    return tr("Warning!");
}

QString Documents::notTextFileMessage()
{
    return tr("The file you are trying to open doesn't seem to be a text file. "
              "The file cannot be opened.");
}

bool Documents::askToSave()
{
    const Dialogs::Answer a = m_dialogs.message(m_window, savePromptText(), savePromptTitle(),
                                                Dialogs::Buttons::YesNoCancel, Dialogs::Icon::None);
    if (a == Dialogs::Answer::Cancel)
        return false;
    if (a == Dialogs::Answer::Yes)
        SaveDocument();
    return true;
}

QString Documents::askSaveName()
{
    Dialogs::FileRequest request;
    request.title = tr("Save As");
    request.startName = m_fileName;
    return m_dialogs.saveFile(m_window, request);
}

void Documents::NewDocument()
{
    NewDocumentUnlessCancelled();
}

bool Documents::NewDocumentUnlessCancelled()
{
    // The name goes first, so a Yes in the prompt always asks for a new one.
    m_fileName.clear();
    if (m_textIsChanged && !askToSave())
        return false;
    // A save in the prompt named the old text; the new, empty document has no name, so
    // its next Save cannot overwrite the file just written without asking.
    m_fileName.clear();
    m_field.SetText(QString());
    setFormat(DocumentFormat{defaultEncodingForNew(), encoding::LineEnd::CrLf});
    if (m_safety)
        m_safety->madeNew();
    return true;
}

void Documents::OpenDocument()
{
    Dialogs::FileRequest request;
    request.title = tr("Open");
    request.startName = m_fileName;
    const QString path = m_dialogs.openFile(m_window, request);
    if (path.isEmpty())
        return;
    if (m_textIsChanged && !askToSave())
        return;
    m_fileName = path;
    TextField *field = &m_field;
    field->SetText(QString());
    setFormat(DocumentFormat{defaultEncodingForNew(), encoding::LineEnd::CrLf});
    DocumentText text;
    DocumentFormat format;
    FileIdentity identity;
    // Any failure from here on is silent: an empty document named after the chosen file.
    if (readText(path, &text, &format, defaultEncodingForNew(), std::nullopt, &identity, true)
            != DocumentRead::Ok
        || !putText(path, text, format, &identity)) {
        if (m_safety)
            m_safety->opened(path, FileIdentity());
        return;
    }
    if (m_applyColors)
        m_applyColors();
    m_textIsChanged = false;
    emit textStored();
    if (m_safety)
        m_safety->opened(path, identity);
    emit fileOpened(path);
}

bool Documents::SaveDocument()
{
    m_lastWriteFailed = false;
    if (!m_fileName.isEmpty())
        return WriteDocument();
    const QString path = askSaveName();
    if (path.isEmpty())
        return false;
    m_fileName = path;
    return WriteDocument();
}

bool Documents::SaveDocumentAs()
{
    m_lastWriteFailed = false;
    const QString path = askSaveName();
    if (path.isEmpty())
        return false;
    m_fileName = path;
    return WriteDocument();
}

bool Documents::mayChangeUneditedBytes()
{
    if (m_format.encoding.isReversible() || m_fileName.isEmpty())
        return true;
    // A page in an encoding with two byte forms for some characters (Shift_JIS, the
    // ISO-2022 ones) may not come back as it was read: say so before writing over it.
    const textfile::ReadResult old = textfile::readBytes(m_fileName);
    if (!old.ok || m_format.encoding.roundTrips(old.bytes))
        return true;
    return m_dialogs.messageWithDefault(
               m_window,
               tr("Saving in %1 will also change bytes of %2 that you did not "
                  "edit: some characters have more than one form in this encoding. "
                  "Save anyway?")
                   .arg(m_format.encoding.displayName(), nativepath::display(m_fileName)),
               QString(), Dialogs::Buttons::YesNo, Dialogs::Icon::Warning, Dialogs::Answer::No)
        == Dialogs::Answer::Yes;
}

bool Documents::WriteDocument()
{
    m_lastWriteFailed = true;
    if (!mayChangeUneditedBytes()) {
        m_lastWriteFailed = false;
        return false;
    }
    TextField *field = &m_field;
    const qsizetype size = field->textUtf8View().size();
    const QByteArray lineEnd = encoding::lineEndBytes(m_format.lineEnd);
    // Written beside the old file and renamed into place: a failure leaves it whole.
    textfile::WriteOptions options = m_safety ? m_safety->writeOptions(m_fileName)
                                              : textfile::WriteOptions();
    textfile::WriteResult w;
    bool changedLater = false;
    // The text is encoded block by block while a writer thread puts the blocks on the disk.
    // A change while the event loop ran (between blocks) means once more, without it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<BusyWork> busy;
        if (attempt == 0 && size >= kBusySaveBytes) {
            busy = std::make_unique<BusyWork>(m_window, savingCaption(m_fileName));
            options.progress = [&busy](qint64 done, qint64 total) {
                if (busy)
                    busy->progress(done, total);
            };
        } else {
            options.progress = {};
        }
        FieldBlocks blocks(*field, m_format.encoding, lineEnd, busy.get(), kEncodeBlock);
        w = textfile::writeBlocks(m_fileName, blocks.source(), options, [this, &busy] {
            // A question may come here: no progress window stands over it.
            busy.reset();
            return !m_safety || m_safety->mayWrite(m_fileName);
        });
        busy.reset();
        if (blocks.changed() && attempt == 0)
            continue;
        if (blocks.firstUnencodable() >= 0) {
            // A character that cannot be stored would be lost: name it and select it so it
            // can be found.
            const qsizetype bad = blocks.firstUnencodable();
            const QByteArray utf8 = field->TextUtf8();
            const QString text = QString::fromUtf8(utf8);
            const qsizetype at = qBound(qsizetype(0), QString::fromUtf8(utf8.left(bad)).size(),
                                        qMax(qsizetype(0), text.size() - 1));
            if (text.isEmpty())
                return false;
            m_dialogs.message(m_window, unencodableMessage(text, at, m_format.encoding.name()),
                              QString(), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
            field->SetSelStart(at);
            field->SetSelLength(text.at(at).isHighSurrogate() ? 2 : 1);
            return false;
        }
        if (blocks.changed())
            return false;
        changedLater = blocks.changedAfterEnd();
        break;
    }
    if (w.declined)
        return false;
    if (!w.ok) {
        if (m_safety)
            m_safety->failed(w);
        return false;
    }
    if (m_safety)
        m_safety->saved(m_fileName, w);
    m_lastWriteFailed = false;
    // A change made while the event loop ran is not in the file: it stays to be saved.
    if (!changedLater) {
        m_textIsChanged = false;
        emit textStored();
        emit textStored();
    }
    return true;
}

void Documents::NameNewDocument(const QString &path)
{
    m_fileName = path;
    if (m_safety)
        m_safety->opened(path, FileIdentity());
    emit formatChanged();
}

void Documents::OpenDocumentByPath(const QString &path, std::optional<Encoding> forced)
{
    DocumentText text;
    DocumentFormat format;
    FileIdentity identity;
    const DocumentRead r = readText(path, &text, &format, defaultEncodingForNew(), forced,
                                    &identity, true);
    if (r != DocumentRead::Ok) {
        // The topmost splash must not cover the message.
        if (m_hideSplash)
            m_hideSplash();
        if (r == DocumentRead::NotTextFile)
            m_dialogs.message(m_window, notTextFileMessage(), QString(), Dialogs::Buttons::Ok,
                              Dialogs::Icon::None);
        return;
    }
    putText(path, text, format, &identity);
    m_fileName = path;
    m_textIsChanged = false;
    emit textStored();
    if (m_safety)
        m_safety->opened(path, identity);
    emit fileOpened(path);
}

void Documents::OpenCommandLineFile(const QString &commandLine)
{
    if (commandLine.isEmpty())
        return;
    // One path, not split at blanks; a relative one is made full so that the recent list
    // and later saves do not depend on the folder the editor was started from.
    const QFileInfo info(commandLine);
    OpenDocumentByPath(info.isRelative() ? info.absoluteFilePath() : commandLine);
}

bool Documents::commandLineFileIsLarge(const QString &commandLine) const
{
    return !commandLine.isEmpty() && QFileInfo(commandLine).size() >= m_pieces.fromBytes;
}

void Documents::OpenRecentDocument(const QString &path)
{
    // The file is read before anything else: one that is gone or cannot be read leaves
    // the document as it was, without a message.
    DocumentText text;
    DocumentFormat format;
    FileIdentity identity;
    const DocumentRead r = readText(path, &text, &format, defaultEncodingForNew(), std::nullopt,
                                    &identity, false);
    if (r == DocumentRead::Unreadable)
        return;
    if (!NewDocumentUnlessCancelled())
        return;
    if (r != DocumentRead::Ok)
        return; // not a text file: the document stays empty and unnamed, as New left it
    putText(path, text, format, &identity);
    m_textIsChanged = false;
    emit textStored();
    if (m_applyColors)
        m_applyColors();
    setFileName(path);
    if (m_safety)
        m_safety->opened(path, identity);
}

void Documents::ReopenWithEncoding()
{
    if (m_fileName.isEmpty())
        return;
    const EncodingChoice choice = m_chooser
                                    ? m_chooser(m_window, reopenTitle(), m_format.encoding, false)
                                    : frmEncoding::ask(m_window, reopenTitle(), m_format.encoding,
                                                       false);
    if (!choice.ok)
        return;
    // The file is read first: one that is gone or unreadable leaves the document as it is.
    const QString path = m_fileName;
    PieceLoad checkOnly = m_pieces;
    checkOnly.fromBytes = 0; // nothing is decoded for the check
    if (readDocumentText(path, nullptr, nullptr, m_format.encoding, choice.encoding, nullptr,
                         checkOnly, {})
        != DocumentRead::Ok)
        return;
    m_lastWriteFailed = false;
    if (m_textIsChanged && !askToSave())
        return;
    // A Yes whose save did not happen keeps the unsaved text and its journal: the reopen
    // would replace the only copy.
    if (m_lastWriteFailed)
        return;
    DocumentText text;
    DocumentFormat format;
    FileIdentity identity;
    if (readText(path, &text, &format, m_format.encoding, choice.encoding, &identity, true)
        != DocumentRead::Ok)
        return;
    putText(path, text, format, &identity);
    m_fileName = path;
    if (m_applyColors)
        m_applyColors();
    m_textIsChanged = false;
    emit textStored();
    if (m_safety)
        m_safety->opened(path, identity);
}

bool Documents::SaveWithEncoding()
{
    m_lastWriteFailed = false;
    const EncodingChoice choice = m_chooser ? m_chooser(m_window, saveWithEncodingTitle(),
                                                        m_format.encoding, true)
                                            : frmEncoding::ask(m_window, saveWithEncodingTitle(),
                                                               m_format.encoding, true);
    if (!choice.ok)
        return false;
    const DocumentFormat old = m_format;
    m_format.encoding = choice.encoding;
    if (!SaveDocument()) {
        m_format = old;
        return false;
    }
    if (choice.useForNew && m_settings)
        m_settings->WriteSetting(kApp, kSection, kDefaultKey, choice.encoding.name());
    m_format = old;
    setFormat(DocumentFormat{choice.encoding, old.lineEnd});
    return true;
}
