/*
 * Keeps translation pairs in one SQLite file through Qt's SQL module, in three tables: pairs,
 * words with a count of the pairs holding each, and postings that link words to pairs. The
 * constructor opens a named Qt connection and checks the file's application id and schema version
 * before anything is written. It then tunes the connection and creates the tables when the file is
 * new. Every other method runs prepared queries through TQuery on that connection, and TQuery
 * turns any failure into EMemoryError naming the file. Additions and removals each run in one
 * transaction that is rolled back when a step raises, so pairs, postings and word counts change
 * together.
 */
#include "memory/SqliteMemoryStore.h"

#include "base/Format.h"
#include "memory/MemoryRows.h"
#include "memory/PairDigest.h"
#include "uitext/MsgRes.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>

namespace {

// "LXVM": what marks a database file as a memory of Lexivane.
constexpr qint64 ApplicationId = 0x4C58564D;

// Every error here goes through this, so each message names the file inside the MemoryFileError
// text.
[[noreturn]] void Fail(const QString &fileName, const QString &why)
{
    throw EMemoryError(Format(GetMsg(QStringLiteral("MemoryFileError")), {fileName, why}));
}

// A prepared, forward-only query on the store's named connection that raises instead of returning
// false; the loops below bind and run one TQuery once per row, reusing its prepared statement.
class TQuery
{
public:
    // Passing false means the connection is fetched, not opened, since the constructor opened it;
    // a statement that does not prepare raises here, before any row is read or changed.
    TQuery(const QString &connection, const QString &fileName, const QString &sql)
        : m_query(QSqlDatabase::database(connection, false)), m_fileName(fileName)
    {
        m_query.setForwardOnly(true);
        if (!m_query.prepare(sql))
            Fail(m_fileName, m_query.lastError().text());
    }
    // Values bind by position in the order of the ? marks, so calls must follow the statement: the
    // pair insert binds eight.
    TQuery &Bind(const QVariant &value)
    {
        m_query.addBindValue(value);
        return *this;
    }
    void Run()
    {
        if (m_query.exec())
            return;
        // SQLITE_NOTADB: said in the words of a memory, not of SQLite.
        const QSqlError error = m_query.lastError();
        Fail(m_fileName, error.nativeErrorCode() == QLatin1String("26") ? GetMsg(QStringLiteral("MemoryNotOurs"))
                                                                         : error.text());
    }
    bool Next() { return m_query.next(); }
    // Done with the rows of the last run before the next.
    void Finish() { m_query.finish(); }
    QVariant Value(int column) const { return m_query.value(column); }
    const QSqlQuery &Row() const { return m_query; }
    // After INSERT OR IGNORE, 0 means the row was skipped because its digest was already stored.
    qint64 Affected() const { return m_query.numRowsAffected(); }
    QVariant LastId() const { return m_query.lastInsertId(); }

private:
    QSqlQuery m_query;
    QString m_fileName;
};

} // namespace

// A relative XDG_DATA_HOME is ignored like an unset one: with "data" set, the file is
// ~/.local/share/lexivane/memory.sqlite.
QString DefaultMemoryFile()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/lexivane/memory.sqlite");
}

