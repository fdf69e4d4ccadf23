/*
 * Converts between the message stores and exchange entries. ExportTranslations builds one entry
 * per message, with texts decoded from the ANSI code page into UTF-8. ImportTranslations applies
 * entries back, encoded into that code page, changing message texts, review marks and notes, and
 * counting each entry once in a report. Both read the same TMessageNotes that hold review marks,
 * kept-as-is flags, notes and silenced checks. DescribeImportNote turns a report's note into
 * words.
 */
#include "translation/TranslationExchange.h"

#include "base/Exception.h"
#include "base/Format.h"
#include "msgfile/MsgFile.h"
#include "platform/CodePages.h"
#include "translation/CodeIndex.h"
#include "translation/ExchangeText.h"
#include "translation/OriginalText.h"
#include "translation/Placeholders.h"
#include "uitext/MsgRes.h"

namespace {

// The character that begins at byte Offset of the UTF-8 text.
QString CharacterAt(QByteArrayView utf8, qsizetype offset)
{
    const auto lead = static_cast<uchar>(utf8[offset]);
    // The lead byte gives the sequence length: 0xF0 and up is four bytes, 0xE0 three, 0xC0 two,
    // anything else (a continuation byte too) one. qMin clips at the end of the text, so a lead
    // 0xE2 with one byte after it yields a two-byte slice.
    const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return DecodeUtf8Text(utf8.sliced(offset, qMin(length, utf8.size() - offset)));
}

// Text as a review mark keeps it: in the ANSI code page and no longer than
// a message can be, as the review file holds it; Otherwise when it cannot be
// kept so.
QByteArray MarkableOr(const AnsiUtf8Codec &ansi, QByteArrayView utf8, QByteArrayView otherwise)
{
    QByteArray bytes;
    // A conversion that fails or yields more than MsgMaxTextLength bytes both fall back to
    // Otherwise.
    if (ansi.FromUtf8(utf8, bytes) && bytes.size() <= MsgMaxTextLength)
        return bytes;
    return otherwise.toByteArray();
}

// HasNoLetter of a UTF-8 text.
bool HasNoLetterUtf8(QByteArrayView utf8)
{
    return HasNoLetter(utf8, DecodeUtf8Text);
}

} // namespace

TTranslationEntries ExportTranslations(const TMsgData &messages, const TMsgData &originals, const TMessageNotes &marks)
{
    TTranslationEntries entries(size_t(messages.Count()));
    const AnsiUtf8Codec ansi;
    for (int i = 0; i < messages.Count(); ++i) {
        TTranslationEntry &entry = entries[size_t(i)];
        entry.Code = messages.Codes(i);
        entry.Original = ansi.ToUtf8(OriginalOf(i, originals));
        // With no marks at all no lookup is made; the default note has no silences, no text and no
        // review.
        const TMessageNote note = marks.IsEmpty() ? TMessageNote() : marks.Of(entry.Code);
        entry.Ignored = note.Ignored;
        entry.Note = note.Text.toUtf8();
        // An untranslated message's entry keeps an empty Translation unless it is kept as is or
        // has no letter.
        if (!IsTranslated(messages, originals, i)) {
            // Done as it stands: its original is its translation.
            if (note.KeptAsIs || HasNoLetterUtf8(entry.Original))
                entry.Translation = entry.Original;
            continue;
        }
        entry.Translation = ansi.ToUtf8(messages.TextView(i));
        // The review holds the ANSI original the translation was made for; it goes out as the
        // previous original.
        if (note.Review) {
            entry.State = TTranslationEntry::TState::NeedsReview;
            entry.HasPreviousOriginal = true;
            entry.PreviousOriginal = ansi.ToUtf8(*note.Review);
        }
    }
    return entries;
}

