/*
 * Finds the user guide on disk and hands it to the desktop's browser. ShowGuide searches on each
 * call, so a guide put in place while the editor runs is found. Both failures, no file and a
 * refused opener, end in a warning over the window and a false result.
 */
#include "guide.h"

#include "common/dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

Guide::Guide(Dialogs &dialogs, QWidget *window, const QString &appDir, QObject *parent)
    : QObject(parent), m_dialogs(dialogs), m_window(window), m_appDir(appDir),
      m_opener([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{}

QStringList Guide::candidates(const QString &appDir)
{
    const QDir dir(appDir);
    const QString name = QStringLiteral("guide.html");
    // <prefix>/bin/tagloom and <prefix>/lib/tagloom/tagloom both reach <prefix>/share.
    return {QDir::cleanPath(dir.filePath(QStringLiteral("doc/") + name)),
            QDir::cleanPath(dir.filePath(QStringLiteral("../share/doc/tagloom/") + name)),
            QDir::cleanPath(dir.filePath(QStringLiteral("../../share/doc/tagloom/") + name))};
}

QString Guide::find(const QString &appDir)
{
    for (const QString &p : candidates(appDir)) {
        // A folder of that name does not count, and the search goes on.
        if (QFileInfo(p).isFile())
            return p;
    }
    return QString();
}

QString Guide::missingText(const QString &firstPlace)
{
    return tr("The guide was not found (looked for %1 and in share/doc/tagloom).")
        .arg(QDir::toNativeSeparators(firstPlace));
}

QString Guide::notOpenedText(const QString &path)
{
    return tr("The guide %1 could not be opened in a browser.").arg(QDir::toNativeSeparators(path));
}

bool Guide::ShowGuide()
{
    const QString path = find(m_appDir);
    if (path.isEmpty()) {
        // constFirst needs a non-empty list, which candidates gives for any appDir.
        m_dialogs.message(m_window, missingText(candidates(m_appDir).constFirst()), QString(),
                          Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        return false;
    }
    // The path is made absolute first because a relative appDir gives relative candidates.
    if (!m_opener(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()))) {
        m_dialogs.message(m_window, notOpenedText(path), QString(), Dialogs::Buttons::Ok,
                          Dialogs::Icon::Warning);
        return false;
    }
    return true;
}
