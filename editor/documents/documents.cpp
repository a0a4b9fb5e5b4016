#include "documents.h"
#include "documentsafety.h"

#include "common/busywork.h"
#include "common/codepage.h"
#include "common/dialogs.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "common/textfile.h"

#include <QFileInfo>

#include <memory>
#include <optional>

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
    if (path.isEmpty())
        return DocumentRead::Unreadable;
    FileIdentity read;
    textfile::ReadResult r = textfile::readBytesWithIdentity(path, identity ? identity : &read);
    if (!r.ok)
        return DocumentRead::Unreadable;
    if (!isTextFileBytes(r.bytes))
        return DocumentRead::NotTextFile;
    const Encoding e = forced ? *forced
                              : encoding::detectEncoding(r.bytes, defaultEncoding).encoding;
    QByteArray text = e.decodeFileToUtf8(r.bytes);
    r.bytes = QByteArray(); // the file's bytes go before the text field takes its copy
    if (format) {
        format->encoding = e;
        // Counted in the decoded text, where every break is ASCII whatever the encoding.
        format->lineEnd = encoding::detectLineEnd(QByteArrayView(text));
    }
    if (utf8)
        *utf8 = std::move(text);
    return DocumentRead::Ok;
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
    return QStringLiteral("Saving %1...").arg(QFileInfo(path).fileName());
}

/** The file's bytes for the field's text, encoded straight from the field's UTF-8 into one
 *  buffer sized once (no copy of the text), with lineEnd after it where the text does not
 *  end with a break already. nullopt when the text changed while a progress step let the
 *  event loop run. */
std::optional<QByteArray> encodeField(TextField &field, Encoding encoding,
                                      const QByteArray &lineEnd, qsizetype *firstUnencodable,
                                      BusyWork *busy)
{
    *firstUnencodable = -1;
    const QByteArrayView start = field.textUtf8View();
    const qsizetype total = start.size();
    // One break in the document's own style, only where the text does not end with one
    // already: a file opened and saved again comes back byte for byte.
    const bool endsInBreak = start.endsWith('\n') || start.endsWith('\r');
    const QByteArray finalBreak = endsInBreak ? QByteArray() : lineEnd;
    const QByteArray mark = encoding.bom();
    QByteArray out;
    out.reserve(mark.size() + encoding.maxBytesFromUtf8(total)
                + encoding.maxBytesFromUtf8(finalBreak.size()));
    out.append(mark);
    bool changed = false;
    const QMetaObject::Connection watch = QObject::connect(&field, &TextField::changed, &field,
                                                           [&changed] { changed = true; });
    qsizetype done = 0;
    while (done < total && !changed) {
        // Taken again for every block: a progress step may have moved the field's buffer.
        const QByteArrayView text = field.textUtf8View();
        if (text.size() != total)
            break;
        const qsizetype end = Encoding::utf8Cut(text, qMin(total, done + kEncodeBlock));
        encoding.appendFromUtf8(text.sliced(done, end - done), &out, firstUnencodable, done);
        done = end;
        if (busy)
            busy->progress(done, total);
    }
    QObject::disconnect(watch);
    if (changed || done != total)
        return std::nullopt;
    encoding.appendFromUtf8(QByteArrayView(finalBreak), &out, firstUnencodable, total);
    return out;
}
} // namespace

QString unencodableMessage(const QString &text, qsizetype offset, const QString &codePage)
{
    char32_t code = text.at(offset).unicode();
    QString shown = text.mid(offset, 1);
    if (text.at(offset).isHighSurrogate() && offset + 1 < text.size()
        && text.at(offset + 1).isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text.at(offset), text.at(offset + 1));
        shown = text.mid(offset, 2);
    }
    return QStringLiteral("The document was not saved: the character \"%1\" (U+%2) cannot be "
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
    return QStringLiteral("Encoding: ") + m_format.encoding.displayName()
         + QStringLiteral(", line ends: ") + lineEndName(m_format.lineEnd);
}

QString Documents::reopenTitle()
{
    return QStringLiteral("Reopen with Encoding");
}

QString Documents::saveWithEncodingTitle()
{
    return QStringLiteral("Save with Encoding");
}

void Documents::setFormat(const DocumentFormat &format)
{
    const bool same = format.encoding == m_format.encoding && format.lineEnd == m_format.lineEnd;
    m_format = format;
    // Enter (and so the line-break tags) breaks lines in the document's own style.
    m_field.setEolMode(eolMode(format.lineEnd));
    if (!same)
        emit formatChanged();
}

void Documents::putText(const QByteArray &utf8, const DocumentFormat &format)
{
    setFormat(format);
    m_field.SetTextUtf8(utf8);
}

QString Documents::savePromptText()
{
    return QStringLiteral("This document was changed. Do you want to save it?");
}

QString Documents::savePromptTitle()
{
    return QStringLiteral("Warning!");
}

