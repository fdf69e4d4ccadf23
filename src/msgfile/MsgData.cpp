/*
 * Holds one file's messages as records that point either into the shared bytes read from the file
 * or into a list of texts set since then, with OEM flags kept in a parallel list. Each indexed
 * accessor calls CheckIndex first, so a bad index raises before any container is touched.
 * DumpToFile walks the records in order and writes them through a local buffered file that raises
 * on every system error.
 */
#include "msgfile/MsgData.h"

#include "base/Exception.h"
#include "base/Format.h"
#include "base/ListUtils.h"
#include "platform/CodePages.h"
#include "platform/OsError.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

TMsgData::TMsgData()
    : m_header(HeaderSize, '\0')
{
}

void TMsgData::CheckIndex(int index) const
{
    // Index 3 on a store of 3 messages raises, as does any negative index.
    if (index < 0 || index >= Count())
        throw EListError(Format(QStringLiteral("List index out of bounds (%d)"), {index}));
}

QByteArrayView TMsgData::TextView(int index) const
{
    CheckIndex(index);
    const Message &message = m_messages[size_t(index)];
    if (message.OwnText >= 0)
        return m_ownTexts[size_t(message.OwnText)];
    return QByteArrayView(m_fileBytes.constData() + message.Offset, message.Length);
}

QByteArray TMsgData::Texts(int index) const
{
    CheckIndex(index);
    const Message &message = m_messages[size_t(index)];
    if (message.OwnText >= 0)
        return m_ownTexts[size_t(message.OwnText)]; // shared, not copied
    return QByteArray(m_fileBytes.constData() + message.Offset, message.Length);
}

void TMsgData::SetTexts(int index, const QByteArray &text)
{
    CheckIndex(index);
    Message &message = m_messages[size_t(index)];
    // A message that already has its own slot reuses it, so repeated edits do not grow m_ownTexts;
    // the first edit of a loaded message appends a slot and points OwnText at it.
    if (message.OwnText >= 0) {
        m_ownTexts[size_t(message.OwnText)] = text;
        return;
    }
    message.OwnText = qint32(m_ownTexts.size());
    m_ownTexts.push_back(text);
}

quint32 TMsgData::Codes(int index) const
{
    CheckIndex(index);
    return m_messages[size_t(index)].Code;
}

quint16 TMsgData::RecordFlags(int index) const
{
    CheckIndex(index);
    return m_messages[size_t(index)].RecordFlags;
}

bool TMsgData::Oem(int index) const
{
    CheckIndex(index);
    return m_oem.at(index);
}

void TMsgData::SetOem(int index, bool value)
{
    CheckIndex(index);
    m_oem[index] = value;
}

// A linear scan in file order; codes may repeat, so later duplicates are never found.
int TMsgData::IndexOfCode(quint32 code) const
{
    for (size_t i = 0; i < m_messages.size(); ++i) {
        if (m_messages[i].Code == code)
            return int(i);
    }
    return -1;
}

void TMsgData::Assign(const TMsgData &source)
{
    if (&source == this)
        return;
    m_header = source.m_header;
    m_fileBytes = source.m_fileBytes; // shared, never changed
    m_messages = source.m_messages;
    m_ownTexts = source.m_ownTexts;
    CopyList(source.m_oem, m_oem);
}

std::unique_ptr<TMsgData> TMsgData::Clone() const
{
    auto copy = std::make_unique<TMsgData>();
    copy->Assign(*this);
    return copy;
}

void TMsgData::SetHeader(const QByteArray &header)
{
    // Only debug builds check the size; otherwise a longer header is cut and a shorter one is
    // zero-padded to 16 bytes.
    Q_ASSERT(header.size() == HeaderSize);
    m_header = header.left(HeaderSize);
    m_header.resize(HeaderSize, '\0');
}

void TMsgData::AddMessage(quint32 code, const QByteArray &text, quint16 recordFlags)
{
    // Offset and Length stay 0 because the text lives in m_ownTexts; m_oem grows with it to stay
    // parallel.
    m_messages.push_back({code, qint32(m_ownTexts.size()), 0, 0, recordFlags});
    m_ownTexts.push_back(text);
    m_oem.append(false);
}

namespace {

// A text file written through a buffer, with the system's error number for
// every failure, so that the dump can report "Disk full" and its kin.
class DumpFile
{
public:
    explicit DumpFile(const QString &fileName)
        : m_buffer(BufferSize, Qt::Uninitialized)
    {
        m_fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (m_fd < 0)
            RaiseInOutError(errno);
    }
    ~DumpFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DumpFile(const DumpFile &) = delete;
    DumpFile &operator=(const DumpFile &) = delete;

    void append(const char *data, qsizetype size)
    {
        // An empty text's view may have no data pointer, which memcpy must
        // not be given even for no bytes.
        if (size == 0)
            return;
        // Data that does not fit the room left flushes the buffer first, and data larger than the
        // whole 1 MB buffer then bypasses it; with 1,048,000 bytes used, 1,000 more bytes flush
        // the buffer and land at its start.
        if (size > BufferSize - m_used) {
            flush();
            if (size > BufferSize) {
                WriteAll(data, size);
                return;
            }
        }
        std::memcpy(m_buffer.data() + m_used, data, size_t(size));
        m_used += size;
    }

    void close()
    {
        flush();
        // m_fd is cleared before ::close so the destructor never closes the descriptor a second
        // time, even when close raises.
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            RaiseInOutError(errno);
    }

private:
    static constexpr qsizetype BufferSize = 1 << 20;

    void flush()
    {
        WriteAll(m_buffer.constData(), m_used);
        m_used = 0;
    }

    void WriteAll(const char *data, qsizetype size)
    {
        while (size > 0) {
            const ssize_t written = ::write(m_fd, data, size_t(size));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                RaiseInOutError(errno);
            }
            data += written;
            size -= written;
        }
    }

    int m_fd = -1;
    QByteArray m_buffer;
    qsizetype m_used = 0;
};

// The code as eight upper-case hexadecimal digits and a blank.
void FormatCode(quint32 code, char (&head)[9])
{
    static const char digits[] = "0123456789ABCDEF";
    // Digits are filled from the right, one per 4 bits: 0x1A2B gives "00001A2B ". The array has no
    // terminating zero, and callers write all 9 bytes.
    for (int i = 7; i >= 0; --i, code >>= 4)
        head[i] = digits[code & 0xF];
    head[8] = ' ';
}

} // namespace

void TMsgData::DumpToFile(const QString &fileName) const
{
    DumpFile file(fileName);
    // Reused for each OEM text, so text may point into it only until the next converted message.
    QByteArray converted;
    char head[9];
    for (int i = 0; i < Count(); ++i) {
        QByteArrayView text = TextView(i);
        if (m_oem.at(i)) {
            converted = text.toByteArray();
            OemToCharA(converted);
            text = converted;
        }
        FormatCode(m_messages[size_t(i)].Code, head);
        file.append(head, sizeof head);
        file.append(text.data(), text.size());
        file.append("\r\n", 2);
    }
    file.close();
}
