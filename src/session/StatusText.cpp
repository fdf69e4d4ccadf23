/*
 * Builds the status bar's texts from message resources: the counts joined by the StatusSeparator
 * text, the translated share, and the language. Each count goes through Counted, which picks the
 * singular or plural key for its number.
 */
#include "session/StatusText.h"

#include "base/Format.h"
#include "settings/TranslationLanguages.h"
#include "translation/MessageFilter.h"
#include "translation/TranslationStatus.h"
#include "uitext/MsgRes.h"

#include <QStringList>

namespace {

// Key's text for Count, singular or plural.
QString Counted(const QString &key, int count)
{
    return Format(GetMsg(CountKey(key, count)), {count});
}

} // namespace

QString TranslatedShareText(const TTranslationStatus &status)
{
    // 3 translated of 3162 is 0.09%, which rounds down to 0, so the under-one-percent text shows
    // instead of 0%.
    if (status.Translated() > 0 && status.TranslatedPercent() == 0)
        return GetMsg(QStringLiteral("StatusShareUnder1"));
    return Format(GetMsg(QStringLiteral("StatusShare")), {status.TranslatedPercent()});
}

QString StatusCountsText(const TTranslationStatus &status, const TShownMessages &shown)
{
    const QString translated =
        Format(GetMsg(QStringLiteral("StatusTranslated")), {status.Translated(), TranslatedShareText(status)});
    // The message, translated and problem counts always show, even at zero; warnings, needs-review
    // and the shown count appear only when they apply.
    QStringList parts{Counted(QStringLiteral("StatusMessages"), status.Messages()), translated,
                      Counted(QStringLiteral("StatusProblems"), status.Problems())};
    if (status.Warnings() > 0)
        parts << Counted(QStringLiteral("StatusWarnings"), status.Warnings());
    if (status.NeedsReview() > 0)
        parts << Counted(QStringLiteral("StatusNeedsReview"), status.NeedsReview());
    if (!shown.ShowsAll())
        parts << Format(GetMsg(QStringLiteral("StatusShown")), {shown.Count()});
    return parts.join(GetMsg(QStringLiteral("StatusSeparator")));
}

QString StatusLanguageText(const QString &code, const QString &spellingPackage)
{
    if (code.isEmpty())
        return GetMsg(QStringLiteral("StatusNoLanguage"));
    // With no package named, the caption stands alone.
    if (spellingPackage.isEmpty())
        return LanguageCaption(code);
    return LanguageCaption(code) + GetMsg(QStringLiteral("StatusSeparator"))
        + Format(GetMsg(QStringLiteral("StatusSpellingOff")), {spellingPackage});
}
