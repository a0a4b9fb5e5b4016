#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

/**
 * Bytes made a stretch at a time: kept as one buffer, or, with a receiver, handed on in
 * pieces of about kPieceBytes as they fill, so that a large result (a Replace All or a
 * conversion of a whole page) never has to exist whole beside its source. A long stretch
 * appended at once goes to the receiver as it is, without a copy. The receiver hears of
 * nothing until something is appended.
 */
class PieceSink
{
public:
    using Receiver = std::function<void(QByteArrayView)>;
    static constexpr qsizetype kPieceBytes = qsizetype(1) << 20;

    /** Without a receiver: one buffer, made room for wholeSize bytes at once. */
    explicit PieceSink(qsizetype wholeSize = 0);
    explicit PieceSink(Receiver receiver);

    void append(const char *data, qsizetype n);
    void append(QByteArrayView bytes) { append(bytes.data(), bytes.size()); }
    /** Room to write up to n bytes straight; commit() then tells how many were written. */
    char *room(qsizetype n);
    void commit(qsizetype n) { m_used += n; }

    /** Bytes appended so far. */
    qint64 size() const { return m_total + m_used; }
    /** Hands on what is still held (with a receiver). */
    void finish();
    /** The whole result (without a receiver). */
    QByteArray takeWhole();

private:
    void flush();

    Receiver m_receiver;
    QByteArray m_buf;
    qsizetype m_used = 0;
    qint64 m_total = 0; // handed on already
};