// The path is made absolute so that messages and the -wal file Stats measures name the same file
// whatever the working folder becomes.
TSqliteMemoryStore::TSqliteMemoryStore(const QString &fileName) : m_fileName(QFileInfo(fileName).absoluteFilePath())
{
    // Qt names connections across the whole process; the atomic counter gives each store its own
    // name (lexivane-memory-1, lexivane-memory-2, …) even when stores are made on several threads.
    static std::atomic<int> connections{0};
    m_connection = QStringLiteral("lexivane-memory-%1").arg(++connections);
    const bool existed = QFileInfo::exists(m_fileName);
    // SQLite creates a missing file on open but not its folders.
    if (!existed)
        QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    {
        // The handle lives only in this block, so no handle is left when the catch below removes
        // the connection.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        if (!database.isValid())
            Fail(m_fileName, GetMsg(QStringLiteral("MemoryNoSqlite")));
        database.setDatabaseName(m_fileName);
        // A busy database is waited for (another program saving), not reported.
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!database.open())
            Fail(m_fileName, database.lastError().text());
    }
    try {
        // What the file is, before anything is written to it: a file that
        // is not a database fails this first read.
        const qint64 application = ReadNumber(QStringLiteral("PRAGMA application_id"));
        // A query that yields no row reads as 0 (see ReadNumber), which here means no tables.
        const qint64 tableCount = ReadNumber(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
        // This program's id is accepted; id 0 with no tables (a new or empty file) gets tables
        // made; id 0 with tables, or any other id, is refused unchanged.
        if (application != ApplicationId && (application != 0 || tableCount > 0))
            Fail(m_fileName, GetMsg(QStringLiteral("MemoryNotOurs")));
        if (application == ApplicationId) {
            const int found = int(ReadNumber(QStringLiteral("PRAGMA user_version")));
            // Equal or older versions open; a file at version 2 with SchemaVersion 1 is refused as
            // MemoryNewer.
            if (found > SchemaVersion)
                Fail(m_fileName, Format(GetMsg(QStringLiteral("MemoryNewer")), {found, SchemaVersion}));
        }
        // WAL lets other programs read while one writes; with WAL, synchronous=NORMAL may lose the
        // last commits on power loss but does not corrupt the file.
        TQuery(m_connection, m_fileName, QStringLiteral("PRAGMA journal_mode=WAL")).Run();
        TQuery(m_connection, m_fileName, QStringLiteral("PRAGMA synchronous=NORMAL")).Run();
        // A suggestion reads postings and pairs all over a large memory:
        // pages mapped and a cache of 64 MB rather than a read call each.
        TQuery(m_connection, m_fileName, QStringLiteral("PRAGMA cache_size=-65536")).Run();
        // A negative cache_size counts KiB, so -65536 is 64 MiB; mmap_size is in bytes, here 1
        // GiB.
        TQuery(m_connection, m_fileName, QStringLiteral("PRAGMA mmap_size=1073741824")).Run();
        // An existing memory keeps its tables; only a new file goes on.
        if (application == ApplicationId)
            return;
        // digest UNIQUE is what lets AddPairs skip a pair already stored, and posting is WITHOUT
        // ROWID so its (term, pair) key is the row itself.
        for (const char *sql : {
                 "PRAGMA application_id = 1280857677",
                 "CREATE TABLE pair(id INTEGER PRIMARY KEY, language TEXT NOT NULL, original TEXT NOT NULL,"
                 " translation TEXT NOT NULL, origin_file TEXT NOT NULL, origin_code INTEGER, seen INTEGER NOT NULL,"
                 " digest BLOB NOT NULL UNIQUE, original_digest BLOB NOT NULL)",
                 "CREATE INDEX pair_original ON pair(original_digest)",
                 "CREATE INDEX pair_origin ON pair(origin_file)",
                 "CREATE INDEX pair_language ON pair(language)",
                 "CREATE TABLE term(id INTEGER PRIMARY KEY, text TEXT NOT NULL UNIQUE, pairs INTEGER NOT NULL)",
                 "CREATE TABLE posting(term INTEGER NOT NULL, pair INTEGER NOT NULL, PRIMARY KEY(term, pair))"
                 " WITHOUT ROWID",
                 "PRAGMA user_version = 1"})
            TQuery(m_connection, m_fileName, QString::fromLatin1(sql)).Run();
        static_assert(ApplicationId == 1280857677, "the pragma above writes this number");
    } catch (...) {
        // A constructor that raises runs no destructor, so the connection is closed and removed
        // here, leaving no named connection behind.
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
        throw;
    }
}

// Yields 0 when the query returns no row; the constructor counts on that for a new file.
qint64 TSqliteMemoryStore::ReadNumber(const QString &sql)
{
    TQuery query(m_connection, m_fileName, sql);
    query.Run();
    return query.Next() ? query.Value(0).toLongLong() : 0;
}

