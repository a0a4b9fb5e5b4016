/*
 * Starts other programs as detached processes and turns a failure into text for the user.
 * StartCompanionOrReport calls StartCompanion, which builds the path and calls startDetached; the
 * reason for a failure comes back through the error pointer and ends in a message box.
 */
#include "launcher.h"

#include "common/dialogs.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <cerrno>
#include <cstring>
#include <unistd.h>

Launcher::Launcher(Dialogs &dialogs, QWidget *window, const QString &appDir, QObject *parent)
    : QObject(parent), m_dialogs(dialogs), m_window(window), m_appDir(appDir)
{}

// The program has to be a path: a bare name is looked up in the current directory, not on PATH.
// error may be null and is left untouched on success.
bool Launcher::startDetached(const QString &program, const QStringList &arguments,
                             const QStringList &extraEnvironment, QString *error)
{
    // Say why before trying: QProcess's own words for a failed start are vague.
    const QByteArray native = QFile::encodeName(program);
    const QFileInfo info(program);
    if (!info.exists()) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(ENOENT));
        return false;
    }
    // Directories usually carry the execute bit too, so access alone would let them through.
    if (info.isDir() || ::access(native.constData(), X_OK) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(info.isDir() ? EISDIR : EACCES));
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!extraEnvironment.isEmpty()) {
        // The environment set below replaces the inherited one, so it starts as a full copy.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &entry : extraEnvironment) {
            const qsizetype eq = entry.indexOf(QLatin1Char('='));
            // Entries without a name or without "=" are skipped. The first "=" splits, so "A=b=c"
            // sets A to "b=c".
            if (eq > 0)
                env.insert(entry.left(eq), entry.mid(eq + 1));
        }
        process.setProcessEnvironment(env);
    }
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        if (error) {
            *error = process.errorString();
            if (error->isEmpty())
                *error = QStringLiteral("The program could not be started");
        }
        return false;
    }
    return true;
}

bool Launcher::StartCompanion(const QString &name, QString *error)
{
    const QString program = m_appDir + QLatin1Char('/') + name;
    return startDetached(program, {}, {QStringLiteral("TAGLOOM_WINDOW_STATE=minimized")}, error);
}

// For a missing file the first line reads "Error: " plus the system's text for ENOENT.
QString Launcher::failureMessage(const QString &description)
{
    return tr("Error: %1").arg(description) + QStringLiteral("\r\n")
         + tr("The required program must be in the same directory as Tagloom");
}

bool Launcher::StartCompanionOrReport(const QString &name)
{
    QString error;
    if (StartCompanion(name, &error))
        return true;
    m_dialogs.message(m_window, failureMessage(error), QString(), Dialogs::Buttons::Ok,
                      Dialogs::Icon::Critical);
    return false;
}
