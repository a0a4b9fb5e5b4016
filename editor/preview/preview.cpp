#include "preview.h"

#include "launcher.h"
#include "previewchannel.h"
#include "preferences.h"
#include "common/dialogs.h"
#include "common/textfield.h"
#include "common/textfile.h"
#include "resources/strings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/** The per-user folder for the preview file: <temp>/tagloom-<uid>, mode 0700, ours.
 *  A fixed name in a folder other users may write to is never written through a link
 *  someone planted: the folder itself must be a real directory owned by us. */
bool ensurePrivateFolder(const QString &dir, QString *error)
{
    const QByteArray native = QFile::encodeName(dir);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0) {
        if (errno != ENOENT || ::mkdir(native.constData(), 0700) != 0) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        if (::lstat(native.constData(), &st) != 0) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        *error = QStringLiteral("The folder is not a private folder of this user");
        return false;
    }
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace

Preview::Preview(Dialogs &dialogs, QWidget *window, TextField &field,
                 const Preferences &preferences, const QString &appDir,
                 std::function<QString()> documentPath, QObject *parent)
    : QObject(parent), m_dialogs(dialogs), m_window(window), m_field(&field),
      m_preferences(preferences), m_appDir(appDir), m_documentPath(std::move(documentPath))
{}

QString Preview::previewFilePath()
{
    // TMPDIR as it stands (QDir::tempPath() answers "" for a missing folder), else /tmp.
    QString temp = qEnvironmentVariable("TMPDIR");
    if (temp.isEmpty())
        temp = QStringLiteral("/tmp");
    return QDir::cleanPath(temp) + QStringLiteral("/tagloom-%1/Tagloom.tmp.html").arg(::geteuid());
}

bool Preview::WritePreviewFile()
{
    QString error;
    const bool ok = writePreviewFile(&error);
    if (!ok) {
        m_dialogs.message(m_window,
                          tr("The preview file %1 cannot be written: %2")
                              .arg(QDir::toNativeSeparators(m_previewPath), error),
                          QString(), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
    }
    return ok;
}

bool Preview::writePreviewFile(QString *errorOut)
{
    m_previewPath = previewFilePath();
    QString error;
    bool ok = ensurePrivateFolder(QFileInfo(m_previewPath).absolutePath(), &error);
    if (ok) {
        // A link at the name is removed, never followed; the file is then written beside
        // and renamed into place.
        const QByteArray native = QFile::encodeName(m_previewPath);
        struct stat st;
        if (::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode))
            ::unlink(native.constData());
        const Encoding e = m_encoding ? m_encoding() : encoding::defaultEncoding();
        qsizetype bad = -1;
        const QByteArray utf8 = m_field->TextUtf8();
        const QByteArray bytes = e.encodeFileFromUtf8(utf8 + "\r\n", &bad);
        if (bad >= 0) {
            // Nothing is written rather than a page with a character lost.
            const QString ch = QString::fromUtf8(utf8.mid(bad, 4)).left(1);
            ok = false;
            error = tr("the character \"%1\" (U+%2) cannot be written in %3")
                        .arg(ch)
                        .arg(ch.isEmpty() ? 0u : uint(ch.at(0).unicode()), 4, 16, QLatin1Char('0'))
                        .arg(e.displayName());
        } else {
            const textfile::WriteResult w = textfile::writeBytes(m_previewPath, bytes);
            ok = w.ok;
            error = w.error;
        }
    }
    *errorOut = error;
    return ok;
}

void Preview::PreviewInBrowser(const QString &which)
{
    if (!WritePreviewFile())
        return;
    const Preferences *prefs = &m_preferences;
    QString browser;
    if (which == QLatin1String("ie"))
        browser = prefs->IEPath();
    else if (which == QLatin1String("opera"))
        browser = prefs->OperaPath();
    else if (which == QLatin1String("murzilla"))
        browser = prefs->MurzillaPath();
    else
        return;
    // The preview file is the one argument; no shell sees the path. A browser that cannot
    // start is ignored.
    Launcher::startDetached(browser, {m_previewPath}, {}, nullptr);
}

Preview::~Preview()
{
    // The helper ends on the end of its input; a stuck one is killed.
    if (m_helper && m_helper->state() != QProcess::NotRunning) {
        m_helper->disconnect(this);
        m_helper->closeWriteChannel();
        if (!m_helper->waitForFinished(3000)) {
            m_helper->kill();
            m_helper->waitForFinished(1000);
        }
    }
}

QString Preview::quickPreviewProgram(const QString &appDir)
{
    // Beside the editor (the build tree), else where an install keeps its helpers:
    // <prefix>/bin/tagloom and <prefix>/libexec/tagloom/tagloom-quickpreview.
    const QString beside = appDir + QStringLiteral("/tagloom-quickpreview");
    const QString libexec = QDir::cleanPath(
        appDir + QStringLiteral("/../libexec/tagloom/tagloom-quickpreview"));
    return !QFileInfo::exists(beside) && QFileInfo::exists(libexec) ? libexec : beside;
}

void Preview::startQuickPreview()
{
    auto *helper = new QProcess(this);
    m_helper = helper;
    // The browser engine's own messages go where the editor's go.
    helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(helper, &QProcess::readyReadStandardOutput, this, &Preview::readQuickPreview);
    connect(helper, &QProcess::finished, this, [this, helper] {
        if (m_helper == helper)
            m_helper = nullptr;
        helper->deleteLater();
    });
    connect(helper, &QProcess::errorOccurred, this, [this, helper](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        if (m_helper == helper)
            m_helper = nullptr;
        helper->deleteLater();
        m_dialogs.message(m_window,
                          tr("The quick preview cannot be shown: %1 cannot be started (%2).")
                              .arg(QDir::toNativeSeparators(helper->program()),
                                   helper->errorString()),
                          QString(), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
    });
    helper->start(quickPreviewProgram(m_appDir), {QStringLiteral("--caption"), LoadResString(141)});
}

void Preview::readQuickPreview()
{
    if (!m_helper)
        return;
    while (m_helper && m_helper->canReadLine()) {
        const QByteArray line = m_helper->readLine(previewchannel::LineBuffer::maxLineBytes);
        QByteArray bare = line;
        if (bare.endsWith('\n'))
            bare.chop(1);
        // F12 inside the preview window: rewrite the file and show it again.
        if (previewchannel::parse(bare).kind == previewchannel::Message::Kind::Refresh)
            showQuickPreviewWindow();
    }
}

void Preview::showQuickPreviewWindow()
{
    if (!m_helper)
        startQuickPreview();
    ShowQuickPreview();
}

void Preview::ShowQuickPreview()
{
    if (!WritePreviewFile() || !m_helper)
        return;
    // Written before the helper runs, the command waits in the pipe; the helper shows the
    // window, brings it forward and gives it the focus.
    // The page's relative files come from the document's folder; an unnamed one has none.
    const QString document = m_documentPath ? m_documentPath() : QString();
    m_helper->write(previewchannel::showCommand(
        m_previewPath, document.isEmpty() ? QString() : QFileInfo(document).absolutePath()));
}

bool Preview::quickPreviewOpen() const
{
    return m_helper && m_helper->state() == QProcess::Running;
}

void Preview::UpdateQuickPreview()
{
    QString error;
    if (!quickPreviewOpen() || !writePreviewFile(&error))
        return;
    const QString document = m_documentPath ? m_documentPath() : QString();
    m_helper->write(previewchannel::updateCommand(
        m_previewPath, document.isEmpty() ? QString() : QFileInfo(document).absolutePath()));
}
