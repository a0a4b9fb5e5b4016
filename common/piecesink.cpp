/*
 * Bytes collect in m_buf up to m_used; room() makes space behind them, and append() or commit()
 * advances the count. With a receiver, flush() hands the buffer on and reuses it while m_total
 * keeps the sum; without one, takeWhole() trims the buffer and gives it away.
 */
#include "piecesink.h"

#include <cstring>
#include <utility>

PieceSink::PieceSink(qsizetype wholeSize)
{
    if (wholeSize > 0)
        m_buf.resize(wholeSize);
}

PieceSink::PieceSink(Receiver receiver) : m_receiver(std::move(receiver)) {}

char *PieceSink::room(qsizetype n)
{
    if (m_receiver && m_used > 0 && m_used + n > qMax(m_buf.size(), kPieceBytes))
        flush();
    if (m_used + n > m_buf.size()) {
        // A whole result grows by half again, so that a long run of growth copies little.
        const qsizetype want = m_receiver ? qMax(n, kPieceBytes)
                                          : qMax(m_used + n, m_buf.size() + m_buf.size() / 2);
        m_buf.resize(want);
    }
    return m_buf.data() + m_used;
}

void PieceSink::append(const char *data, qsizetype n)
{
    if (n <= 0)
        return;
    if (m_receiver && n >= kPieceBytes / 2) {
        // What is held goes out first, or the receiver would get the stretches out of order.
        flush();
        m_receiver(QByteArrayView(data, n));
        m_total += n;
        return;
    }
    std::memcpy(room(n), data, size_t(n));
    m_used += n;
}

void PieceSink::flush()
{
    if (m_used <= 0)
        return;
    m_receiver(QByteArrayView(m_buf.constData(), m_used));
    m_total += m_used;
    m_used = 0;
}

void PieceSink::finish()
{
    if (m_receiver)
        flush();
}

QByteArray PieceSink::takeWhole()
{
    m_buf.truncate(m_used);
    m_used = 0;
    return std::exchange(m_buf, QByteArray());
}
