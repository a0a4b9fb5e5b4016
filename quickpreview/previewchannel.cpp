#include "previewchannel.h"

namespace previewchannel {

namespace {
/** A local file by its absolute path, or an empty URL. A relative name would depend on
 *  the helper's folder; a host or a "//" start would name a share on another machine. */
QUrl localFileUrl(const QByteArray &encoded)
{
    QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    const QString local = url.isValid() && url.isLocalFile() ? url.toLocalFile() : QString();
    if (url.host().isEmpty() && local.startsWith(QLatin1Char('/'))
        && !local.startsWith(QLatin1String("//")))
        return url;
    return QUrl();
}
} // namespace

QByteArray showCommand(const QString &localPath, const QString &baseFolder)
{
    QByteArray line = QByteArrayLiteral("show ") + QUrl::fromLocalFile(localPath).toEncoded();
    if (!baseFolder.isEmpty())
        line += ' ' + QUrl::fromLocalFile(baseFolder).toEncoded();
    return line + '\n';
}

QByteArray updateCommand(const QString &localPath, const QString &baseFolder)
{
    return QByteArrayLiteral("update") + showCommand(localPath, baseFolder).mid(4);
}

QByteArray refreshEvent()
{
    return QByteArrayLiteral("refresh\n");
}

Message parse(const QByteArray &raw)
{
    QByteArray line = raw;
    if (line.endsWith('\r'))
        line.chop(1);
    Message m;
    if (line == "refresh") {
        m.kind = Message::Kind::Refresh;
    } else if (line.startsWith("show ") || line.startsWith("update ")) {
        // Only local files by their absolute paths: the helper is a preview of the
        // editor's page. A folder that is given must be one too, else nothing is shown.
        const bool update = line.startsWith("update ");
        const QList<QByteArray> fields = line.mid(update ? 7 : 5).split(' ');
        const QUrl url = localFileUrl(fields.constFirst());
        const QUrl base = fields.size() == 2 ? localFileUrl(fields.at(1)) : QUrl();
        if (!url.isEmpty() && fields.size() <= 2 && (fields.size() == 1 || !base.isEmpty())) {
            m.kind = update ? Message::Kind::Update : Message::Kind::Show;
            m.url = url;
            m.base = base;
        }
    }
    return m;
}

void LineBuffer::append(const QByteArray &bytes)
{
    qsizetype from = 0;
    if (m_discarding) {
        const qsizetype nl = bytes.indexOf('\n');
        if (nl < 0)
            return;
        m_discarding = false;
        from = nl + 1;
    }
    m_pending.append(bytes.constData() + from, bytes.size() - from);
    // A line that has grown past the limit without its end is dropped, and so is the rest
    // of it when it comes.
    const qsizetype lastNl = m_pending.lastIndexOf('\n');
    if (m_pending.size() - (lastNl + 1) > maxLineBytes) {
        m_pending.truncate(lastNl + 1);
        m_discarding = true;
    }
}

bool LineBuffer::takeLine(QByteArray *line)
{
    const qsizetype nl = m_pending.indexOf('\n');
    if (nl < 0)
        return false;
    *line = m_pending.left(nl);
    m_pending.remove(0, nl + 1);
    return true;
}

} // namespace previewchannel
