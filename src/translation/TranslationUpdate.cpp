#include "translation/TranslationUpdate.h"

#include "msgfile/FileUtils.h"
#include "platform/OsError.h"
#include "translation/CodeIndex.h"
#include "translation/OriginalText.h"
#include "translation/TranslatedFile.h"

#include <cerrno>

namespace {

// Carries the notes of Translated's messages to the messages of the same
// code in NewMessages: the translator's note always, kept as is and the
// silenced checks only while the original is unchanged (a changed original
// is to be looked at again).
void CarryNotes(const TMsgData &translated, const TMsgData &original, const TMessageNotes &notes,
                const TMsgData &newMessages, TMessageNotes &carried)
{
    TCodeIndex oldIndex(translated);
    for (int i = 0; i < newMessages.Count(); ++i) {
        const quint32 code = newMessages.Codes(i);
        const int found = oldIndex.Find(code);
        if (found < 0)
            continue;
        const TMessageNote note = notes.Of(code);
        TMessageNote next = carried.Of(code); // its review mark
        next.Text = note.Text;
        if (OriginalOf(found, original) == newMessages.TextView(i)) {
            next.KeptAsIs = note.KeptAsIs;
            next.Ignored = note.Ignored;
        }
        carried.Set(code, next);
    }
}

} // namespace

TUpdateResult UpdateTranslation(const TMsgData &translated, const TMsgData &original, const TMessageNotes &marks,
                                const TMsgData &newMessages)
{
    TUpdateResult result;
    result.Messages = newMessages.Clone();
    TMsgData &out = *result.Messages;

    // The translated messages by code, the first of each code.
    TCodeIndex translatedIndex(translated, [&](int i) { return IsTranslated(translated, original, i); });
    for (int i = 0; i < out.Count(); ++i) {
        const quint32 code = out.Codes(i);
        const int found = translatedIndex.Find(code);
        const QByteArrayView newText = newMessages.TextView(i);
        if (found < 0 || translated.TextView(found) == newText) {
            ++result.Untranslated;
            continue;
        }
        out.SetTexts(i, translated.Texts(found));
        const std::optional<QByteArray> marked = marks.IsEmpty() ? std::nullopt : marks.PreviousOriginal(code);
        const QByteArrayView madeFor = OriginalOf(found, original);
        if (!marked && madeFor == newText) {
            ++result.Carried;
            continue;
        }
        result.Marks.Mark(code, marked ? *marked : madeFor.toByteArray());
        ++result.NeedsReview;
    }
    if (!marks.IsEmpty())
        CarryNotes(translated, original, marks, newMessages, result.Marks);
    // The translated messages whose code NEW no longer has.
    result.DroppedCodes = translatedIndex.NeverFound();
    result.Dropped = int(result.DroppedCodes.size());
    return result;
}

void SaveUpdatedTranslation(const QString &outName, const QString &newFileName, const TUpdateResult &result)
{
    if (FileExists(outName) || FileExists(InitialBackupName(outName)))
        RaiseOSError(EEXIST);
    // The initial backup, the file and its review file appear together.
    TFileUnit unit(outName);
    unit.Copy(InitialBackupName(outName), newFileName, TFileUnit::TPlace::CreateNew);
    AddTranslatedFile(unit, outName, *result.Messages, result.Marks, TFileUnit::TPlace::CreateNew);
    unit.Commit();
}
