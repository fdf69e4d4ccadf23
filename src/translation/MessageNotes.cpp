/*
 * Reads and writes the notes kept beside a message file, and holds them in memory per message
 * code. TMessageNotes keeps a hash from code to note that never holds an empty note, so Set is
 * where notes enter, change or leave. The other setters fetch a note with Of, change one part and
 * hand the whole note back to Set. WriteMessageNotes writes the codes ascending and each code's
 * kinds in TKind order, which is the order TNotesReader demands line by line when
 * ParseMessageNotes reads the file back.
 */
#include "translation/MessageNotes.h"

#include "base/Format.h"
#include "base/HexDigit.h"
#include "msgfile/BufferedWriter.h"
#include "msgfile/FileUtils.h"
#include "msgfile/MsgFile.h"
#include "translation/ExchangeText.h"
#include "translation/TranslationEntry.h"
#include "uitext/MsgRes.h"

#include <QFile>
#include <QSet>
#include <QUtf8StringView>

#include <algorithm>

namespace {

constexpr char Signature[] = "# Lexivane notes";
constexpr char OldSignature[] = "# Lexivane review marks";

// The kinds of line, in the order a code's lines come.
enum TKind : int { Review, Keep, Ignore, NoteText };
// Indexed by TKind, so a kind's name and its place in a code's order come from one table. A name
// not found here yields 4, which is past NoteText, and Line refuses it.
constexpr const char *KindNames[] = {"review", "keep", "ignore", "note"};

// Escapes Text for a line; bytes beyond ASCII are escaped too unless Raw8
// (a note's UTF-8).
void AppendEscaped(QByteArray &out, QByteArrayView text, bool raw8)
{
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F || (u > 0x7F && !raw8)) {
            out += "\\x";
            out += HexDigitOf(u >> 4);
            out += HexDigitOf(u);
        } else {
            out += c;
        }
    }
}

// The bytes of an escaped text of Line, refused beyond MaxBytes; bytes
// beyond ASCII taken as they are when Raw8.
QByteArray Unescaped(QByteArrayView text, int line, qsizetype maxBytes, bool raw8)
{
    QByteArray bytes;
    bytes.reserve(qMin(text.size(), maxBytes));
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The limit is checked before each byte is read, so a text exactly MaxBytes long passes
        // and only one more byte raises. Raw8 picks whether the refusal speaks of a note or of a
        // review original.
        if (bytes.size() == maxBytes) {
            if (raw8)
                RaiseMalformed("NotesNoteTooLong", line, 0, {MaxNoteLength});
            RaiseMalformed("ReviewOriginalTooLong", line, 0, {MsgMaxTextLength});
        }
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        // Raw control bytes are refused because the writer escapes all of them. A raw byte above
        // 0x7F is refused only for a review original.
        if (u < 0x20 || u == 0x7F || (u > 0x7F && !raw8))
            RaiseMalformed("ReviewBadByte", line, 0, {int(u)});
        if (c != '\\') {
            bytes += c;
            continue;
        }
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (next == '\\' || next == 'n' || next == 't') {
            bytes += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
            ++i;
            continue;
        }
        // A lone backslash at the end reads next as '\0' and high as -1, so it falls to the
        // refusal below. "\x41" gives high 4, low 1 and the byte 0x41; the loop's own step plus
        // three skips all four characters.
        const int high = i + 2 < text.size() ? HexDigitValue(text[i + 2]) : -1;
        const int low = i + 3 < text.size() ? HexDigitValue(text[i + 3]) : -1;
        if (next != 'x' || high < 0 || low < 0)
            RaiseMalformed("ReviewBadEscape", line, 0);
        bytes += char(high << 4 | low);
        i += 3;
    }
    return bytes;
}

QString NoteOfLine(QByteArrayView text, int line)
{
    // A character takes at most three bytes per UTF-16 unit.
    const QByteArray utf8 = Unescaped(text, line, qsizetype(MaxNoteLength) * 3, true);
    if (!QUtf8StringView(utf8).isValidUtf8())
        RaiseMalformed("NotesNotUtf8", line, 0);
    QString note = QString::fromUtf8(utf8);
    // The byte limit only bounds the work, so the real limit is checked here in UTF-16 units. For
    // example, 1500 four-byte characters fit the 6000 bytes but make 3000 units, and are refused.
    if (note.size() > MaxNoteLength)
        RaiseMalformed("NotesNoteTooLong", line, 0, {MaxNoteLength});
    return note;
}

