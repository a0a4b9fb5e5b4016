#include "documents.h"
#include "documentsafety.h"

#include "common/codepage.h"
#include "common/dialogs.h"
#include "common/textfield.h"
#include "common/textfile.h"

#include <QFileInfo>

namespace {
constexpr char kEndOfText = 26;
}

bool isTextFileBytes(const QByteArray &bytes)
{
    return !bytes.contains(kEndOfText);
}

DocumentRead readDocumentFile(const QString &path, QByteArray *utf8, FileIdentity *identity)
{
    if (path.isEmpty())
        return DocumentRead::Unreadable;
    // readBytes refuses directories, FIFOs, devices and oversized files without blocking.
    FileIdentity read;
    textfile::ReadResult r = textfile::readBytesWithIdentity(path, identity ? identity : &read);
    if (!r.ok)
        return DocumentRead::Unreadable;
    if (!isTextFileBytes(r.bytes))
        return DocumentRead::NotTextFile;
    if (utf8) {
        *utf8 = CodePage::system().decodeToUtf8(r.bytes);
        r.bytes = QByteArray(); // the file's bytes go before the text field takes its copy
    }
    return DocumentRead::Ok;
}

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
                                                Dialogs::Buttons::YesNoCancel,
                                                Dialogs::Icon::None);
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
    QByteArray text;
    FileIdentity identity;
    // Any failure from here on is silent: an empty document named after the chosen file.
    if (readDocumentFile(path, &text, &identity) != DocumentRead::Ok) {
        if (m_safety)
            m_safety->opened(path, FileIdentity());
        return;
    }
    field->SetTextUtf8(text);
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
    const QString text = field->Text();
    const CodePage &page = CodePage::system();
    qsizetype bad = -1;
    const QByteArray encoded = page.encode(text, &bad);
    if (bad >= 0) {
        // A character that cannot be stored would be lost: name it and select it so it
        // can be found.
        m_dialogs.message(m_window, unencodableMessage(text, bad, page.name()), QString(),
                          Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        field->SetSelStart(bad);
        field->SetSelLength(text.at(bad).isHighSurrogate() ? 2 : 1);
        return false;
    }
    if (m_safety && !m_safety->mayWrite(m_fileName))
        return false;
    // Written beside the old file and renamed into place: a failure leaves it whole.
    const textfile::WriteResult w = textfile::writeBytes(
        m_fileName, encoded + "\r\n",
        m_safety ? m_safety->writeOptions(m_fileName) : textfile::WriteOptions());
    if (!w.ok) {
        if (m_safety)
            m_safety->failed(w);
        return false;
    }
    if (m_safety)
        m_safety->saved(m_fileName, w);
    m_lastWriteFailed = false;
    m_textIsChanged = false;
    return true;
}

void Documents::OpenDocumentByPath(const QString &path)
{
    QByteArray text;
    FileIdentity identity;
    const DocumentRead r = readDocumentFile(path, &text, &identity);
    if (r != DocumentRead::Ok) {
        // The topmost splash must not cover the message.
        if (m_hideSplash)
            m_hideSplash();
        if (r == DocumentRead::NotTextFile)
            m_dialogs.message(m_window, notTextFileMessage(), QString(), Dialogs::Buttons::Ok,
                              Dialogs::Icon::None);
        return;
    }
    m_field.SetTextUtf8(text);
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
    FileIdentity identity;
    const DocumentRead r = readDocumentFile(path, &text, &identity);
    if (r == DocumentRead::Unreadable)
        return;
    if (!NewDocumentUnlessCancelled())
        return;
    if (r != DocumentRead::Ok)
        return; // not a text file: the document stays empty and unnamed, as New left it
    m_field.SetTextUtf8(text);
    m_textIsChanged = false;
    if (m_applyColors)
        m_applyColors();
    setFileName(path);
    if (m_safety)
        m_safety->opened(path, identity);
}
