/*
 * Reads the location through PeekSetting, so reading leaves the settings as they are, and writes
 * it through the store; both trim it.
 */
#include "settings/MemorySetting.h"

#include "settings/ConfigUtils.h"

namespace {

const QString LocationIdent = QStringLiteral("MemoryLocation");

} // namespace

QString MemoryLocationSetting()
{
    return PeekSetting(LastSection, LocationIdent).value_or(QString()).trimmed();
}

void SetMemoryLocationSetting(const QString &location)
{
    AppIni().WriteString(LastSection, LocationIdent, location.trimmed());
}
