#pragma once
// What a translator keeps about each message besides its text, in the notes
// file beside the message file:
// - the review mark: the translation was made for another original (the
//   server's English text changed since, or a CAT tool marked it fuzzy),
//   and the mark remembers that original, so that the two can be compared;
// - kept as is: the message is right as it stands (an empty text, only
//   placeholders, a switch name the server expects in English) and counts
//   as translated although its text is the original's;
// - the checks silenced on this message alone (TranslationChecks.h);
// - the translator's note, free text.
//
// The notes file is the message file's absolute name with ".notes"
// appended (x.msg.notes), a small text file:
//
//   # Lexivane notes
//   0000271A review The original the translation was made for
//   0000271A keep
//   0000271A ignore end-punctuation numbers
//   0000271A note Check with the server's authors
//
// one line per kind of note, the codes ascending, a code's lines in the
// order above, each kind once: the code as eight upper-case hexadecimal
// digits, a blank, the kind and what it holds after a blank. A review line
// holds the previous original's bytes (in the ANSI code page, as the
// message file holds them) with "\" written as "\\", a line feed as "\n", a
// tab as "\t" and every other byte outside printable ASCII as "\x" and two
// hexadecimal digits; a note line holds the note in UTF-8, escaped the same
// way except that its characters beyond ASCII stay as they are; an ignore
// line the names of the checks, one blank between (a name this version does
// not know is passed over). Every line ends in a line feed.
//
// The file of an earlier version, the review file (x.msg.review, first line
// "# Lexivane review marks", then "0000271A previous original" a mark) is
// read when there is no notes file, and removed by the next save.
//
// The notes file is written whenever the message file is saved, in the
// same unit of files (FileUnit.h), and removed when no note is left. A
// missing notes file means no notes; a damaged one never stops the message
// file from opening: its notes are dropped with a warning.

#include "msgfile/FileUnit.h"
#include "msgfile/MsgData.h"
#include "translation/TranslationChecks.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QIODevice>
#include <QString>

#include <optional>
#include <vector>

// The longest note, in UTF-16 code units: a note is a line or two.
constexpr int MaxNoteLength = 2000;

// The notes of one message.
struct TMessageNote
{
    std::optional<QByteArray> Review; // the previous original, when marked for review
    bool KeptAsIs = false;
    unsigned Ignored = 0; // the silenced checks: bit 1 << TCheck
    QString Text;         // the translator's note

    [[nodiscard]] bool IsEmpty() const { return !Review && !KeptAsIs && Ignored == 0 && Text.isEmpty(); }
    [[nodiscard]] bool IsIgnored(TCheck check) const { return (Ignored >> unsigned(check) & 1u) != 0; }
    void SetIgnored(TCheck check, bool ignored)
    {
        const unsigned bit = 1u << unsigned(check);
        Ignored = ignored ? Ignored | bit : Ignored & ~bit;
    }

    friend bool operator==(const TMessageNote &a, const TMessageNote &b)
    {
        return a.Review == b.Review && a.KeptAsIs == b.KeptAsIs && a.Ignored == b.Ignored && a.Text == b.Text;
    }
    friend bool operator!=(const TMessageNote &a, const TMessageNote &b) { return !(a == b); }
};

// A note cut to MaxNoteLength (never inside a surrogate pair).
[[nodiscard]] QString ClippedNote(const QString &text);

class TMessageNotes
{
public:
    // No note of any kind.
    [[nodiscard]] bool IsEmpty() const { return m_notes.isEmpty(); }

    // Every note of Code (an empty one when it has none), and all of them
    // replaced at once; whether anything changed.
    [[nodiscard]] TMessageNote Of(quint32 code) const { return m_notes.value(code); }
    bool Set(quint32 code, const TMessageNote &note);

    // The review mark: the original the translation of Code was made for;
    // nullopt when the message is not marked.
    [[nodiscard]] std::optional<QByteArray> PreviousOriginal(quint32 code) const;
    [[nodiscard]] bool IsMarked(quint32 code) const { return PreviousOriginal(code).has_value(); }
    // Marks Code (replacing an earlier mark); whether anything changed.
    bool Mark(quint32 code, const QByteArray &previousOriginal);
    // Removes the review mark of Code; whether there was one.
    bool Clear(quint32 code);