TSqliteMemoryStore::~TSqliteMemoryStore()
{
    {
        // The handle is dropped before removeDatabase, which warns about a connection still in
        // use.
        QSqlDatabase database = QSqlDatabase::database(m_connection, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

// terms[i] holds the words of pairs[i]. The return counts only newly stored pairs. A pair already
// stored (same digest) is not added again; instead its seen time becomes the later of the two. For
// example, stored with seen 100 and added again with 200, it keeps one row with seen 200 and adds
// 0.
qint64 TSqliteMemoryStore::AddPairs(const std::vector<TMemoryPair> &pairs, const std::vector<QStringList> &terms)
{
    QSqlDatabase database = QSqlDatabase::database(m_connection, false);
    if (!database.transaction())
        Fail(m_fileName, database.lastError().text());
    qint64 added = 0;
    try {
        TQuery insert(m_connection, m_fileName,
                      QStringLiteral("INSERT OR IGNORE INTO pair(language, original, translation, origin_file,"
                                     " origin_code, seen, digest, original_digest) VALUES(?,?,?,?,?,?,?,?)"));
        TQuery seen(m_connection, m_fileName, QStringLiteral("UPDATE pair SET seen = max(seen, ?) WHERE digest = ?"));
        // The new pairs of each word, in the order they were stored: a word
        // is counted and looked up once for the whole batch, and its
        // postings go in ascending, each after the last (a large import
        // appends rather than inserting all over the table).
        QHash<QString, std::vector<qint64>> newPairsOfTerm;
        for (size_t i = 0; i < pairs.size(); ++i) {
            const TMemoryPair &pair = pairs[i];
            const QByteArray digest = PairDigest(pair.Language, pair.Original, pair.Translation);
            insert.Bind(pair.Language).Bind(pair.Original).Bind(pair.Translation).Bind(pair.OriginFile);
            // A null typed as qint64 stores origin_code as NULL when the pair has no origin code.
            insert.Bind(pair.OriginCode ? QVariant(qint64(*pair.OriginCode)) : QVariant(QMetaType::fromType<qint64>()));
            insert.Bind(pair.Seen.toSecsSinceEpoch()).Bind(digest).Bind(OriginalDigest(pair.Language, pair.Original));
            insert.Run();
            if (insert.Affected() == 0) {
                seen.Bind(pair.Seen.toSecsSinceEpoch()).Bind(digest).Run();
                continue;
            }
            ++added;
            // lastInsertId holds the new id only after a real insert, hence the Affected check
            // above.
            const qint64 id = insert.LastId().toLongLong();
            for (const QString &text : terms[i])
                newPairsOfTerm[text].push_back(id);
        }
        // One upsert per word for the whole batch: a new word starts with the number of its new
        // pairs, and a stored word gains them (count 5, three new pairs, gives 8); RETURNING
        // yields the id either way.
        TQuery term(m_connection, m_fileName,
                    QStringLiteral("INSERT INTO term(text, pairs) VALUES(?, ?)"
                                   " ON CONFLICT(text) DO UPDATE SET pairs = pairs + excluded.pairs RETURNING id"));
        TQuery posting(m_connection, m_fileName, QStringLiteral("INSERT OR IGNORE INTO posting(term, pair) VALUES(?,?)"));
        for (auto it = newPairsOfTerm.cbegin(); it != newPairsOfTerm.cend(); ++it) {
            term.Bind(it.key()).Bind(qint64(it.value().size())).Run();
            if (!term.Next())
                Fail(m_fileName, QStringLiteral("no term id"));
            const QVariant termId = term.Value(0);
            // The RETURNING row is read, so the statement is released before it runs for the next
            // word.
            term.Finish();
            for (const qint64 pair : it.value())
                posting.Bind(termId).Bind(pair).Run();
        }
    } catch (...) {
        database.rollback();
        throw;
    }
    // A failed commit raises, so added is returned only once the pairs are stored.
    if (!database.commit())
        Fail(m_fileName, database.lastError().text());
    return added;
}

// The index on original_digest finds candidates, and the original itself is compared too, so only
// that exact text matches; the newest seen comes first, with id breaking ties.
std::vector<TMemoryPair> TSqliteMemoryStore::ExactPairs(const QString &original, const QString &language)
{
    // "+p.language": the language narrows nothing in a memory of one
    // language, and its index must not be taken over the original's.
    TQuery query(m_connection, m_fileName,
                 QStringLiteral("SELECT %1 FROM pair p WHERE p.original_digest = ? AND +p.language = ?"
                                " AND p.original = ? ORDER BY p.seen DESC, p.id")
                     .arg(QLatin1String(PairColumns)));
    query.Bind(OriginalDigest(language, original)).Bind(language).Bind(original).Run();
    std::vector<TMemoryPair> pairs;
    while (query.Next())
        pairs.push_back(PairOfRow(query.Row()));
    return pairs;
}

std::vector<qint64> TSqliteMemoryStore::TermPairs(const QStringList &terms)
{
    // Counts are given in the order of terms, with 0 for a word the memory lacks: ["a","b"] with
    // only "b", held by 4 pairs, gives [0, 4].
    std::vector<qint64> counts(size_t(terms.size()), 0);
    if (terms.isEmpty())
        return counts;
    TQuery query(m_connection, m_fileName,
                 QStringLiteral("SELECT text, pairs FROM term WHERE text IN (%1)").arg(SqlPlaceholders(terms.size())));
    for (const QString &term : terms)
        query.Bind(term);
    query.Run();
    while (query.Next()) {
        const qsizetype at = terms.indexOf(query.Value(0).toString());
        if (at >= 0)
            counts[size_t(at)] = query.Value(1).toLongLong();
    }
    return counts;
}

std::vector<TMemoryPair> TSqliteMemoryStore::PairsWithTerms(const QStringList &terms, const QString &language,
                                                            int limit)
{
    // First the pairs that hold most of the words, from the postings alone
    // (their key holds all that is asked), then only those pairs' rows: a
    // word many pairs hold costs a count per pair, not a read of each
    // pair. The language is asked of the rows; should other languages have
    // crowded this one out of the first answer, all the pairs of the words
    // are asked again together with their language.
    const int wanted = 4 * limit;
    TQuery best(m_connection, m_fileName,
                QStringLiteral("SELECT t.pair, count(*) AS hits FROM posting t"
                               " WHERE t.term IN (SELECT id FROM term WHERE text IN (%1))"
                               " GROUP BY t.pair ORDER BY hits DESC, t.pair LIMIT ?")
                    .arg(SqlPlaceholders(terms.size())));
    for (const QString &term : terms)
        best.Bind(term);
    best.Bind(wanted).Run();
    std::vector<qint64> ids;
    // Each id's place in the ranking by hits; the IN query returns rows in no set order, so the
    // sort below restores this one.
    QHash<qint64, int> rank;
    while (best.Next()) {
        rank.insert(best.Value(0).toLongLong(), int(ids.size()));
        ids.push_back(best.Value(0).toLongLong());
    }
    std::vector<TMemoryPair> pairs;
    if (!ids.empty()) {
        TQuery rows(m_connection, m_fileName,
                    QStringLiteral("SELECT %1 FROM pair p WHERE p.id IN (%2) AND +p.language = ?")
                        .arg(QLatin1String(PairColumns), SqlPlaceholders(qsizetype(ids.size()))));
        for (const qint64 id : ids)
            rows.Bind(id);
        rows.Bind(language).Run();
        while (rows.Next())
            pairs.push_back(PairOfRow(rows.Row()));
        std::sort(pairs.begin(), pairs.end(),
                  [&rank](const TMemoryPair &a, const TMemoryPair &b) { return rank.value(a.Id) < rank.value(b.Id); });
    }
    // Done when enough pairs of the language were found, or when fewer than wanted ids came back,
    // since then every pair holding a word was already seen. Limit 5 with 20 ids but only 3 in the
    // language falls through to the joined query.
    if (int(pairs.size()) >= limit || int(ids.size()) < wanted) {
        if (int(pairs.size()) > limit)
            pairs.resize(size_t(limit));
        return pairs;
    }
    TQuery query(m_connection, m_fileName,
                 QStringLiteral("SELECT %1, count(*) AS hits FROM posting t JOIN term w ON w.id = t.term"
                                " JOIN pair p ON p.id = t.pair WHERE w.text IN (%2) AND +p.language = ?"
                                " GROUP BY t.pair ORDER BY hits DESC, p.seen DESC, p.id LIMIT ?")
                     .arg(QLatin1String(PairColumns), SqlPlaceholders(terms.size())));
    for (const QString &term : terms)
        query.Bind(term);
    query.Bind(language).Bind(limit).Run();
    pairs.clear();
    while (query.Next())
        pairs.push_back(PairOfRow(query.Row()));
    return pairs;
}

// condition holds one ? that value binds. terms must give the same words as when each pair was
// added, so that postings are found and counts fall by exactly one per pair. The return counts
// deleted pairs.
qint64 TSqliteMemoryStore::RemoveWhere(const QString &condition, const QVariant &value,
                                       const std::function<QStringList(const QString &)> &terms)
{
    QSqlDatabase database = QSqlDatabase::database(m_connection, false);
    if (!database.transaction())
        Fail(m_fileName, database.lastError().text());
    qint64 removed = 0;
    try {
        TQuery select(m_connection, m_fileName,
                      QStringLiteral("SELECT id, original FROM pair WHERE %1").arg(condition));
        select.Bind(value).Run();
        std::vector<std::pair<qint64, QString>> doomed;
        // All targets are read before any delete, so this select's rows come from the table as it
        // was.
        while (select.Next())
            doomed.emplace_back(select.Value(0).toLongLong(), select.Value(1).toString());
        TQuery posting(m_connection, m_fileName,
                       QStringLiteral("DELETE FROM posting WHERE pair = ? AND term = (SELECT id FROM term WHERE text = ?)"));
        TQuery term(m_connection, m_fileName, QStringLiteral("UPDATE term SET pairs = pairs - 1 WHERE text = ?"));
        TQuery pair(m_connection, m_fileName, QStringLiteral("DELETE FROM pair WHERE id = ?"));
        for (const auto &[id, original] : doomed) {
            // Per pair: drop its postings, lower each word's count, then delete the pair itself.
            for (const QString &text : terms(original)) {
                posting.Bind(id).Bind(text).Run();
                term.Bind(text).Run();
            }
            pair.Bind(id).Run();
            removed += pair.Affected();
        }
        // Words left with no pair are deleted, so the word table does not keep words that no pair
        // holds.
        TQuery(m_connection, m_fileName, QStringLiteral("DELETE FROM term WHERE pairs <= 0")).Run();
    } catch (...) {
        database.rollback();
        throw;
    }
    if (!database.commit())
        Fail(m_fileName, database.lastError().text());
    return removed;
}

qint64 TSqliteMemoryStore::Remove(qint64 id, const std::function<QStringList(const QString &)> &terms)
{
    return RemoveWhere(QStringLiteral("id = ?"), id, terms);
}

qint64 TSqliteMemoryStore::RemoveLanguage(const QString &language,
                                          const std::function<QStringList(const QString &)> &terms)
{
    return RemoveWhere(QStringLiteral("language = ?"), language, terms);
}

qint64 TSqliteMemoryStore::RemoveOrigin(const QString &originFile,
                                        const std::function<QStringList(const QString &)> &terms)
{
    return RemoveWhere(QStringLiteral("origin_file = ?"), originFile, terms);
}

void TSqliteMemoryStore::ForEachPair(const std::function<void(const TMemoryPair &)> &visit)
{
    // Rows come in id order, the order they were stored; visit is called while the query is still
    // open.
    TQuery query(m_connection, m_fileName, QStringLiteral("SELECT %1 FROM pair p ORDER BY p.id").arg(QLatin1String(PairColumns)));
    query.Run();
    while (query.Next())
        visit(PairOfRow(query.Row()));
}

// Pairs per language, sorted by language, and their total; Bytes is the file plus its -wal file,
// and a missing -wal adds 0.
TMemoryStats TSqliteMemoryStore::Stats()
{
    TMemoryStats stats;
    TQuery query(m_connection, m_fileName,
                 QStringLiteral("SELECT language, count(*) FROM pair GROUP BY language ORDER BY language"));
    query.Run();
    while (query.Next()) {
        stats.Languages.emplace_back(query.Value(0).toString(), query.Value(1).toLongLong());
        stats.Pairs += query.Value(1).toLongLong();
    }
    for (const QString &file : {m_fileName, m_fileName + QStringLiteral("-wal")})
        stats.Bytes += QFileInfo(file).size();
    return stats;
}
