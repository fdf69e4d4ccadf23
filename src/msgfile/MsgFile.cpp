/*
 * Reads, writes, loads and saves whole message files. WriteMsgData first asks ComputeMsgLayout for
 * the index, then writes the header with that index's offset, every record in store order, and the
 * index entries node by node. The planned offsets hold only because records are written back to
 * back in that same order and padding.
 */
#include "msgfile/MsgFile.h"

#include "base/Format.h"
#include "msgfile/BufferedWriter.h"
#include "msgfile/MsgFileBytes.h"
#include "msgfile/MsgFileReader.h"
#include "platform/OsError.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cerrno>
#include <cstring>

std::unique_ptr<TMsgData> ReadMsgData(QIODevice &stream, TMsgLayout *indexRead)
{
    return TMsgFileReader(stream).Read(indexRead);
}

void WriteMsgData(QIODevice &stream, const TMsgData &data)
{
    const TMsgLayout layout = ComputeMsgLayout(data);
    BufferedWriter writer(stream);

    QByteArray header = data.Header();
    // Bytes 4-7 are always patched; bytes 12-13 are patched only for a server header.
    qToLittleEndian(layout.IndexOffset, header.data() + 4);
    if (HeaderGeometry(header).ServerHeader)
        qToLittleEndian(quint16(layout.Levels), header.data() + 12);
    writer.write(header);

    for (int i = 0; i < data.Count(); ++i) {
        const QByteArrayView text = data.TextView(i);
        const qint64 size = MsgRecordHeadSize + Align4Long(text.size()); // at most a bucket
        char *record = writer.claim(size);
        qToLittleEndian(data.Codes(i), record);
        // The low 16 bits hold the text length and the high 16 the record flags: 5 bytes with
        // flags 2 give 0x00020005.
        qToLittleEndian(quint32(text.size()) | (quint32(data.RecordFlags(i)) << 16), record + 4);
        // The view of an empty text may have no data pointer, which memcpy
        // must not be given even for no bytes.
        if (!text.isEmpty())
            std::memcpy(record + MsgRecordHeadSize, text.data(), size_t(text.size()));
        // Zeroes the padding up to a multiple of 4: a 5-byte text gets 3 zero bytes in a 16-byte
        // record.
        std::memset(record + MsgRecordHeadSize + text.size(), 0, size_t(size - MsgRecordHeadSize - text.size()));
    }
    for (const TMsgIndexNode &node : layout.Nodes) {
        for (const TMsgIndexEntry &entry : node.Entries) {
            writer.writeUInt32(entry.Key);
            writer.writeUInt32(entry.Offset);
        }
    }
    writer.flush();
}

std::unique_ptr<TMsgData> LoadMsgData(const QString &fileName, TMsgLayout *indexRead)
{
    QFile file(fileName);
    // A directory is refused before opening, with the system's text for EISDIR as the reason.
    if (QFileInfo(fileName).isDir())
        throw EFOpenError(Format(QStringLiteral("Cannot open file %s (%s)"), {fileName, SystemErrorText(EISDIR)}));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EFOpenError(Format(QStringLiteral("Cannot open file %s (%s)"), {fileName, file.errorString()}));
    return ReadMsgData(file, indexRead);
}

void SaveMsgData(const QString &fileName, const TMsgData &data)
{
    QFile file(fileName);
    if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered))
        throw EFCreateError(Format(QStringLiteral("Cannot create file %s"), {fileName}));
    WriteMsgData(file, data);
}
