/*
 * Keeps an on-disk journal of the moves (kinds D, U and R) made to one message file, and reads it
 * back. A journal is the signature line, then a start record naming the file by path, size,
 * modification time and SHA-1, then one record per move. Each record is framed by its length and
 * CRC-32. ParseJournal rejects a journal without a signature or start record, but keeps every move
 * before the first damaged one and sets CutShort. TJournalFile records nothing until Begin; its
 * first Append writes the whole file, and later ones append and sync.
 */
#include "session/Journal.h"

#include "msgfile/FileUtils.h"
#include "msgfile/MsgFile.h"
#include "platform/OsError.h"
#include "platform/PlatformPaths.h"
#include "uitext/MsgRes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUtf8StringView>
#include <QtEndian>

#include <array>
#include <limits>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Written bare ahead of the first record, outside any CRC; ParseJournal requires it as a prefix.
constexpr char Signature[] = "Lexivane journal 1\n";
constexpr char StartRecord = 'F';
// No record of ours comes near this: a step of a million long texts.
constexpr quint32 MaxRecord = 1u << 30;

// Table-driven reflected CRC-32 whose table is built on first use; it lets a torn or damaged
// record be told apart from a whole one.
quint32 Crc32(QByteArrayView bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char b : bytes)
        crc = table[(crc ^ quint8(b)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Builds one record's contents in memory, with integers little-endian and byte strings prefixed by
// a 32-bit length; Record then frames them.
class TWriter
{
public:
    void U8(quint8 value) { m_bytes += char(value); }
    void U32(quint32 value)
    {
        char b[4];
        qToLittleEndian(value, b);
        m_bytes.append(b, 4);
    }
    void I64(qint64 value)
    {
        char b[8];
        qToLittleEndian(value, b);
        m_bytes.append(b, 8);
    }
    void Bytes(QByteArrayView bytes)
    {
        U32(quint32(bytes.size()));
        m_bytes.append(bytes.data(), bytes.size());
    }
    void State(const TMessageState &state)
    {
        Bytes(state.Text);
        U8(state.Oem);
        // The first byte of the notes: bit 0 marked for review, bit 1 the
        // other notes follow (a journal of an earlier version has none).
        const TMessageNote &note = state.Note;
        // Bit 1 is set only when some note beyond the review mark exists, so a state with at most
        // a review mark keeps the shorter form.
        const bool others = note.KeptAsIs || note.Ignored != 0 || !note.Text.isEmpty();
        U8(quint8((note.Review ? 1 : 0) | (others ? 2 : 0)));
        Bytes(note.Review.value_or(QByteArray()));
        if (others) {
            U8(note.KeptAsIs);
            U32(note.Ignored);
            Bytes(note.Text.toUtf8());
        }
    }
    // The contents framed as a record: length, CRC-32, contents.
    QByteArray Record() const
    {
        // The length and CRC cover only the contents, so NextRecord can check a record before any
        // field is read.
        TWriter frame;
        frame.U32(quint32(m_bytes.size()));
        frame.U32(Crc32(m_bytes));
        return frame.m_bytes + m_bytes;
    }

private:
    QByteArray m_bytes;
};

// Reads one record's contents; every read fails (false) past their end.
class TReader
{
public:
    // Reads through a view, so the record bytes must outlive the reader; the position moves only
    // on a successful read.
    explicit TReader(QByteArrayView bytes) : m_bytes(bytes) {}
    bool U8(quint8 &value)
    {
        if (m_at + 1 > m_bytes.size())
            return false;
        value = quint8(m_bytes[m_at++]);
        return true;
    }
    bool U32(quint32 &value)
    {
        if (m_at + 4 > m_bytes.size())
            return false;
        value = qFromLittleEndian<quint32>(m_bytes.data() + m_at);
        m_at += 4;
        return true;
    }
    bool I64(qint64 &value)
    {
        if (m_at + 8 > m_bytes.size())
            return false;
        value = qFromLittleEndian<qint64>(m_bytes.data() + m_at);
        m_at += 8;
        return true;
    }
    bool Bytes(QByteArray &value)
    {
        quint32 size = 0;
        // The length is compared with the bytes left before slicing, so a damaged length fails
        // instead of reading past the record.
        if (!U32(size) || size > quint64(m_bytes.size() - m_at))
            return false;
        value = m_bytes.sliced(m_at, size).toByteArray();
        m_at += size;
        return true;
    }
    // Refuses anything the writer would not produce: flag bytes other than 0 or 1, unknown note
    // bits, a mark without bit 0, overlong texts, an Ignored bit at CheckCount or above, or
    // invalid UTF-8.
    bool State(TMessageState &state)
    {
        quint8 oem = 0;
        quint8 notes = 0;
        QByteArray mark;
        if (!Bytes(state.Text) || !U8(oem) || !U8(notes) || !Bytes(mark) || oem > 1 || notes > 3)
            return false;
        const bool marked = notes & 1;
        if (state.Text.size() > MsgMaxTextLength || mark.size() > MsgMaxTextLength || (!marked && !mark.isEmpty()))
            return false;
        state.Oem = oem;
        state.Note = {};
        state.Note.Review = marked ? std::optional<QByteArray>(mark) : std::nullopt;
        if (notes & 2) {
            quint8 kept = 0;
            QByteArray text;
            if (!U8(kept) || kept > 1 || !U32(state.Note.Ignored) || !Bytes(text)
                || state.Note.Ignored >= 1u << CheckCount || !QUtf8StringView(text).isValidUtf8())
                return false;
            state.Note.KeptAsIs = kept;
            state.Note.Text = QString::fromUtf8(text);
            // Bit 1 set with nothing behind it (not kept, no ignored checks, empty text) is
            // refused, since TWriter sets the bit only when one of these is present.
            if (state.Note.Text.size() > MaxNoteLength || (!kept && !state.Note.Ignored && text.isEmpty()))
                return false;
        }
        return true;
    }
    bool AtEnd() const { return m_at == m_bytes.size(); }
    qsizetype Left() const { return m_bytes.size() - m_at; }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

// A move is its kind, step kind, subject and change count, then for each change its index, code,
// and the states before and after; leftover bytes make it invalid.
bool ReadMove(QByteArrayView contents, TJournalMove &move)
{
    TReader reader(contents);
    quint8 kind = 0;
    quint8 stepKind = 0;
    QByteArray subject;
    quint32 count = 0;
    if (!reader.U8(kind) || !reader.U8(stepKind) || !reader.Bytes(subject) || !reader.U32(count))
        return false;
    if (kind != 'D' && kind != 'U' && kind != 'R')
        return false;
    if (stepKind > quint8(TStepKind::Fill))
        return false;
    // A change takes at least 22 bytes: a count beyond the bytes left lies.
    if (count > quint64(reader.Left()) / 22)
        return false;
    move.Kind = TJournalMove::TKind(kind);
    move.Step.Kind = TStepKind(stepKind);
    move.Step.Subject = QString::fromUtf8(subject);
    // Sizing up front relies on count having been bounded by the bytes left above, so a damaged
    // count cannot ask for a huge vector.
    move.Step.Changes.resize(count);
    for (TMessageChange &change : move.Step.Changes) {
        quint32 index = 0;
        // Indices above int's maximum are refused because Index is stored as an int.
        if (!reader.U32(index) || !reader.U32(change.Code) || !reader.State(change.Before) || !reader.State(change.After)
            || index > quint32(std::numeric_limits<int>::max()))
            return false;
        change.Index = int(index);
    }
    return reader.AtEnd();
}

// The start record must be exactly kind 'F', name, size, modified time and checksum, with nothing
// after it.
bool ReadIdentity(QByteArrayView contents, TJournalIdentity &identity)
{
    TReader reader(contents);
    quint8 kind = 0;
    QByteArray name;
    if (!reader.U8(kind) || kind != quint8(StartRecord) || !reader.Bytes(name) || !reader.I64(identity.Size)
        || !reader.I64(identity.Modified) || !reader.Bytes(identity.Checksum) || !reader.AtEnd())
        return false;
    identity.FileName = QString::fromUtf8(name);
    return true;
}

// The next record's contents at At, advancing At; false at a record cut
// short or damaged.
bool NextRecord(QByteArrayView bytes, qsizetype &at, QByteArrayView &contents)
{
    // Eight header bytes (length, CRC) must be present, and the stated length must fit both
    // MaxRecord and the bytes remaining; At moves only once the CRC matches.
    if (bytes.size() - at < 8)
        return false;
    const auto size = qFromLittleEndian<quint32>(bytes.data() + at);
    const auto crc = qFromLittleEndian<quint32>(bytes.data() + at + 4);
    if (size > MaxRecord || size > quint64(bytes.size() - at - 8))
        return false;
    contents = bytes.sliced(at + 8, size);
    if (Crc32(contents) != crc)
        return false;
    at += 8 + qsizetype(size);
    return true;
}

[[noreturn]] void Unreadable(const char *key)
{
    throw EJournalError(GetMsg(QString::fromLatin1(key)));
}

QString JournalFolder()
{
    return UserStateDir() + QStringLiteral("/journals");
}

// Loops over partial writes and retries on EINTR, then fsyncs so the bytes are on disk before the
// caller counts them; any other failure raises the OS error.
void WriteAndSync(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            RaiseLastOSError();
        }
        done += written;
    }
    if (::fsync(fd) != 0)
        RaiseLastOSError();
}

} // namespace

