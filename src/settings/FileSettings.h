#pragma once
// What the translator chose for each message file, kept in the user's
// settings by the file's full path: the language the file is translated
// into and the pair of code pages its texts are in. The last language
// chosen is the language of a file without one of its own, and the last
// pair chosen (the program-wide choice of CodePageChoice) the pair of a file
// without its own.
//
// Kept below "Last\Files": a key per file named by a hash of its full path
// (key names ignore letter case, paths do not), holding the path itself
// ("FileName"), "TranslationLanguage" and "CodePage" (as CodePageChoice
// writes a pair); "Order" in "Last\Files" lists those keys, the file set
// last first. The last language chosen is "TranslationLanguage" in "Last".
// Only the MaxRememberedFiles files set last are kept: setting another
// drops the oldest.
//
// Reading leaves the settings as they are (lexivane-msg reads them too) and
// raises ERegistryException when they cannot be read; writing raises what
// the settings store raises.

#include "platform/CodePages.h"

#include <QString>

inline constexpr int MaxRememberedFiles = 100;

// The language code of FileName ("fr"), else the last one chosen, else
// empty: not chosen.
[[nodiscard]] QString TranslationLanguage(const QString &fileName);
// Code becomes FileName's language, and the language of files without one.
void SetTranslationLanguage(const QString &fileName, const QString &code);

// The code pages of FileName, else the program-wide choice (empty names: the
// desktop's language).
[[nodiscard]] CodePageNames FileCodePages(const QString &fileName);
// Pages become FileName's pair, and the program-wide choice.
void SetFileCodePages(const QString &fileName, const CodePageNames &pages);

// What FileName has of its own goes to NewName too (a file saved under
// another name stays in its language and code pages).
void CopyFileSettings(const QString &fileName, const QString &newName);
