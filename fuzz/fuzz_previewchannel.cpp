// The quick preview's pipe: any bytes, in any pieces, give the same lines as splitting the
// whole stream at "\n"; every line parses without failing, and a "show" is always a local
// file (with, when given, a local folder) whose command carries both back unchanged.
#include "previewchannel.h"
#include "fuzzcheck.h"

#include <QList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses where the stream is cut into two pieces.
    const QByteArray stream(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const qsizetype cut = stream.isEmpty() ? 0 : data[0] % (stream.size() + 1);

    previewchannel::LineBuffer buffer;
    QList<QByteArray> lines;
    QByteArray line;
    for (const QByteArray &piece : {stream.left(cut), stream.mid(cut)}) {
        buffer.append(piece);
        while (buffer.takeLine(&line))
            lines << line;
    }
    QList<QByteArray> expected = stream.split('\n');
    expected.removeLast(); // what follows the last "\n" is not a line yet
    FUZZ_CHECK(lines == expected);

    for (const QByteArray &l : lines) {
        const previewchannel::Message m = previewchannel::parse(l);
        if (m.kind == previewchannel::Message::Kind::Show) {
            FUZZ_CHECK(m.url.isLocalFile());
            FUZZ_CHECK(m.base.isEmpty() || m.base.isLocalFile());
            const QString folder = m.base.isEmpty() ? QString() : m.base.toLocalFile();
            FUZZ_CHECK(m.base.isEmpty() || folder.startsWith(QLatin1Char('/')));
            const QByteArray again = previewchannel::showCommand(m.url.toLocalFile(), folder);
            FUZZ_CHECK(again.count('\n') == 1 && again.endsWith('\n'));
            const previewchannel::Message back = previewchannel::parse(again.chopped(1));
            FUZZ_CHECK(back.kind == previewchannel::Message::Kind::Show);
            FUZZ_CHECK(back.url.toLocalFile() == m.url.toLocalFile());
            FUZZ_CHECK(back.base.isEmpty() == m.base.isEmpty());
            FUZZ_CHECK(m.base.isEmpty() || back.base.toLocalFile() == folder);
        }
    }
    return 0;
}