QString Documents::notTextFileMessage()
{
    return QStringLiteral("The file you are trying to open doesn't seem to be a text file. "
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
    request.title = QStringLiteral("Save As");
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
    request.title = QStringLiteral("Open");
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
    QByteArray text;
    DocumentFormat format;
    FileIdentity identity;
    // Any failure from here on is silent: an empty document named after the chosen file.
    if (readDocumentFile(path, &text, &format, defaultEncodingForNew(), std::nullopt, &identity)
        != DocumentRead::Ok) {
        if (m_safety)
            m_safety->opened(path, FileIdentity());
        return;
    }
    putText(text, format);
    if (m_applyColors)
        m_applyColors();
    m_textIsChanged = false;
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

bool Documents::WriteDocument()
{
    m_lastWriteFailed = true;
    TextField *field = &m_field;
    const qsizetype size = field->textUtf8View().size();
    const QByteArray lineEnd = encoding::lineEndBytes(m_format.lineEnd);
    std::unique_ptr<BusyWork> busy;
    if (size >= kBusySaveBytes)
        busy = std::make_unique<BusyWork>(m_window, savingCaption(m_fileName));
    qsizetype bad = -1;
    std::optional<QByteArray> made = encodeField(*field, m_format.encoding, lineEnd, &bad,
                                                 busy.get());
    if (!made) // changed while the event loop ran: once more, without letting it run
        made = encodeField(*field, m_format.encoding, lineEnd, &bad, nullptr);
    if (!made)
        return false;
    const QByteArray &encoded = *made;
    if (bad >= 0) {
        busy.reset();
        // A character that cannot be stored would be lost: name it and select it so it can
        // be found.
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
    // A question may come here: no progress window stands over it.
    busy.reset();
    if (m_safety && !m_safety->mayWrite(m_fileName))
        return false;
    // Written beside the old file and renamed into place: a failure leaves it whole.
    textfile::WriteOptions options = m_safety ? m_safety->writeOptions(m_fileName)
                                              : textfile::WriteOptions();
    bool changedMeanwhile = false;
    QMetaObject::Connection watch;
    if (size >= kBusySaveBytes) {
        busy = std::make_unique<BusyWork>(m_window, savingCaption(m_fileName));
        options.progress = [&busy](qint64 done, qint64 total) { busy->progress(done, total); };
        watch = connect(field, &TextField::changed, this,
                        [&changedMeanwhile] { changedMeanwhile = true; });
    }
    const textfile::WriteResult w = textfile::writeBytes(m_fileName, encoded, options);
    disconnect(watch);
    busy.reset();
    if (!w.ok) {
        if (m_safety)
            m_safety->failed(w);
        return false;
    }
    if (m_safety)
        m_safety->saved(m_fileName, w);
    m_lastWriteFailed = false;
    // A change made while the event loop ran is not in the file: it stays to be saved.
    if (!changedMeanwhile)
        m_textIsChanged = false;
    return true;
}

void Documents::OpenDocumentByPath(const QString &path)
{
    QByteArray text;
    DocumentFormat format;
    FileIdentity identity;
    const DocumentRead r = readDocumentFile(path, &text, &format, defaultEncodingForNew(),
                                            std::nullopt, &identity);
    if (r != DocumentRead::Ok) {
        // The topmost splash must not cover the message.
        if (m_hideSplash)
            m_hideSplash();
        if (r == DocumentRead::NotTextFile)
            m_dialogs.message(m_window, notTextFileMessage(), QString(), Dialogs::Buttons::Ok,
                              Dialogs::Icon::None);
        return;
    }
    putText(text, format);
    m_fileName = path;
    m_textIsChanged = false;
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

void Documents::OpenRecentDocument(const QString &path)
{
    // The file is read before anything else: one that is gone or cannot be read leaves
    // the document as it was, without a message.
    QByteArray text;
    DocumentFormat format;
    FileIdentity identity;
    const DocumentRead r = readDocumentFile(path, &text, &format, defaultEncodingForNew(),
                                            std::nullopt, &identity);
    if (r == DocumentRead::Unreadable)
        return;
    if (!NewDocumentUnlessCancelled())
        return;
    if (r != DocumentRead::Ok)
        return; // not a text file: the document stays empty and unnamed, as New left it
    putText(text, format);
    m_textIsChanged = false;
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
    if (readDocumentFile(path, nullptr, nullptr, m_format.encoding, choice.encoding)
        != DocumentRead::Ok)
        return;
    if (m_textIsChanged && !askToSave())
        return;
    QByteArray text;
    DocumentFormat format;
    FileIdentity identity;
    if (readDocumentFile(path, &text, &format, m_format.encoding, choice.encoding, &identity)
        != DocumentRead::Ok)
        return;
    putText(text, format);
    m_fileName = path;
    if (m_applyColors)
        m_applyColors();
    m_textIsChanged = false;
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