QByteArray EncodeJournalStart(const TJournalIdentity &identity)
{
    TWriter writer;
    writer.U8(quint8(StartRecord));
    writer.Bytes(identity.FileName.toUtf8());
    writer.I64(identity.Size);
    writer.I64(identity.Modified);
    writer.Bytes(identity.Checksum);
    return QByteArray(Signature) + writer.Record();
}

QByteArray EncodeJournalMove(const TJournalMove &move)
{
    TWriter writer;
    writer.U8(quint8(move.Kind));
    writer.U8(quint8(move.Step.Kind));
    writer.Bytes(move.Step.Subject.toUtf8());
    writer.U32(quint32(move.Step.Changes.size()));
    for (const TMessageChange &change : move.Step.Changes) {
        writer.U32(quint32(change.Index));
        writer.U32(change.Code);
        writer.State(change.Before);
        writer.State(change.After);
    }
    return writer.Record();
}

// A bad signature or start record raises EJournalError, while a damaged or truncated move ends
// reading with CutShort set and the earlier moves kept.
TJournalContents ParseJournal(QByteArrayView bytes)
{
    TJournalContents contents;
    const QByteArrayView signature(Signature);
    if (!bytes.startsWith(signature))
        Unreadable("JournalNotOurs");
    qsizetype at = signature.size();
    QByteArrayView record;
    if (!NextRecord(bytes, at, record) || !ReadIdentity(record, contents.Identity))
        Unreadable("JournalNoFile");
    while (at < bytes.size()) {
        TJournalMove move;
        if (!NextRecord(bytes, at, record) || !ReadMove(record, move)) {
            contents.CutShort = true;
            break;
        }
        contents.Moves.push_back(std::move(move));
    }
    return contents;
}