    [[nodiscard]] bool IsKeptAsIs(quint32 code) const { return Of(code).KeptAsIs; }
    [[nodiscard]] bool IsIgnored(quint32 code, TCheck check) const { return Of(code).IsIgnored(check); }
    [[nodiscard]] QString Note(quint32 code) const { return Of(code).Text; }
    // Each note of Code alone; whether anything changed.
    bool SetKeptAsIs(quint32 code, bool kept = true)
    {
        TMessageNote note = Of(code);
        note.KeptAsIs = kept;
        return Set(code, note);
    }
    bool SetIgnored(quint32 code, TCheck check, bool ignored)
    {
        TMessageNote note = Of(code);
        note.SetIgnored(check, ignored);
        return Set(code, note);
    }

    // The same by the index of a message of Messages (its code).
    [[nodiscard]] bool IsMarked(const TMsgData &messages, int index) const { return IsMarked(messages.Codes(index)); }
    [[nodiscard]] std::optional<QByteArray> PreviousOriginal(const TMsgData &messages, int index) const
    {
        return PreviousOriginal(messages.Codes(index));
    }
    bool Mark(const TMsgData &messages, int index, const QByteArray &previousOriginal)
    {
        return Mark(messages.Codes(index), previousOriginal);
    }
    bool Clear(const TMsgData &messages, int index) { return Clear(messages.Codes(index)); }

    // The messages of Messages marked for review: what "needs review" counts.
    [[nodiscard]] int ReviewCountIn(const TMsgData &messages) const;
    // Drops the notes of codes that Messages does not have.
    void KeepOnly(const TMsgData &messages);
    void ClearAll() { m_notes.clear(); }

    // The codes marked for review, and the codes with any note, ascending.
    [[nodiscard]] std::vector<quint32> MarkedCodes() const;
    [[nodiscard]] std::vector<quint32> Codes() const;

    friend bool operator==(const TMessageNotes &a, const TMessageNotes &b) { return a.m_notes == b.m_notes; }
    friend bool operator!=(const TMessageNotes &a, const TMessageNotes &b) { return !(a == b); }

private:
    QHash<quint32, TMessageNote> m_notes; // no empty note
};

// The notes file of the message file FileName: its absolute name (a link
// followed to its file) with ".notes" appended; and the review file an
// earlier version wrote in its place (".review").
[[nodiscard]] QString NotesFileName(const QString &msgFileName);
[[nodiscard]] QString OldReviewFileName(const QString &msgFileName);

// Writes the notes file's contents for Notes (EWriteError when the device
// does not take them), and reads the notes of such contents or of an old
// review file; ParseMessageNotes raises ETranslationFileError with the line
// of the first thing that is wrong (a missing first line, a line that is
// not a code, a kind and its text, an unknown escape or a byte the writer
// never writes, an original longer than a message can be, a note longer
// than MaxNoteLength or not UTF-8, a code's notes given twice or out of
// order, a code after a greater one, a last line without its line feed); a
// byte order mark at the start of the file is dropped.
void WriteMessageNotes(QIODevice &device, const TMessageNotes &notes);
[[nodiscard]] TMessageNotes ParseMessageNotes(QByteArrayView bytes);

// The notes of the message file MsgFileName (from its old review file when
// it has no notes file). No file: no notes, no warning. A file that cannot
// be read or is damaged: no notes, and Warning says what is wrong
// ("NotesFileDropped"); otherwise Warning is emptied.
[[nodiscard]] TMessageNotes LoadMessageNotes(const QString &msgFileName, QString &warning);

// Adds the notes file of MsgFileName to Unit (written with the message
// file it belongs to), or its removal when Notes is empty; an old review
// file is removed.
void AddNotesFile(TFileUnit &unit, const QString &msgFileName, const TMessageNotes &notes);
// The notes file alone, as a unit of its own. Raises EOSError.
void SaveMessageNotes(const QString &msgFileName, const TMessageNotes &notes);
