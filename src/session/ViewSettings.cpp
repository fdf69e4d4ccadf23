/*
 * Loads and saves the view settings one value at a time, each inside its own TrySettings, so a
 * value that fails to read or write is logged and the rest still go through. Fonts are handled
 * through the member pointers of DisplayFonts, in that order. The code pages have a save of their
 * own, which Save calls and which can also be called alone.
 */
#include "session/ViewSettings.h"

#include "settings/CodePageChoice.h"
#include "settings/ConfigUtils.h"

namespace {

const QString ToolbarIdent = QStringLiteral("Toolbar");
const QString SideBySideIdent = QStringLiteral("SideBySide");
const QString FilterIdent = QStringLiteral("Filter");

// The filter stored as its number; any other number shows every message.
TMessageFilter FilterFromNumber(int value)
{
    // Only these five numbers are taken as stored; any other number, such as 99, falls back to
    // All.
    for (const TMessageFilter filter : {TMessageFilter::Untranslated, TMessageFilter::Translated,
                                        TMessageFilter::Problems, TMessageFilter::NeedsReview, TMessageFilter::Warnings}) {
        if (value == int(filter))
            return filter;
    }
    return TMessageFilter::All;
}

} // namespace

void TViewSettings::Load()
{
    for (const TDisplayFont &font : DisplayFonts)
        TrySettings([this, &font] { LoadNamedFont(QLatin1String(font.Name), this->*font.Font); });
    TrySettings([this] { Toolbar = AppIni().ReadBool(LastSection, ToolbarIdent, Toolbar); });
    TrySettings([this] { SideBySide = AppIni().ReadBool(LastSection, SideBySideIdent, SideBySide); });
    // The current Filter is the default, so a missing or unparsable value keeps it, since
    // ReadInteger then returns the default.
    TrySettings([this] { Filter = FilterFromNumber(AppIni().ReadInteger(LastSection, FilterIdent, int(Filter))); });
    TrySettings([this] { CodePages = StoredCodePageChoice(); });
}

void TViewSettings::Save() const
{
    for (const TDisplayFont &font : DisplayFonts)
        TrySettings([this, &font] { SaveNamedFont(QLatin1String(font.Name), this->*font.Font); });
    TrySettings([this] { AppIni().WriteBool(LastSection, ToolbarIdent, Toolbar); });
    TrySettings([this] { AppIni().WriteBool(LastSection, SideBySideIdent, SideBySide); });
    TrySettings([this] { AppIni().WriteInteger(LastSection, FilterIdent, int(Filter)); });
    SaveCodePages();
}

void TViewSettings::SaveCodePages() const
{
    TrySettings([this] { StoreCodePageChoice(CodePages); });
}