unsigned IgnoredOfLine(QByteArrayView text, int line)
{
    unsigned ignored = 0;
    qsizetype start = 0;
    // Names are split at single blanks. An empty line, a doubled blank or a trailing blank gives
    // an empty name and raises; the loop runs once more at start == size, which is what catches a
    // trailing blank. Unknown names add no bit, so a line of only unknown names yields 0.
    while (start <= text.size()) {
        qsizetype end = text.indexOf(' ', start);
        if (end < 0)
            end = text.size();
        const QByteArrayView name = text.sliced(start, end - start);
        start = end + 1;
        if (name.isEmpty())
            RaiseMalformed("NotesBadLine", line, 0);
        if (const std::optional<TCheck> check = CheckFromName(QString::fromLatin1(name)))
            ignored |= 1u << unsigned(*check);
    }
    return ignored;
}

// The code at the start of Text ("0000271A "), or a refusal.
quint32 CodeOfLine(QByteArrayView text, int line, const char *key)
{
    quint32 code = 0;
    // The line needs exactly eight code characters and then a blank. The caller picks the key, so
    // an old file reports review messages.
    if (text.size() < 9 || text[8] != ' ' || !ParseCodeText(text.first(8), code))
        RaiseMalformed(key, line, 0);
    return code;
}

// The notes of the lines after the first of a notes file (Old: of a review
// file), each line's code and, within a code, kind checked for order.
class TNotesReader
{
public:
    explicit TNotesReader(bool old) : m_old(old) {}

    // Adds one line after the first to the note gathered for its code. It raises at Line on
    // anything malformed.
    void Line(QByteArrayView text, int line)
    {
        const quint32 code = CodeOfLine(text, line, m_old ? "ReviewBadLine" : "NotesBadLine");
        const QByteArrayView rest = text.sliced(9);
        // An old review file has no kind word, so every line is a review mark and the whole rest
        // of the line is the original.
        int kind = Review;
        QByteArrayView value = rest;
        if (!m_old) {
            const qsizetype blank = rest.indexOf(' ');
            const QByteArrayView name = blank < 0 ? rest : rest.first(blank);
            kind = int(std::find_if(std::begin(KindNames), std::end(KindNames),
                                    [&name](const char *known) { return name == QByteArrayView(known); })
                       - std::begin(KindNames));
            // "keep" stands alone; every other kind has its text after a blank.
            if (kind > NoteText || (kind == Keep) != (blank < 0))
                RaiseMalformed("NotesBadLine", line, 0);
            value = blank < 0 ? QByteArrayView() : rest.sliced(blank + 1);
        }
        // Within one code the kinds must rise strictly, so a second "keep", or a "keep" after a
        // "note", raises. In an old file every kind is Review, so this catches a code given twice.
        if (m_any && code == m_code && kind <= m_kind)
            RaiseMalformed(m_old ? "ReviewCodeTwice" : "NotesKindTwice", line, 0, {code});
        if (m_any && code < m_code)
            RaiseMalformed("ReviewCodesNotAscending", line, 0, {code, m_code});
        // The first line of a new code stores the previous code's note before m_note starts
        // afresh. Before any line has been read, Flush stores nothing.
        if (!m_any || code != m_code)
            Flush();
        m_any = true;
        m_code = code;
        m_kind = kind;
        switch (kind) {
        case Review:
            m_note.Review = Unescaped(value, line, MsgMaxTextLength, false);
            break;
        case Keep:
            m_note.KeptAsIs = true;
            break;
        case Ignore:
            m_note.Ignored = IgnoredOfLine(value, line);
            break;
        default:
            // A note line needs text, while a review line may hold an empty original.
            if (value.isEmpty())
                RaiseMalformed("NotesBadLine", line, 0);
            m_note.Text = NoteOfLine(value, line);
            break;
        }
    }

