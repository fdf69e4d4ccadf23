#pragma once
// What the memory's two databases (SQLite, PostgreSQL) read the same way:
// the columns of a pair in their order, a pair out of such a row, and the
// list of "?" that binds a statement's values.

#include "memory/TranslationMemory.h"

#include <QString>

class QSqlQuery;

// "p.id, p.language, ...": the columns PairOfRow reads, of the table pair
// named p.
extern const char PairColumns[];

// The pair of the current row of Query, selected with PairColumns first.
[[nodiscard]] TMemoryPair PairOfRow(const QSqlQuery &query);

// "?,?,?" for Count values.
[[nodiscard]] QString SqlPlaceholders(qsizetype count);
