#pragma once
// The words of the main window's status bar.

#include <QString>

class TShownMessages;
class TTranslationStatus;

// "3162 messages · 1204 translated (38%) · 12 placeholder problems", how
// many have a warning when any do ("5 warnings"), how many need review when
// any do ("7 need review"), and while a filter is on,
// how many messages it shows ("40 shown"); a count of one in the singular
// ("1 placeholder problem").
[[nodiscard]] QString StatusCountsText(const TTranslationStatus &status, const TShownMessages &shown);

// The open file's language: "French (fr)", or "Language: not chosen" for an
// empty code; with the package that would bring its dictionary while
// spelling is off for want of one: "German (de) · spelling off: install
// hunspell-de-de".
[[nodiscard]] QString StatusLanguageText(const QString &code, const QString &spellingPackage = QString());

// The translated share, whole percents rounded down: "38%"; "<1%" while
// some but not one percent are translated, so that a start shows.
[[nodiscard]] QString TranslatedShareText(const TTranslationStatus &status);
