#pragma once
// Options > Translation language...: the language the open file is
// translated into, and the code pages that go with it, as the session
// decides them; the window shows the answer.

#include "platform/CodePages.h"

#include <QString>
#include <optional>

struct TLanguageChoice
{
    QString Language;                        // the code chosen; empty when the dialog was cancelled
    std::optional<CodePageNames> CodePages;  // the pair to show the file in from now on, when it changes
};

// Asks for FileName's language in the translation language dialog, its
// language selected, and remembers the one chosen for the file and as the
// language of files without their own. When that language is usually
// written in other code pages than those the file is shown in (and the
// environment variables do not choose them), asks whether to show it in
// those ("SwitchCodePages"); Yes gives that pair.
[[nodiscard]] TLanguageChoice ChooseTranslationLanguage(const QString &fileName);
