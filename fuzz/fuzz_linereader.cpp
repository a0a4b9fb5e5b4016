// The line reader over arbitrary bytes arriving in arbitrary chunks gives exactly the lines
// splitLines finds in the decoded text, and counts every byte it consumed.
#include "common/codepage.h"
#include "common/textfile.h"
#include "fuzzcheck.h"

#include <QIODevice>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

/** A sequential device that hands out its bytes in the chunk sizes given, cycling. */
class ChunkedDevice : public QIODevice
{
public:
    ChunkedDevice(QByteArray bytes, std::vector<qint64> chunks)
        : m_bytes(std::move(bytes)), m_chunks(std::move(chunks))
    {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 left = m_bytes.size() - m_pos;
        if (left <= 0 || maxSize <= 0)
            return 0;
        qint64 n = m_chunks.empty() ? left : m_chunks[m_next++ % m_chunks.size()];
        n = std::min({n, left, maxSize});
        std::memcpy(data, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    std::vector<qint64> m_chunks;
    qint64 m_pos = 0;
    size_t m_next = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte says how many chunk sizes follow (0..7), each one byte (1..256).
    if (size == 0)
        return 0;
    size_t count = data[0] & 7;
    size_t at = 1;
    std::vector<qint64> chunks;
    for (; count > 0 && at < size; --count, ++at)
        chunks.push_back(qint64(data[at]) + 1);
    const QByteArray bytes(reinterpret_cast<const char *>(data + at), qsizetype(size - at));

    const CodePage &page = *CodePage::byName(QStringLiteral("koi8-r"));
    const QStringList expected = textfile::splitLines(page.decode(bytes));

    for (int pass = 0; pass < 2; ++pass) {
        ChunkedDevice device(bytes, chunks);
        FUZZ_CHECK(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        textfile::LineReader reader(&device, page);
        QStringList lines;
        if (pass == 0) {
            QString line;
            while (reader.readLine(line))
                lines << line;
        } else {
            // atEnd() between reads, as the optimizer's loop calls it, changes nothing.
            QByteArray line;
            while (!reader.atEnd()) {
                FUZZ_CHECK(reader.readLineBytes(line));
                lines << page.decode(line);
            }
            FUZZ_CHECK(!reader.readLineBytes(line));
        }
        FUZZ_CHECK(lines == expected);
        FUZZ_CHECK(reader.bytesRead() == bytes.size());
        FUZZ_CHECK(reader.atEnd());
    }
    return 0;
}
