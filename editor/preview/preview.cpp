#include "preview.h"

#include "frmquickpreview.h"
#include "launcher.h"
#include "preferences.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/dialogs.h"
#include "common/textfield.h"
#include "common/textfile.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

Preview::Preview(Editor &editor)
    : QObject(&editor), m_editor(editor)
{
    frmMain *main = m_editor.main();
    const struct {
        const char *item;
        const char *which;
    } browsers[] = {{"mnuPreviewIE", "ie"}, {"mnuPreviewOpera", "opera"},
                    {"mnuPreviewMozilla", "murzilla"}};
    for (const auto &b : browsers) {
        if (QAction *a = main->menuItem(QString::fromLatin1(b.item))) {
            const QString which = QString::fromLatin1(b.which);
            connect(a, &QAction::triggered, this, [this, which] { PreviewInBrowser(which); });
        }
    }
    for (const char *item : {"mnuPreviewQuick", "mnuPopUpTXTMAINQuickPreview"}) {
        if (QAction *a = main->menuItem(QString::fromLatin1(item)))
            connect(a, &QAction::triggered, this, &Preview::showQuickPreviewWindow);
    }
}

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
        const textfile::WriteResult w =
            textfile::writeText(m_previewPath, m_editor.main()->txtMain->Text(), true);
        ok = w.ok;
        error = w.error;
    }
    if (!ok) {
        m_editor.dialogs().message(m_editor.main(),
                                   QStringLiteral("The preview file %1 cannot be written: %2")
                                       .arg(QDir::toNativeSeparators(m_previewPath), error),
                                   QString(), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
    }
    return ok;
}

void Preview::PreviewInBrowser(const QString &which)
{
    if (!WritePreviewFile())
        return;
    const Preferences *prefs = m_editor.preferences();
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

void Preview::showQuickPreviewWindow()
{
    if (!m_window) {
        m_window = new frmQuickPreviewWithFuckinIE();
        connect(m_window, &frmQuickPreviewWithFuckinIE::refreshRequested, this,
                &Preview::showQuickPreviewWindow);
    }
    m_window->show();
    m_window->raise();
    ShowQuickPreview();
}

void Preview::ShowQuickPreview()
{
    if (!WritePreviewFile() || !m_window)
        return;
    m_window->navigate(m_previewPath);
    m_window->activateWindow();
    m_window->setFocus(Qt::OtherFocusReason);
}

void Preview::prepareProcess()
{
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
