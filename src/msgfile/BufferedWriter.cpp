/*
 * Collects writes in a buffer of one block and hands them to the device a buffer at a time.
 * writeBeyond flushes what is buffered, then sends data larger than the whole buffer straight to
 * the device, or else copies it to the buffer's start.
 */
#include "msgfile/BufferedWriter.h"

#include "base/Exception.h"

#include <QtEndian>
#include <cstring>

BufferedWriter::BufferedWriter(QIODevice &device, qint64 blockSize)
    : m_device(device), m_buffer(blockSize, Qt::Uninitialized), m_room(m_buffer.data())
{
}

BufferedWriter::~BufferedWriter() = default;

void BufferedWriter::writeBeyond(const char *data, qint64 count)
{
    flush();
    if (count > m_buffer.size()) {
        if (m_device.write(data, count) != count)
            RaiseWriteError();
        return;
    }
    std::memcpy(m_room, data, size_t(count));
    m_used = count;
}

void BufferedWriter::writeUInt32(quint32 value)
{
    char bytes[4];
    // The bytes are little-endian whatever the host's order.
    qToLittleEndian(value, bytes);
    write(bytes, 4);
}

void BufferedWriter::flush()
{
    if (m_used == 0)
        return;
    const qint64 used = m_used;
    // Cleared before the write, so bytes whose write failed are not sent again by a later flush.
    m_used = 0;
    if (m_device.write(m_buffer.constData(), used) != used)
        RaiseWriteError();
}

void RaiseWriteError()
{
    throw EWriteError(QStringLiteral("Stream write error"));
}