// The name is the file's own name, a dash and the first 16 hex digits of the SHA-1 of its absolute
// path, so same-named files in different folders get separate journals.
QString JournalFileName(const QString &msgFileName)
{
    const QString absolute = QFileInfo(msgFileName).absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return JournalFolder() + QLatin1Char('/') + QFileInfo(absolute).fileName() + QLatin1Char('-')
        + QString::fromLatin1(hash) + QStringLiteral(".journal");
}

QString SetAsideJournalName(const QString &msgFileName)
{
    return JournalFileName(msgFileName) + QStringLiteral(".set-aside");
}

// Renames the journal to its set-aside name, which under POSIX rename replaces an existing
// set-aside file; a missing journal raises the OS error.
void SetJournalAside(const QString &msgFileName)
{
    const QByteArray from = QFile::encodeName(JournalFileName(msgFileName));
    const QByteArray to = QFile::encodeName(SetAsideJournalName(msgFileName));
    if (::rename(from.constData(), to.constData()) != 0)
        RaiseLastOSError();
}

QByteArray JournalChecksum(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// Checksums Bytes when given, avoiding a second read; otherwise it reads the file, and an
// unreadable file leaves Checksum empty.
TJournalIdentity IdentityOf(const QString &fileName, std::optional<QByteArrayView> bytes)
{
    const QFileInfo info(fileName);
    TJournalIdentity identity;
    identity.FileName = info.absoluteFilePath();
    identity.Size = info.size();
    identity.Modified = info.lastModified().toMSecsSinceEpoch();
    if (bytes) {
        identity.Checksum = JournalChecksum(*bytes);
    } else {
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly))
            identity.Checksum = JournalChecksum(file.readAll());
    }
    return identity;
}

