/*
 * Opens a translation memory from one location string. Server locations go to the PostgreSQL
 * store; anything else goes to the SQLite store, and an empty string means the default file.
 */
#include "memory/MemoryLocation.h"

#include "memory/PostgresMemoryStore.h"
#include "memory/SqliteMemoryStore.h"

std::unique_ptr<TTranslationMemory> OpenMemory(const QString &location)
{
    if (IsPostgresLocation(location))
        return std::make_unique<TTranslationMemory>(std::make_unique<TPostgresMemoryStore>(location));
    return std::make_unique<TTranslationMemory>(
        std::make_unique<TSqliteMemoryStore>(location.isEmpty() ? DefaultMemoryFile() : location));
}

bool IsServerMemory(const QString &location)
{
    return IsPostgresLocation(location);
}
