#include "translation/TranslationUpdate.h"

#include "msgfile/FileUtils.h"
#include "platform/OsError.h"
#include "translation/CodeIndex.h"
#include "translation/OriginalText.h"
#include "translation/TranslatedFile.h"

#include <cerrno>

TUpdateResult UpdateTranslation(const TMsgData &translated, const TMsgData &original, const TReviewMarks &marks,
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
