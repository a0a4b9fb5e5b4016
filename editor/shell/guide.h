#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class Dialogs;
class QUrl;
class QWidget;

/**
 * Help > Guide: the user guide, made as HTML when the suite is built, opened in the
 * user's browser. It lies in doc/ beside the executable in the build tree and in
 * <prefix>/share/doc/tagloom when installed.
 */
class Guide : public QObject
{
    Q_OBJECT

public:
    /** Hands a file's address to the desktop; false when it could not. */
    using Opener = std::function<bool(const QUrl &)>;

    /** appDir: the executable's folder; failures are reported through dialogs over window. */
    Guide(Dialogs &dialogs, QWidget *window, const QString &appDir, QObject *parent = nullptr);

    /** The places the guide is looked for, in order. */
    static QStringList candidates(const QString &appDir);
    /** The first of them that is a file, or an empty string. */
    static QString find(const QString &appDir);

    /** Opens the guide through the desktop (QDesktopServices unless a test set another
     *  opener); a missing guide or a failed start is said in a message. */
    bool ShowGuide();
    void setOpener(Opener opener) { m_opener = std::move(opener); }

    static QString missingText(const QString &firstPlace);
    static QString notOpenedText(const QString &path);

private:
    Dialogs &m_dialogs;
    QWidget *m_window;
    QString m_appDir;
    Opener m_opener;
};
