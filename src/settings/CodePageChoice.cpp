/*
 * Turns code page pairs into the comma-joined text the settings hold and back again, accepting
 * only the offered pairs, and resolves a choice into the pages actually used. An empty ANSI name
 * stands for the desktop's language throughout: it is written as empty text, and empty text is
 * read back as empty names.
 */
#include "settings/CodePageChoice.h"

#include "settings/ConfigUtils.h"

namespace {

const QString CodePageIdent = QStringLiteral("CodePage");
const QChar Separator = QLatin1Char(',');

} // namespace

const QList<TCodePageChoice> &CodePageChoices()
{
    static const QList<TCodePageChoice> choices = {
        {QStringLiteral("CodePageWestern"), {QStringLiteral("windows-1252"), QStringLiteral("IBM437")}},
        {QStringLiteral("CodePageCentral"), {QStringLiteral("windows-1250"), QStringLiteral("IBM852")}},
        {QStringLiteral("CodePageCyrillic"), {QStringLiteral("windows-1251"), QStringLiteral("IBM866")}},
        {QStringLiteral("CodePageGreek"), {QStringLiteral("windows-1253"), QStringLiteral("IBM737")}},
        {QStringLiteral("CodePageTurkish"), {QStringLiteral("windows-1254"), QStringLiteral("IBM857")}},
        {QStringLiteral("CodePageBaltic"), {QStringLiteral("windows-1257"), QStringLiteral("IBM775")}},
    };
    return choices;
}

QString CodePageChoiceText(const CodePageNames &choice)
{
    // Only Ansi decides: a pair with an empty Ansi writes empty text whatever its Oem holds.
    return choice.Ansi.isEmpty() ? QString() : choice.Ansi + Separator + choice.Oem;
}

std::optional<CodePageNames> CodePageChoiceFromText(const QString &text)
{
    if (text.isEmpty())
        return CodePageNames();
    for (const TCodePageChoice &choice : CodePageChoices()) {
        // The match is exact text: "windows-1251,IBM866" matches, while "Windows-1251,ibm866" or
        // added spaces do not.
        if (text == CodePageChoiceText(choice.Pages))
            return choice.Pages;
    }
    return std::nullopt;
}

CodePageNames StoredCodePageChoice()
{
    // A missing value and text that matches no pair both give empty names.
    return CodePageChoiceFromText(PeekSetting(LastSection, CodePageIdent).value_or(QString())).value_or(CodePageNames());
}

void StoreCodePageChoice(const CodePageNames &choice)
{
    AppIni().WriteString(LastSection, CodePageIdent, CodePageChoiceText(choice));
}

CodePageNames CodePagesForChoice(const CodePageNames &choice)
{
    // A pair missing either name is treated as no choice at all.
    if (choice.Ansi.isEmpty() || choice.Oem.isEmpty())
        return DefaultCodePages();
    return EnvironmentCodePages(choice);
}

void ApplyCodePageChoice(const CodePageNames &choice)
{
    const CodePageNames pages = CodePagesForChoice(choice);
    SetCodePages(pages.Ansi, pages.Oem);
}
