#include "onewindow.h"

#include "common/nativepath.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace onewindow {

namespace {

const QByteArray kMagic = QByteArrayLiteral("TAGLOOM-OPEN 1\n");
const QByteArray kEnd = QByteArrayLiteral("END\n");
const QByteArray kAnswer = QByteArrayLiteral("OK\n");
constexpr qsizetype kMaxMessage = qsizetype(1) << 20;
constexpr int kMaxPaths = 10000;

/** The uid of the process at the other end of a connected local socket, or -1. */
qint64 peerUid(qintptr descriptor)
{
    struct ucred cred = {};
    socklen_t length = sizeof(cred);
    if (descriptor < 0 || getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return -1;
    return qint64(cred.uid);
}

/** A socket file of this user's, not a link or anything else planted there. */
bool isOwnSocket(const QString &path)
{
    struct stat st = {};
    const QByteArray native = nativepath::toNative(path);
    return lstat(native.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid();
}

} // namespace

QString socketPath()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || runtime.at(0) != '/')
        return QString();
    struct stat st = {};
    if (lstat(runtime.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()
        || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QString();
    return nativepath::fromNative(runtime) + QStringLiteral("/tagloom-one-window.socket");
}

QByteArray encodeMessage(const QList<QByteArray> &paths)
{
    QByteArray out = kMagic;
    out += QByteArray::number(paths.size()) + '\n';
    for (const QByteArray &p : paths)
        out += p.toBase64() + '\n';
    out += kEnd;
    return out;
}

bool decodeMessage(const QByteArray &message, QList<QByteArray> *paths)
{
    if (message.size() > kMaxMessage || !message.startsWith(kMagic) || !message.endsWith(kEnd))
        return false;
    const QList<QByteArray> lines =
        message.mid(kMagic.size(), message.size() - kMagic.size() - kEnd.size()).split('\n');
    // The count, each path, and the empty piece after the last line break.
    if (lines.size() < 2 || !lines.constLast().isEmpty())
        return false;
    bool ok = false;
    const int count = lines.constFirst().toInt(&ok);
    if (!ok || count < 0 || count > kMaxPaths || lines.size() != count + 2)
        return false;
    QList<QByteArray> out;
    for (int i = 1; i <= count; ++i) {
        const auto decoded =
            QByteArray::fromBase64Encoding(lines.at(i), QByteArray::AbortOnBase64DecodingErrors);
        // Only full paths without NUL: nothing that a folder of the sender's would resolve.
        if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.at(0) != '/'
            || decoded.decoded.contains('\0'))
            return false;
        out << decoded.decoded;
    }
    if (paths)
        *paths = out;
    return true;
}

bool handOver(const QList<QByteArray> &paths, const QString &socket, int timeoutMs)
{
    if (socket.isEmpty() || !isOwnSocket(socket))
        return false;
    QLocalSocket client;
    client.connectToServer(socket);
    if (!client.waitForConnected(timeoutMs))
        return false;
    // The editor at the other end must be this user's own.
    if (peerUid(client.socketDescriptor()) != qint64(getuid()))
        return false;
    client.write(encodeMessage(paths));
    if (!client.waitForBytesWritten(timeoutMs))
        return false;
    QElapsedTimer clock;
    clock.start();
    QByteArray answer;
    while (answer.size() < kAnswer.size() && clock.elapsed() < timeoutMs) {
        if (!client.waitForReadyRead(int(qMax<qint64>(1, timeoutMs - clock.elapsed()))))
            break;
        answer += client.readAll();
    }
    return answer.startsWith(kAnswer);
}

Server::Server(QObject *parent) : QObject(parent) {}

Server::~Server()
{
    close();
}

bool Server::listen(const QString &socket)
{
    if (m_server && m_server->isListening())
        return true;
    if (socket.isEmpty())
        return false;
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &Server::onConnection);
    }
    // Qt puts a socket with access options in place by a rename, over whatever is there:
    // what stands at the path is looked at first. A socket that answers belongs to a
    // running editor, and anything that is not our own socket stays; our own socket that
    // answers nobody was left by an editor that ended and is replaced.
    struct stat st = {};
    if (lstat(nativepath::toNative(socket).constData(), &st) == 0) {
        if (!isOwnSocket(socket))
            return false;
        QLocalSocket probe;
        probe.connectToServer(socket);
        if (probe.waitForConnected(500))
            return false;
        QLocalServer::removeServer(socket);
    }
    return m_server->listen(socket);
}

void Server::close()
{
    if (m_server)
        m_server->close();
}

bool Server::isListening() const
{
    return m_server && m_server->isListening();
}

void Server::onConnection()
{
    while (QLocalSocket *peer = m_server->nextPendingConnection()) {
        if (peerUid(peer->socketDescriptor()) != qint64(getuid())) {
            peer->abort();
            peer->deleteLater();
            continue;
        }
        auto *buffer = new QByteArray;
        QPointer<QLocalSocket> guard(peer);
        // A sender that says nothing useful in time is dropped.
        QTimer::singleShot(3000, peer, [guard] {
            if (guard)
                guard->abort();
        });
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        connect(peer, &QObject::destroyed, peer, [buffer] { delete buffer; });
        connect(peer, &QLocalSocket::readyRead, this, [this, peer, buffer] {
            *buffer += peer->readAll();
            if (buffer->size() > kMaxMessage) {
                peer->abort();
                return;
            }
            if (!buffer->endsWith('\n' + kEnd))
                return;
            QList<QByteArray> paths;
            if (!decodeMessage(*buffer, &paths)) {
                peer->abort();
                return;
            }
            peer->write(kAnswer);
            peer->flush();
            QStringList names;
            for (const QByteArray &p : paths)
                names << nativepath::fromNative(p);
            emit filesReceived(names);
        });
    }
}

} // namespace onewindow
