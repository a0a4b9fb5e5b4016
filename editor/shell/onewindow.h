#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

/**
 * One running editor: a second start hands its files to the editor already running, over
 * a local socket in the user's runtime folder ($XDG_RUNTIME_DIR, which must be the user's
 * own and closed to others). Both ends check that the other is the same user; the message
 * is a short, strictly read list of paths. Without a usable runtime folder nothing is
 * handed over and every start is its own editor.
 */
namespace onewindow {

/** The socket's path, or empty when the runtime folder is missing or not the user's own
 *  (owned by another user, open to others, not a folder). */
QString socketPath();
/** The message for those paths (their own bytes), and back; decode is false for anything
 *  that is not exactly such a message. */
QByteArray encodeMessage(const QList<QByteArray> &paths);
bool decodeMessage(const QByteArray &message, QList<QByteArray> *paths);
/** Hands the paths to a running editor; true when it took them (the caller then ends). */
bool handOver(const QList<QByteArray> &paths, const QString &socket = socketPath(),
              int timeoutMs = 2000);

/** The running editor's end. */
class Server : public QObject
{
    Q_OBJECT

public:
    explicit Server(QObject *parent = nullptr);
    ~Server() override;
    /** Starts listening; a socket file that no editor answers on any more is replaced.
     *  False when it cannot listen (another editor does, or there is no safe folder). */
    bool listen(const QString &socket = socketPath());
    void close();
    bool isListening() const;

signals:
    /** A second start handed these files over (full paths). */
    void filesReceived(const QStringList &paths);

private:
    void onConnection();
    QLocalServer *m_server = nullptr;
};

} // namespace onewindow
