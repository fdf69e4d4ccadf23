#pragma once
// Where a memory is, as the user gives it: one string names either a file on
// this computer or a database on a PostgreSQL server.

#include "memory/TranslationMemory.h"

#include <QString>

#include <memory>

// Opens the memory Location names: empty, the user's own file
// (DefaultMemoryFile); "postgresql://user@host:port/database" (or
// "postgres://"), the team's memory on that server; anything else, the
// memory in that SQLite file, made when missing. Raises EMemoryError.
[[nodiscard]] std::unique_ptr<TTranslationMemory> OpenMemory(const QString &location);

// Whether Location names a memory on a server rather than a file.
[[nodiscard]] bool IsServerMemory(const QString &location);