    // Stores the last code's note, which no later line would flush. m_notes is moved out, so the
    // reader is spent afterwards.
    TMessageNotes Finish()
    {
        Flush();
        return std::move(m_notes);
    }

private:
    void Flush()
    {
        // Set drops an empty note, such as one from an ignore line whose check names were all
        // unknown.
        if (m_any)
            m_notes.Set(m_code, m_note);
        m_note = {};
    }

    bool m_old;
    bool m_any = false; // a line read
    quint32 m_code = 0; // of the last line
    // The kind of the last line; it is compared only while the code stays the same.
    int m_kind = Review;
    TMessageNote m_note; // of m_code so far
    TMessageNotes m_notes;
};

} // namespace

QString ClippedNote(const QString &text)
{
    if (text.size() <= MaxNoteLength)
        return text;
    // When the unit at index MaxNoteLength - 1 is the high half of a pair, its low half would fall
    // beyond the cut. The clip then stops one unit short, at 1999 units.
    const qsizetype length = text.at(MaxNoteLength - 1).isHighSurrogate() ? MaxNoteLength - 1 : MaxNoteLength;
    return text.first(length);
}

// An empty note for an absent code adds nothing, and an empty note for a present code erases it,
// which keeps the hash free of empty notes. The result is true only when the stored notes differ
// afterwards.
bool TMessageNotes::Set(quint32 code, const TMessageNote &note)
{
    const auto found = m_notes.find(code);
    if (found == m_notes.end()) {
        if (note.IsEmpty())
            return false;
        m_notes.insert(code, note);
        return true;
    }
    if (*found == note)
        return false;
    if (note.IsEmpty())
        m_notes.erase(found);
    else
        *found = note;
    return true;
}

std::optional<QByteArray> TMessageNotes::PreviousOriginal(quint32 code) const
{
    const auto found = m_notes.constFind(code);
    // Review is itself optional, so a code that has only other kinds of note also gives nullopt.
    return found == m_notes.constEnd() ? std::nullopt : found->Review;
}

bool TMessageNotes::Mark(quint32 code, const QByteArray &previousOriginal)
{
    TMessageNote note = Of(code);
    note.Review = previousOriginal;
    return Set(code, note);
}

bool TMessageNotes::Clear(quint32 code)
{
    if (!m_notes.contains(code))
        return false;
    // The code's other notes are kept. When the code had notes but no mark, Set sees an unchanged
    // note and returns false.
    TMessageNote note = Of(code);
    note.Review.reset();
    return Set(code, note);
}

int TMessageNotes::ReviewCountIn(const TMsgData &messages) const
{
    // Skips the pass over every message when there is no note at all.
    if (m_notes.isEmpty())
        return 0;
    int count = 0;
    for (int i = 0; i < messages.Count(); ++i) {
        if (IsMarked(messages.Codes(i)))
            ++count;
    }
    return count;
}

void TMessageNotes::KeepOnly(const TMsgData &messages)
{
    if (m_notes.isEmpty())
        return;
    QSet<quint32> codes;
    codes.reserve(messages.Count());
    for (int i = 0; i < messages.Count(); ++i)
        codes.insert(messages.Codes(i));
    // Drops the notes whose code is not among Messages' codes; this is a set lookup per note.
    m_notes.removeIf([&codes](const auto &note) { return !codes.contains(note.key()); });
}

std::vector<quint32> TMessageNotes::MarkedCodes() const
{
    std::vector<quint32> codes;
    for (auto it = m_notes.constBegin(); it != m_notes.constEnd(); ++it) {
        if (it->Review)
            codes.push_back(it.key());
    }
    // The hash's order is unspecified, so the codes are sorted to give the ascending order callers
    // get.
    std::sort(codes.begin(), codes.end());
    return codes;
}

std::vector<quint32> TMessageNotes::Codes() const
{
    // Ascending, which the parser requires of a file's codes; WriteMessageNotes relies on this
    // order.
    std::vector<quint32> codes(m_notes.keyBegin(), m_notes.keyEnd());
    std::sort(codes.begin(), codes.end());
    return codes;
}

QString NotesFileName(const QString &msgFileName)
{
    return FileBehindLinks(msgFileName) + QStringLiteral(".notes");
}

