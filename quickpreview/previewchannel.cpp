#include "previewchannel.h"

namespace previewchannel {

QByteArray showCommand(const QString &localPath)
{
    return QByteArrayLiteral("show ") + QUrl::fromLocalFile(localPath).toEncoded() + '\n';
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
    } else if (line.startsWith("show ")) {
        const QUrl url = QUrl::fromEncoded(line.mid(5), QUrl::StrictMode);
        // Only a local file by its absolute path is ever shown: the helper is a preview of
        // the editor's page, and a relative name would depend on the helper's folder. No
        // host and no "//" start either, which would name a share on another machine.
        const QString local = url.isValid() && url.isLocalFile() ? url.toLocalFile() : QString();
        if (url.host().isEmpty() && local.startsWith(QLatin1Char('/'))
            && !local.startsWith(QLatin1String("//"))) {
            m.kind = Message::Kind::Show;
            m.url = url;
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
