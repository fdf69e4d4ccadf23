/*
 * Builds the list of languages from Qt's locale data once per run, then checks codes against it,
 * captions them and maps them to code pages.
 */
#include "settings/TranslationLanguages.h"

#include "base/Format.h"
#include "uitext/MsgRes.h"

#include <QLocale>
#include <algorithm>

namespace {

QList<TTranslationLanguage> LanguagesQtKnows()
{
    QList<TTranslationLanguage> languages;
    for (int value = QLocale::C + 1; value <= QLocale::LastLanguage; ++value) {
        const auto language = static_cast<QLocale::Language>(value);
        const QLocale locale(language);
        // Without locale data Qt gives another locale: no language of ours.
        if (locale.language() != language)
            continue;
        // The primary code is the locale name up to its first underscore: "fr_FR" gives "fr".
        const QString code = locale.name().section(QLatin1Char('_'), 0, 0);
        // Several enumerators can give the same code; the first met keeps it and the later ones
        // are skipped, so each code appears once.
        const bool known = std::any_of(languages.cbegin(), languages.cend(),
                                       [&code](const TTranslationLanguage &other) { return other.Code == code; });
        if (!known)
            languages.append({code, QLocale::languageToString(language)});
    }
    // Sorted by English name ignoring case, after the duplicates are gone.
    std::sort(languages.begin(), languages.end(), [](const TTranslationLanguage &a, const TTranslationLanguage &b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
    return languages;
}

} // namespace

const QList<TTranslationLanguage> &TranslationLanguages()
{
    // Built on the first call and shared by every later one.
    static const QList<TTranslationLanguage> languages = LanguagesQtKnows();
    return languages;
}

QString KnownLanguageCode(const QString &code)
{
    // Trimmed and lowered before the search, so " FR " finds "fr" and the code returned is the
    // list's own form.
    const QString wanted = code.trimmed().toLower();
    for (const TTranslationLanguage &language : TranslationLanguages()) {
        if (language.Code == wanted)
            return wanted;
    }
    return QString();
}

QString LanguageCaption(const QString &code)
{
    // The caption's name comes from QLocale again rather than from the list.
    return Format(GetMsg(QStringLiteral("LanguageCaption")),
                  {QLocale::languageToString(QLocale(code).language()), code});
}

CodePageNames UsualCodePages(const QString &code)
{
    return CodePagesForLanguage(QLocale(code).language());
}
