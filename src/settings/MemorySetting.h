#pragma once
// Which translation memory the editor opens: "MemoryLocation" in "Last", a
// location as OpenMemory reads it (a memory file, or a team's memory on a
// server, "postgresql://user@host:port/database"). Empty or absent: the
// user's own memory file.
//
// Reading leaves the settings as they are and raises ERegistryException
// when they cannot be read; writing raises what the settings store raises.

#include <QString>

[[nodiscard]] QString MemoryLocationSetting();
void SetMemoryLocationSetting(const QString &location);
