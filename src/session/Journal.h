#pragma once
// The journal of unsaved changes: from the first change after a load or a
// save, every move of the undo history (a step done, undone or redone) is
// written to a file in the user's state folder and synced before the window
// shows it, so that a crash, a kill or a power cut loses nothing that was
// shown. The journal names the file it belongs to (its full path, size,
// modification time and a checksum of its bytes as loaded); a save, a
// revert and closing without saving remove it.
//
// Its format: the line "Lexivane journal 1", then records, each its length
// (4 bytes, little-endian), a CRC-32 of its contents (4 bytes) and the
// contents; the first record names the file, every other one is a move. A
// record cut short or damaged ends the journal: every move before it is
// given back, nothing of it or after it.

#include "base/Exception.h"
#include "session/UndoHistory.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

// The file a journal belongs to, as it was loaded.
struct TJournalIdentity
{
    QString FileName; // absolute
    qint64 Size = 0;
    qint64 Modified = 0; // milliseconds since the epoch, UTC
    QByteArray Checksum; // SHA-1 of the bytes

    friend bool operator==(const TJournalIdentity &a, const TJournalIdentity &b)
    {
        return a.FileName == b.FileName && a.Size == b.Size && a.Modified == b.Modified && a.Checksum == b.Checksum;
    }
    friend bool operator!=(const TJournalIdentity &a, const TJournalIdentity &b) { return !(a == b); }
};

// A journal that does not say which file it belongs to.
LEXIVANE_DECLARE_EXCEPTION(EJournalError);

// One move of the undo history.
struct TJournalMove
{
    enum class TKind : quint8 { Do = 'D', Undo = 'U', Redo = 'R' };
    TKind Kind = TKind::Do;
    TEditStep Step; // the step done, undone or redone
};

struct TJournalContents
{
    TJournalIdentity Identity;
    std::vector<TJournalMove> Moves;
    // Bytes after the last whole move: a move being written when the
    // program stopped, or damage. They are not given back.
    bool CutShort = false;
};

// The journal's first bytes (the line and the record naming the file), and
// the record of one move.
[[nodiscard]] QByteArray EncodeJournalStart(const TJournalIdentity &identity);
[[nodiscard]] QByteArray EncodeJournalMove(const TJournalMove &move);

// Reads a journal; raises EJournalError when not even the file it belongs
// to can be read from it. Never reads a length or a count beyond the bytes
// there are.
[[nodiscard]] TJournalContents ParseJournal(QByteArrayView bytes);

// Where the journal of the message file FileName lies: the user's state
// folder, journals/, the file's name and a hash of its full path (so that
// two files of one name in two folders have a journal each).
[[nodiscard]] QString JournalFileName(const QString &msgFileName);
// Where a journal is set aside when the translator does not recover it.
[[nodiscard]] QString SetAsideJournalName(const QString &msgFileName);

// Moves the journal of FileName out of the way, under SetAsideJournalName
// (replacing one set aside before). Raises EOSError.
void SetJournalAside(const QString &msgFileName);

// The identity of a file as the disk has it now: its name made absolute, its
// size and modification time; the checksum of Bytes (the file's as read)
// when given, else of the file read now.
[[nodiscard]] TJournalIdentity IdentityOf(const QString &fileName, std::optional<QByteArrayView> bytes = std::nullopt);
[[nodiscard]] QByteArray JournalChecksum(QByteArrayView bytes);

// The journal file of one message file, written move by move.
class TJournalFile
{
public:
    // The journal of MsgFileName, starting from the file Identity names
    // (the message file, or a backup it was reverted to). Nothing is
    // written until the first move; the checksum may be filled in until then.
    void Begin(const QString &msgFileName, const TJournalIdentity &identity);
    TJournalIdentity &Identity() { return m_identity; }
    // Writes the move (and, first, the journal's start) and syncs it to the
    // disk. Raises EOSError; a move written in part is taken off again.
    void Append(const TJournalMove &move);
    // Writes the journal anew with Moves, in one step (a new file renamed
    // over the old one). Raises EOSError; the old journal then stays.
    void Rewrite(const std::vector<TJournalMove> &moves);
    // Removes the journal (a save, a revert, closing without saving), and
    // one set aside before. Never raises.
    void Remove();
    [[nodiscard]] bool Written() const { return m_written; }

private:
    TJournalIdentity m_identity;
    QString m_name;
    bool m_written = false;
    qint64 m_size = 0; // of the journal written so far
};
