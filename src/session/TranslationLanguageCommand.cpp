/*
 * Runs the translation language command: reads the language stored for the file, lets the user
 * pick one, stores the choice, then compares the code pages the file is shown in with the
 * language's usual pair and offers to switch. Each settings access runs through TrySettings, so a
 * store that fails is logged and the command goes on with what it has.
 */
#include "session/TranslationLanguageCommand.h"

#include "session/DialogEntryPoints.h"
#include "settings/CodePageChoice.h"
#include "settings/ConfigUtils.h"
#include "settings/FileSettings.h"
#include "settings/TranslationLanguages.h"
#include "uitext/DlgUtils.h"

TLanguageChoice ChooseTranslationLanguage(const QString &fileName)
{
    QString code;
    TrySettings([&] { code = TranslationLanguage(fileName); });
    // A cancelled dialog returns the empty choice before anything is stored.
    if (!SelectTranslationLanguage(code))
        return {};
    TLanguageChoice choice{code, std::nullopt};
    TrySettings([&] { SetTranslationLanguage(fileName, code); });
    // When CodePagesFromEnvironment holds, the pair is left as it is and no question is asked.
    if (CodePagesFromEnvironment())
        return choice;
    CodePageNames shown;
    TrySettings([&] { shown = FileCodePages(fileName); });
    // The stored names are resolved through CodePagesForChoice, so an empty stored pair is
    // compared as the pages it comes to, not as empty names.
    shown = CodePagesForChoice(shown);
    const CodePageNames usual = UsualCodePages(code);
    if (usual.Ansi == shown.Ansi && usual.Oem == shown.Oem)
        return choice;
    if (ConfirmMsgFmt(QStringLiteral("SwitchCodePages"),
                      {LanguageCaption(code), usual.Ansi, usual.Oem, shown.Ansi, shown.Oem, usual.Ansi, usual.Oem}))
        choice.CodePages = usual;
    return choice;
}
