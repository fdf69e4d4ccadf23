#pragma once
// The languages a message file can be translated into: those Qt has locale
// data for, each by its BCP 47 primary code ("fr") and its English name
// ("French"), the name Qt gives (QLocale::languageToString).

#include "platform/CodePages.h"

#include <QList>
#include <QString>

struct TTranslationLanguage
{
    QString Code; // "fr", lower case
    QString Name; // "French"
};

// Every language, once per code, sorted by name.
[[nodiscard]] const QList<TTranslationLanguage> &TranslationLanguages();

// Code as the list has it ("FR" and " fr " give "fr"); empty when no
// language has that code.
[[nodiscard]] QString KnownLanguageCode(const QString &code);

// "French (fr)" (the row "LanguageCaption"); Code must be known.
[[nodiscard]] QString LanguageCaption(const QString &code);

// The code pages Windows uses for the language of Code (CodePagesForLanguage).
[[nodiscard]] CodePageNames UsualCodePages(const QString &code);
