#include "documents.h"

#include "recentfiles.h"
#include "common/codepage.h"
#include "common/dialogs.h"
#include "common/textfield.h"
#include "common/textfile.h"
#include "preview/preferences.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "shell/frmsplashscreen.h"

#include <QAction>
#include <QFileInfo>

namespace {
constexpr char kEndOfText = 26;
}

bool isTextFileBytes(const QByteArray &bytes)
{
    return !bytes.contains(kEndOfText);
}

DocumentRead readDocumentFile(const QString &path, QByteArray *utf8)
{
    if (path.isEmpty())
        return DocumentRead::Unreadable;
    // readBytes refuses directories, FIFOs, devices and oversized files without blocking.
    textfile::ReadResult r = textfile::readBytes(path);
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

Documents::Documents(Editor &editor)
    : QObject(&editor), m_editor(editor)
{
    frmMain *w = editor.main();
    connect(w->menuItem(QStringLiteral("mnuFileNew")), &QAction::triggered, this,
            [this] { NewDocument(); });
    connect(w->menuItem(QStringLiteral("mnuFileOpen")), &QAction::triggered, this,
            [this] { OpenDocument(); });
    connect(w->menuItem(QStringLiteral("mnuFileSave")), &QAction::triggered, this,
            [this] { SaveDocument(); });
    connect(w->menuItem(QStringLiteral("mnuFileSaveAs")), &QAction::triggered, this,
            [this] { SaveDocumentAs(); });
    connect(w->menuItem(QStringLiteral("mnuPopUpTXTMAINSave")), &QAction::triggered, this,
            [this] { SaveDocument(); });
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
    const Dialogs::Answer a = m_editor.dialogs().message(
        m_editor.main(), savePromptText(), savePromptTitle(), Dialogs::Buttons::YesNoCancel,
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
    return m_editor.dialogs().saveFile(m_editor.main(), request);
}

void Documents::NewDocument()
{
    NewDocumentUnlessCancelled();
}

bool Documents::NewDocumentUnlessCancelled()
{
    // The name goes first, so a Yes in the prompt always asks for a new one.
    m_fileName.clear();
    if (m_editor.main()->text_is_changed && !askToSave())
        return false;
    // A save in the prompt named the old text; the new, empty document has no name, so
    // its next Save cannot overwrite the file just written without asking.
    m_fileName.clear();
    m_editor.main()->txtMain->SetText(QString());
    return true;
}

void Documents::OpenDocument()
{
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Open");
    request.startName = m_fileName;
    const QString path = m_editor.dialogs().openFile(m_editor.main(), request);
    if (path.isEmpty())
        return;
    if (m_editor.main()->text_is_changed && !askToSave())
        return;
    m_fileName = path;
    TextField *field = m_editor.main()->txtMain;
    field->SetText(QString());
    QByteArray text;
    // Any failure from here on is silent: an empty document named after the chosen file.
    if (readDocumentFile(path, &text) != DocumentRead::Ok)
        return;
    field->SetTextUtf8(text);
    m_editor.preferences()->ApplyColors();
    m_editor.main()->text_is_changed = false;
    m_editor.recent()->AddRecentFile(path);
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
    TextField *field = m_editor.main()->txtMain;
    const QString text = field->Text();
    const CodePage &page = CodePage::system();
    qsizetype bad = -1;
    const QByteArray encoded = page.encode(text, &bad);
    if (bad >= 0) {
        // Other write failures are silent, but a character that cannot be stored would be
        // lost without a word: name it and select it so it can be found.
        m_editor.dialogs().message(m_editor.main(), unencodableMessage(text, bad, page.name()),
                                   QString(), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        field->SetSelStart(bad);
        field->SetSelLength(text.at(bad).isHighSurrogate() ? 2 : 1);
        return false;
    }
    // Written beside the old file and renamed into place: a failure leaves it whole.
    const textfile::WriteResult w = textfile::writeBytes(m_fileName, encoded + "\r\n");
    if (!w.ok)
        return false;
    m_lastWriteFailed = false;
    m_editor.main()->text_is_changed = false;
    return true;
}

void Documents::OpenDocumentByPath(const QString &path)
{
    QByteArray text;
    const DocumentRead r = readDocumentFile(path, &text);
    if (r != DocumentRead::Ok) {
        // The topmost splash must not cover the message.
        if (m_editor.splash())
            m_editor.splash()->hide();
        if (r == DocumentRead::NotTextFile)
            m_editor.dialogs().message(m_editor.main(), notTextFileMessage(), QString(),
                                       Dialogs::Buttons::Ok, Dialogs::Icon::None);
        return;
    }
    m_editor.main()->txtMain->SetTextUtf8(text);
    m_fileName = path;
    m_editor.main()->text_is_changed = false;
    m_editor.recent()->AddRecentFile(path);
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