TImportReport ImportTranslations(const TTranslationEntries &entries, TMsgData &messages, const TMsgData &originals,
                                 TMessageNotes &marks, const TImportOptions &options)
{
    TImportReport report;
    // Each code's first message, as IndexOfCode finds it.
    TCodeIndex indexOfCode(messages);

    // One flag per message, so a message given by several entries is listed once in
    // ChangedMessages, ascending through the loop at the end.
    std::vector<bool> changed(size_t(messages.Count()), false);
    // The line of the entry that last gave each message's code; -1: none yet.
    std::vector<int> givenOn(size_t(messages.Count()), -1);
    const AnsiUtf8Codec ansi;
    for (const TTranslationEntry &entry : entries) {
        const int index = indexOfCode.Find(entry.Code);
        if (index < 0) {
            ++report.Unknown;
            report.Notes.append({TImportNote::TKind::UnknownCode, entry.Code, entry.Line, -1, {}});
            continue;
        }
        // The reference is updated below, so a third entry with the code names the second one's
        // line, not the first's.
        int &earlierLine = givenOn[size_t(index)];
        if (earlierLine >= 0)
            report.Notes.append({TImportNote::TKind::CodeGivenAgain, entry.Code, entry.Line, index,
                                 QString::number(earlierLine)});
        earlierLine = entry.Line;
        // The notes the file carries: its note replaces the message's, its
        // silences are added (a tool that drops them loses none of ours).
        bool notesChanged = false;
        // The notes are set before the translation is looked at, so a skipped or refused entry
        // still leaves its note and silences behind. Silences are OR-ed in and never removed.
        if (!entry.Note.isEmpty() || entry.Ignored != 0) {
            TMessageNote note = marks.Of(entry.Code);
            if (!entry.Note.isEmpty())
                note.Text = ClippedNote(DecodeUtf8Text(entry.Note));
            note.Ignored |= entry.Ignored;
            notesChanged = marks.Set(entry.Code, note);
        }
        // An entry without a translation counts as applied only when it changed the notes.
        if (entry.Translation.isEmpty()) {
            if (notesChanged) {
                ++report.Applied;
                changed[size_t(index)] = true;
            } else {
                ++report.Unchanged;
            }
            continue;
        }
        const bool review = entry.State == TTranslationEntry::TState::NeedsReview;
        if (review && !options.ApplyNeedsReview) {
            ++report.Skipped;
            continue;
        }
        // A text of its own for each entry: the store keeps it as it is.
        QByteArray stored;
        qsizetype bad = 0;
        // On failure Bad is the byte offset of the first character the code page cannot hold,
        // which CharacterAt turns into one character for the note.
        if (!ansi.FromUtf8(entry.Translation, stored, &bad)) {
            ++report.Refused;
            report.Notes.append({TImportNote::TKind::CharacterNotStored, entry.Code, entry.Line, index,
                                 CharacterAt(entry.Translation, bad)});
            continue;
        }
        const bool textChanges = messages.TextView(index) != QByteArrayView(stored);
        // The length is only checked when the text would change, so a stored text equal to the
        // current one passes however long it is.
        if (textChanges && stored.size() > MaxTranslationLength) {
            ++report.Refused;
            report.Notes.append({TImportNote::TKind::TooLong, entry.Code, entry.Line, index,
                                 QString::number(stored.size())});
            continue;
        }

        const QByteArrayView original = OriginalOf(index, originals);
        // Without an original column the entry is never taken as made for another original.
        const bool otherOriginal = entry.HasOriginal && !ansi.Shows(entry.Original, original);
        bool markChanged = false;
        // SetKeptAsIs is called before the OR below, so it runs even when the clear already
        // changed the mark.
        if (QByteArrayView(stored) == original) {
            markChanged = marks.Clear(entry.Code); // untranslated: nothing to review
            // A final translation that is its own original: kept as is
            // (unless it has nothing to translate anyway).
            if (entry.State == TTranslationEntry::TState::Final && !otherOriginal
                && !HasNoLetterUtf8(entry.Translation))
                markChanged = marks.SetKeptAsIs(entry.Code) || markChanged;
        } else if (review) {
            // Previous original first, then the entry's original; with neither, the message's own
            // original is the mark.
            const QByteArray &previous = entry.HasPreviousOriginal ? entry.PreviousOriginal
                : entry.HasOriginal                                ? entry.Original
                                                                   : QByteArray();
            markChanged = marks.Mark(entry.Code, entry.HasPreviousOriginal || entry.HasOriginal
                                                     ? MarkableOr(ansi, previous, original)
                                                     : original.toByteArray());
        } else if (otherOriginal) {
            markChanged = marks.Mark(entry.Code, MarkableOr(ansi, entry.Original, original));
        } else if (entry.State == TTranslationEntry::TState::Final) {
            markChanged = marks.Clear(entry.Code);
        }
        if (textChanges)
            messages.SetTexts(index, stored);
        if (textChanges || markChanged || notesChanged) {
            ++report.Applied;
            changed[size_t(index)] = true;
        } else {
            ++report.Unchanged;
        }
        if (otherOriginal)
            report.Notes.append({TImportNote::TKind::OtherOriginal, entry.Code, entry.Line, index, {}});
        // The placeholder check runs only on a text that actually changed, against the message's
        // original.
        if (textChanges && HasPlaceholderProblem(original, stored))
            report.Notes.append({TImportNote::TKind::PlaceholderProblem, entry.Code, entry.Line, index,
                                 DescribePlaceholderProblem(FindPlaceholderProblem(original, stored))});
    }
    for (size_t i = 0; i < changed.size(); ++i) {
        if (changed[i])
            report.ChangedMessages.push_back(int(i));
    }
    return report;
}

QString DescribeImportNote(const TImportNote &note)
{
    switch (note.Kind) {
    case TImportNote::TKind::TooLong:
        return Format(GetMsg(QStringLiteral("ImportTooLong")), {note.Detail, MaxTranslationLength});
    case TImportNote::TKind::CharacterNotStored:
        return Format(GetMsg(QStringLiteral("ImportCharacterNotStored")), {note.Detail, CurrentCodePages().Ansi});
    case TImportNote::TKind::UnknownCode:
        return GetMsg(QStringLiteral("ImportUnknownCode"));
    case TImportNote::TKind::OtherOriginal:
        return GetMsg(QStringLiteral("ImportOtherOriginal"));
    case TImportNote::TKind::CodeGivenAgain:
        return Format(GetMsg(QStringLiteral("ImportCodeGivenAgain")), {note.Detail});
    case TImportNote::TKind::PlaceholderProblem:
        // PlaceholderProblem leaves the switch and takes the return below, which also answers any
        // other value.
        break;
    }
    return Format(GetMsg(QStringLiteral("ImportPlaceholderProblem")), {note.Detail});
}