// Only records the name and identity; the disk is untouched until the first Append, which then
// writes the whole journal.
void TJournalFile::Begin(const QString &msgFileName, const TJournalIdentity &identity)
{
    m_identity = identity;
    m_name = JournalFileName(msgFileName);
    m_written = false;
    m_size = 0;
}

// Writes the start record and moves to a ".new" file, syncs it, renames it over the journal and
// syncs the folder, so after a crash the journal is either the old file or the complete new one.
void TJournalFile::Rewrite(const std::vector<TJournalMove> &moves)
{
    QByteArray bytes = EncodeJournalStart(m_identity);
    for (const TJournalMove &move : moves)
        bytes += EncodeJournalMove(move);
    QDir().mkpath(JournalFolder());
    const QString temp = m_name + QStringLiteral(".new");
    const int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        RaiseLastOSError();
    try {
        WriteAndSync(fd, bytes);
    } catch (...) {
        ::close(fd);
        DeleteFileQuiet(temp);
        throw;
    }
    ::close(fd);
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(m_name).constData()) != 0) {
        // Errno is saved first because the cleanup call that follows may change it.
        const int error = errno;
        DeleteFileQuiet(temp);
        RaiseOSError(error);
    }
    SyncDirectory(JournalFolder());
    m_written = true;
    // The length known to be good on disk, which is the point Append truncates back to after a
    // failed write.
    m_size = bytes.size();
}

void TJournalFile::Append(const TJournalMove &move)
{
    // Without Begin there is no journal name, and moves go unrecorded.
    if (m_name.isEmpty())
        return;
    // The journal appears whole, with its first move: a run stopped while
    // it is made leaves none, never one that names no file.
    if (!m_written) {
        Rewrite({move});
        return;
    }
    const QByteArray bytes = EncodeJournalMove(move);
    // No O_CREAT is given: the file must already exist, created by the first Append's Rewrite.
    const int fd = ::open(QFile::encodeName(m_name).constData(), O_WRONLY | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        RaiseLastOSError();
    try {
        WriteAndSync(fd, bytes);
    } catch (...) {
        // A move written in part would hide every later one behind it.
        (void)::ftruncate(fd, m_size);
        ::close(fd);
        throw;
    }
    ::close(fd);
    m_size += bytes.size();
}

// Deletes the journal and its set-aside copy, and resets the written state so the next Append
// rewrites from scratch.
void TJournalFile::Remove()
{
    if (m_name.isEmpty())
        return;
    DeleteFileQuiet(m_name);
    DeleteFileQuiet(m_name + QStringLiteral(".set-aside"));
    m_written = false;
    m_size = 0;
}
