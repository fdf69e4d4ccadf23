#pragma once
// The user-interface text for a key, from the current language table.

#include <QString>

// The current table's text for Key, or Key itself when the table lacks it.
QString GetMsg(const QString &key);

// The key of the text that shows Count of something: Key + "One" for one
// (the singular, "StatusProblemsOne" = "%d placeholder problem"), Key
// itself for any other count (the plural).
QString CountKey(const QString &key, qint64 count);
