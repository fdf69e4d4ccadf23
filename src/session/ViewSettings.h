#pragma once
// The main window's view as the translator leaves it, kept in the settings
// (section "Last" of AppIni): the four grid fonts, whether the toolbar shows,
// side by side, the messages shown and the code pages chosen. The window
// reads them all when it shows and writes them all when it hides; the code
// pages also at once when chosen, since lexivane-msg reads them too.
//
// Preferences never stop the program: a value that cannot be read keeps its
// default, and a store that cannot be read or written is logged
// (TrySettings).

#include "platform/CodePages.h"
#include "settings/FontRecord.h"
#include "translation/MessageFilter.h"

#include <array>

struct TViewSettings
{
    TFontRecord NormalFont = DefaultNamedFont(QStringLiteral("NormalFont"));
    TFontRecord TitleFont = DefaultNamedFont(QStringLiteral("TitleFont"));
    TFontRecord OriginFont = DefaultNamedFont(QStringLiteral("OriginFont"));
    TFontRecord ChangedFont = DefaultNamedFont(QStringLiteral("ChangedFont"));
    bool Toolbar = true;                         // "Toolbar"
    bool SideBySide = false;                     // "SideBySide"
    TMessageFilter Filter = TMessageFilter::All; // "Filter", as its number
    CodePageNames CodePages;                     // "CodePage"; empty names: the desktop's language

    // Every value from the settings; one the settings lack, or that holds
    // nothing this program wrote (a filter it does not know), keeps its
    // default.
    void Load();
    // Every value into the settings.
    void Save() const;
    // The code pages alone.
    void SaveCodePages() const;
};

// A grid font: its name in the settings ("NormalFont.Font.Size"), the key of
// its title in the font setup dialog, and where TViewSettings holds it.
struct TDisplayFont
{
    const char *Name;
    const char *TitleKey;
    TFontRecord TViewSettings::*Font;
};

// The four, in the order they are loaded, offered and saved.
inline constexpr std::array<TDisplayFont, 4> DisplayFonts = {{
    {"NormalFont", "NormalFontTitle", &TViewSettings::NormalFont},
    {"TitleFont", "TitleFontTitle", &TViewSettings::TitleFont},
    {"OriginFont", "OriginFontTitle", &TViewSettings::OriginFont},
    {"ChangedFont", "ChangedFontTitle", &TViewSettings::ChangedFont},
}};