QString OldReviewFileName(const QString &msgFileName)
{
    return FileBehindLinks(msgFileName) + QStringLiteral(".review");
}

void WriteMessageNotes(QIODevice &device, const TMessageNotes &notes)
{
    BufferedWriter out(device);
    out.write(QByteArrayView(Signature));
    out.write('\n');
    QByteArray line;
    // Starts a line with the code's text, a blank and the kind's name. The one buffer is cleared
    // and reused for each line.
    const auto start = [&line](quint32 code, int kind) {
        line.clear();
        AppendCodeText(line, code);
        line += ' ';
        line += KindNames[kind];
    };
    for (const quint32 code : notes.Codes()) {
        const TMessageNote note = notes.Of(code);
        // The four blocks run in TKind order, because TNotesReader refuses a kind that comes
        // before one already read for the same code.
        if (note.Review) {
            start(code, Review);
            line += ' ';
            AppendEscaped(line, *note.Review, false);
            out.write(line + '\n');
        }
        if (note.KeptAsIs) {
            start(code, Keep);
            out.write(line + '\n');
        }
        if (note.Ignored != 0) {
            start(code, Ignore);
            for (const TCheck check : AllChecks()) {
                if (note.IsIgnored(check))
                    line += ' ' + CheckName(check).toLatin1();
            }
            out.write(line + '\n');
        }
        if (!note.Text.isEmpty()) {
            start(code, NoteText);
            line += ' ';
            // Only the note is written with raw8, so its UTF-8 bytes stay as they are while
            // control bytes are still escaped.
            AppendEscaped(line, note.Text.toUtf8(), true);
            out.write(line + '\n');
        }
    }
    out.flush();
}

TMessageNotes ParseMessageNotes(QByteArrayView bytes)
{
    bytes = WithoutByteOrderMark(bytes); // as a text editor may have added
    const qsizetype firstEnd = bytes.indexOf('\n');
    const QByteArrayView first = bytes.first(firstEnd < 0 ? bytes.size() : firstEnd);
    const bool old = first == QByteArrayView(OldSignature);
    if (!old && first != QByteArrayView(Signature))
        RaiseMalformed("NotesNoSignature", 1, 0);
    TNotesReader reader(old);
    int line = 1;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        // A last line without its line feed raises, even when that line is the signature alone.
        if (end < 0)
            RaiseMalformed("ReviewNoLineEnd", line, 0);
        if (line > 1)
            reader.Line(bytes.sliced(start, end - start), line);
        ++line;
        start = end + 1;
    }
    return reader.Finish();
}

TMessageNotes LoadMessageNotes(const QString &msgFileName, QString &warning)
{
    warning.clear();
    QString name = NotesFileName(msgFileName);
    // The old review file is tried only when no notes file exists, so a notes file always wins.
    if (!QFile::exists(name))
        name = OldReviewFileName(msgFileName);
    QFile file(name);
    if (!file.exists())
        return {};
    QString problem;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) {
            try {
                return ParseMessageNotes(bytes);
            } catch (const ETranslationFileError &error) {
                problem = Format(GetMsg(QStringLiteral("ReviewFileLine")), {error.Line(), error.Message()});
            }
        }
    }
    // Problem stays empty when opening or reading fails, and the file's own error string is
    // reported instead.
    if (problem.isEmpty())
        problem = file.errorString();
    warning = Format(GetMsg(QStringLiteral("NotesFileDropped")), {name, problem});
    return {};
}

void AddNotesFile(TFileUnit &unit, const QString &msgFileName, const TMessageNotes &notes)
{
    const QString name = NotesFileName(msgFileName);
    // The old review file is removed on every save, whether or not any notes remain.
    unit.Remove(OldReviewFileName(msgFileName));
    if (notes.IsEmpty()) {
        unit.Remove(name);
        return;
    }
    unit.Write(name, [&notes](QIODevice &device) { WriteMessageNotes(device, notes); });
}

void SaveMessageNotes(const QString &msgFileName, const TMessageNotes &notes)
{
    // The unit is named after the notes file. Commit carries out the write or removal that
    // AddNotesFile added to it.
    TFileUnit unit(NotesFileName(msgFileName));
    AddNotesFile(unit, msgFileName, notes);
    unit.Commit();
}
