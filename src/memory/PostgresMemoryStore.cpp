/*
 * Keeps the translation memory in a PostgreSQL database through Qt's QPSQL driver, with a term
 * index over pairs. ParsePostgresLocation reads a URL-style location into connection settings and
 * a password-free form for messages. The constructor connects, then Prepare makes or checks the
 * tables under an advisory lock. Reads go through Read and writes through Transaction, both
 * reconnecting first when m_broken is set. Failures are raised through Fail, which sets m_broken
 * and throws EMemoryError.
 */
#include "memory/PostgresMemoryStore.h"

#include "base/Format.h"
#include "memory/MemoryRows.h"
#include "memory/PairDigest.h"
#include "uitext/MsgRes.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <type_traits>
#include <map>

namespace {

// The name the version table gives the program whose tables these are.
const char Application[] = "Lexivane";
// The advisory lock that makes the first connections of several programs
// make the tables one after the other ("LXVM").
constexpr qint64 TablesLock = 0x4C58564D;

// A libpq keyword value, quoted for a connection string.
QString Quoted(QString value)
{
    // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
    // doubled: it's becomes 'it\'s'.
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

QString Decoded(const QString &text)
{
    // Percent-decodes a URL part, so a user or password may carry reserved characters such as "@"
    // written as %40.
    return QUrl::fromPercentEncoding(text.toUtf8());
}

// A server's error in one line: libpq's messages run over several.
QString OneLine(const QSqlError &error)
{
    // databaseText is the server's own message; the driver's text is the fallback when it is
    // empty.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    // Each line break, together with the blanks around it, becomes one space.
    return text.replace(QRegularExpression(QStringLiteral("\\s*\\n\\s*")), QStringLiteral(" "));
}

// Wraps a QSqlQuery on the store's named connection and sends prepare and exec failures to a
// callback that throws, so callers chain Bind and Run without checking results. Values bind by
// position in the order of Bind calls, and the loops in AddPairs and RemoveWhere bind and run the
// same prepared query again and again.
class TQuery
{
public:
    TQuery(const QString &connection, const std::function<void(const QString &)> &fail, const QString &sql)
        : m_query(QSqlDatabase::database(connection, false)), m_fail(fail)
    {
        // Whole results, read at once: the driver reads a forward-only
        // query row by row, and a query run before its last row is read
        // would lose the rest.
        if (!m_query.prepare(sql))
            m_fail(OneLine(m_query.lastError()));
    }
    TQuery &Bind(const QVariant &value)
    {
        m_query.addBindValue(value);
        return *this;
    }
    TQuery &Run()
    {
        if (!m_query.exec())
            m_fail(OneLine(m_query.lastError()));
        return *this;
    }
    bool Next() { return m_query.next(); }
    QVariant Value(int column) const { return m_query.value(column); }
    const QSqlQuery &Row() const { return m_query; }
    // The rows changed by the last run; AddPairs reads 0 here as a digest that was already
    // present.
    qint64 Affected() const { return m_query.numRowsAffected(); }

private:
    QSqlQuery m_query;
    std::function<void(const QString &)> m_fail;
};

} // namespace

// The scheme is matched case-insensitively, and only these two prefixes make a server location.
bool IsPostgresLocation(const QString &location)
{
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

TPostgresLocation ParsePostgresLocation(const QString &location)
{
    TPostgresLocation parsed;
    // A location that cannot be read is named without what looks like its
    // password.
    const auto refuse = [&location](const QString &why) {
        QString shown = location;
        // Drops a password given as user:password@ in the authority before the location appears in
        // the error.
        shown.replace(QRegularExpression(QStringLiteral("^([^:/?]*://[^:@/?]*):[^@/?]*@")), QStringLiteral("\\1@"));
        // A password in the query string is shown as "..." while its key stays.
        shown.replace(QRegularExpression(QStringLiteral("([?&])password=[^&]*")), QStringLiteral("\\1password=..."));
        throw EMemoryError(Format(GetMsg(QStringLiteral("MemoryFileError")), {shown, why}));
    };
    if (!IsPostgresLocation(location))
        refuse(GetMsg(QStringLiteral("MemoryBadLocation")));
    // Everything after "://" is split into the query (after the first "?"), the authority and the
    // path (from the first "/").
    QString rest = location.mid(location.indexOf(QLatin1String("://")) + 3);
    QString query;
    if (const qsizetype mark = rest.indexOf(QLatin1Char('?')); mark >= 0) {
        query = rest.mid(mark + 1);
        rest.truncate(mark);
    }
    QString authority = rest;
    QString path;
    if (const qsizetype slash = rest.indexOf(QLatin1Char('/')); slash >= 0) {
        authority = rest.left(slash);
        path = rest.mid(slash);
        // The database is the path without its leading slash, percent-decoded; without a path it
        // keeps its default.
        parsed.Database = Decoded(path.mid(1));
    }
    QString shownAuthority = authority;
    // lastIndexOf lets '@' appear inside the user part, which is split at its first ':'. With no
    // ':', left(-1) takes the whole user. shownAuthority keeps the user but not the password.
    if (const qsizetype at = authority.lastIndexOf(QLatin1Char('@')); at >= 0) {
        const QString user = authority.left(at);
        const qsizetype colon = user.indexOf(QLatin1Char(':'));
        parsed.User = Decoded(user.left(colon));
        if (colon >= 0)
            parsed.Password = Decoded(user.mid(colon + 1));
        authority = authority.mid(at + 1);
        shownAuthority = user.left(colon) + QLatin1Char('@') + authority;
    }
    // host, host:port, [v6 address]:port
    QString portText;
    // A bracketed IPv6 host keeps its colons, and only a ':' right after ']' starts the port:
    // "[::1]:5433" gives host ::1 and port 5433. Anything else after ']' is refused.
    if (authority.startsWith(QLatin1Char('['))) {
        const qsizetype close = authority.indexOf(QLatin1Char(']'));
        if (close < 0)
            refuse(GetMsg(QStringLiteral("MemoryBadLocation")));
        parsed.Host = authority.mid(1, close - 1);
        if (authority.mid(close + 1).startsWith(QLatin1Char(':')))
            portText = authority.mid(close + 2);
        else if (close + 1 < authority.size())
            refuse(GetMsg(QStringLiteral("MemoryBadLocation")));
    } else {
        // For a plain host the last ':' starts the port, so "db:5432" gives host db and port 5432.
        const qsizetype colon = authority.lastIndexOf(QLatin1Char(':'));
        parsed.Host = Decoded(colon >= 0 ? authority.left(colon) : authority);
        if (colon >= 0)
            portText = authority.mid(colon + 1);
    }
    // The port must parse as an integer in 1..65535; "0", "70000" and "abc" are refused.
    const auto setPort = [&](const QString &text) {
        bool number = false;
        parsed.Port = text.toInt(&number);
        if (!number || parsed.Port <= 0 || parsed.Port > 65535)
            refuse(GetMsg(QStringLiteral("MemoryBadLocation")));
    };
    // An empty port text, as in "host:", leaves Port as it was.
    if (!portText.isEmpty())
        setPort(portText);
    QStringList shownQuery;
    for (const QString &item : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        // Each item needs a non-empty key before '='; "=x" or a bare "flag" is refused.
        if (equals <= 0)
            refuse(GetMsg(QStringLiteral("MemoryBadLocation")));
        const QString key = Decoded(item.left(equals));
        const QString value = Decoded(item.mid(equals + 1));
        // A password in the query overrides one in the authority and is left out of Shown.
        if (key == QLatin1String("password")) {
            parsed.Password = value;
            continue;
        }
        shownQuery.append(item);
        if (key == QLatin1String("host"))
            parsed.Host = value;
        else if (key == QLatin1String("port"))
            setPort(value);
        else if (key == QLatin1String("dbname"))
            parsed.Database = value;
        else if (key == QLatin1String("user"))
            parsed.User = value;
        else if (key.contains(QRegularExpression(QStringLiteral("^[a-z_]+$"))) && !value.contains(QLatin1Char(';')))
            parsed.Options.append(key + QLatin1Char('=') + Quoted(value));
        else
            refuse(GetMsg(QStringLiteral("MemoryBadLocation")));
    }
    // Shown rebuilds the location from the scheme, the password-free authority, the path and the
    // non-password query items.
    parsed.Shown = location.left(location.indexOf(QLatin1String("://")) + 3) + shownAuthority + path;
    if (!shownQuery.isEmpty())
        parsed.Shown += QLatin1Char('?') + shownQuery.join(QLatin1Char('&'));
    return parsed;
}

void TPostgresMemoryStore::Fail(const QString &why)
{
    // Setting m_broken makes the next Read or Transaction reconnect before it runs.
    m_broken = true;
    throw EMemoryError(Format(GetMsg(QStringLiteral("MemoryFileError")), {m_location.Shown, why}));
}

TPostgresMemoryStore::TPostgresMemoryStore(const QString &location) : m_location(ParsePostgresLocation(location))
{
    // The counter gives each store its own Qt connection name, so two stores never share a
    // QSqlDatabase.
    static std::atomic<int> connections{0};
    m_connection = QStringLiteral("lexivane-postgres-memory-%1").arg(++connections);
    try {
        Connect();
        Prepare();
    } catch (...) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
        throw;
    }
}

TPostgresMemoryStore::~TPostgresMemoryStore()
{
    {
        QSqlDatabase database = QSqlDatabase::database(m_connection, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

void TPostgresMemoryStore::Connect()
{
    QSqlDatabase database = QSqlDatabase::database(m_connection, false);
    // The connection is registered and configured once; reconnects after a failure reuse these
    // settings.
    if (!database.isValid()) {
        database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connection);
        if (!database.isValid())
            Fail(GetMsg(QStringLiteral("MemoryNoPostgres")));
        database.setHostName(m_location.Host);
        database.setPort(m_location.Port);
        database.setDatabaseName(m_location.Database);
        database.setUserName(m_location.User);
        // Without a password libpq looks for one in PGPASSWORD and ~/.pgpass.
        database.setPassword(m_location.Password);
        // connect_timeout is in seconds and tcp_user_timeout in milliseconds, so an unreachable
        // server fails quickly instead of hanging.
        QStringList options{QStringLiteral("connect_timeout=1"), QStringLiteral("tcp_user_timeout=2000"),
                            QStringLiteral("application_name=Lexivane")};
        options += m_location.Options;
        database.setConnectOptions(options.join(QLatin1Char(';')));
    }
    // Closing first makes a reconnect start a fresh session, and only a successful open clears
    // m_broken.
    database.close();
    if (!database.open())
        Fail(OneLine(database.lastError()));
    m_broken = false;
}

void TPostgresMemoryStore::Prepare()
{
    // Everything runs in one transaction: the tables and version row are made together or not at
    // all, and the advisory lock holds until commit.
    Transaction([this] {
        const auto fail = [this](const QString &why) { Fail(why); };
        QSqlDatabase database = QSqlDatabase::database(m_connection, false);
        // Statements that cannot be prepared (the tables' definitions), run as
        // they are; Tried: whether it went through, a failure not raised.
        const auto tried = [&](const QString &sql) { return QSqlQuery(database).exec(sql); };
        const auto run = [&](const QString &sql) {
            QSqlQuery query(database);
            if (!query.exec(sql))
                fail(OneLine(query.lastError()));
        };
        // Programs connecting for the first time at once make the tables
        // one after the other; the later ones find them made.
        TQuery(m_connection, fail, QStringLiteral("SELECT pg_advisory_xact_lock(?)")).Bind(TablesLock).Run();
        // Only the current schema is searched. Any of these names without the version table means
        // the schema holds something else.
        TQuery tables(m_connection, fail,
                      QStringLiteral("SELECT c.relname FROM pg_class c WHERE c.relnamespace = current_schema()::regnamespace"
                                     " AND c.relname IN ('lexivane_memory', 'pair', 'term', 'posting')"));
        tables.Run();
        QStringList found;
        while (tables.Next())
            found.append(tables.Value(0).toString());
        // An existing memory is accepted when its recorded version is at most SchemaVersion;
        // nothing is upgraded here.
        if (found.contains(QLatin1String("lexivane_memory"))) {
            TQuery version(m_connection, fail, QStringLiteral("SELECT version FROM lexivane_memory WHERE application = ?"));
            version.Bind(QLatin1String(Application)).Run();
            if (!version.Next())
                fail(GetMsg(QStringLiteral("MemoryNotOurs")));
            const int made = version.Value(0).toInt();
            if (made > SchemaVersion)
                fail(Format(GetMsg(QStringLiteral("MemoryNewer")), {made, SchemaVersion}));
            return;
        }
        if (!found.isEmpty())
            fail(GetMsg(QStringLiteral("MemoryNotOurs")));
        // The digest column is UNIQUE because AddPairs' ON CONFLICT relies on it. term.pairs
        // counts the pairs holding a word, and posting links words to pairs.
        for (const char *sql :
             {"CREATE TABLE lexivane_memory(application text PRIMARY KEY, version integer NOT NULL)",
              "CREATE TABLE pair(id bigserial PRIMARY KEY, language text NOT NULL, original text NOT NULL,"
              " translation text NOT NULL, origin_file text NOT NULL, origin_code bigint, seen bigint NOT NULL,"
              " digest bytea NOT NULL UNIQUE, original_digest bytea NOT NULL)",
              "CREATE INDEX pair_original ON pair(original_digest)", "CREATE INDEX pair_origin ON pair(origin_file)",
              "CREATE INDEX pair_language ON pair(language)",
              "CREATE TABLE term(id bigserial PRIMARY KEY, text text NOT NULL UNIQUE, pairs bigint NOT NULL)",
              "CREATE TABLE posting(term bigint NOT NULL, pair bigint NOT NULL, PRIMARY KEY(term, pair))",
              "CREATE INDEX posting_pair ON posting(pair)"})
            run(QString::fromLatin1(sql));
        TQuery(m_connection, fail, QStringLiteral("INSERT INTO lexivane_memory(application, version) VALUES(?, ?)"))
            .Bind(QLatin1String(Application))
            .Bind(SchemaVersion)
            .Run();
        // The trigram index, for searches in psql, when the user may make
        // the extension (it is trusted: the database's owner may) or it is
        // there; without it the memory works the same.
        for (const char *sql : {"CREATE EXTENSION IF NOT EXISTS pg_trgm",
                                "CREATE INDEX pair_original_trigram ON pair USING gin (original gin_trgm_ops)"}) {
            // Each attempt sits in a savepoint because a failed statement would abort the whole
            // transaction. On failure the code rolls back to the savepoint and stops trying.
            run(QStringLiteral("SAVEPOINT trigram"));
            if (!tried(QString::fromLatin1(sql))) {
                run(QStringLiteral("ROLLBACK TO SAVEPOINT trigram"));
                break;
            }
            run(QStringLiteral("RELEASE SAVEPOINT trigram"));
        }
    });
}

template <typename Work> auto TPostgresMemoryStore::Read(Work work) -> decltype(work())
{
    // Read reconnects after an earlier failure but opens no transaction.
    if (m_broken)
        Connect();
    return work();
}

template <typename Work> auto TPostgresMemoryStore::Transaction(Work work) -> decltype(work())
{
    if (m_broken)
        Connect();
    QSqlDatabase database = QSqlDatabase::database(m_connection, false);
    if (!database.transaction())
        Fail(OneLine(database.lastError()));
    try {
        // if constexpr chooses the branch, so a void work needs no result variable.
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            if (!database.commit())
                Fail(OneLine(database.lastError()));
        } else {
            auto result = work();
            if (!database.commit())
                Fail(OneLine(database.lastError()));
            return result;
        }
    } catch (...) {
        // Any exception, including one from Fail after a failed commit, rolls back and is
        // rethrown.
        database.rollback();
        throw;
    }
}

qint64 TPostgresMemoryStore::AddPairs(const std::vector<TMemoryPair> &pairs, const std::vector<QStringList> &terms)
{
    if (pairs.empty())
        return 0;
    return Transaction([&] {
        const auto fail = [this](const QString &why) { Fail(why); };
        // Ids in the order the pairs came, as the local memory gives them;
        // the rows locked in the order of their digests.
        TQuery ids(m_connection, fail, QStringLiteral("SELECT nextval('pair_id_seq') FROM generate_series(1, ?)"));
        ids.Bind(qint64(pairs.size())).Run();
        std::vector<qint64> pairIds;
        while (ids.Next())
            pairIds.push_back(ids.Value(0).toLongLong());
        std::sort(pairIds.begin(), pairIds.end());
        if (pairIds.size() != pairs.size())
            fail(QStringLiteral("no pair ids"));
        std::vector<std::pair<QByteArray, size_t>> order;
        for (size_t i = 0; i < pairs.size(); ++i)
            order.emplace_back(PairDigest(pairs[i].Language, pairs[i].Original, pairs[i].Translation), i);
        // stable_sort keeps a pair passed twice in its given order; the second insert then
        // conflicts and only updates seen.
        std::stable_sort(order.begin(), order.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        TQuery insert(m_connection, fail,
                      QStringLiteral("INSERT INTO pair(id, language, original, translation, origin_file, origin_code,"
                                     " seen, digest, original_digest) VALUES(?,?,?,?,?,?,?,?,?)"
                                     " ON CONFLICT (digest) DO NOTHING"));
        TQuery seen(m_connection, fail, QStringLiteral("UPDATE pair SET seen = greatest(seen, ?) WHERE digest = ?"));
        std::map<QString, std::vector<qint64>> postings; // word: the new pairs that hold it
        qint64 added = 0;
        for (const auto &[digest, i] : order) {
            const TMemoryPair &pair = pairs[i];
            insert.Bind(pairIds[i]).Bind(pair.Language).Bind(pair.Original).Bind(pair.Translation).Bind(pair.OriginFile);
            // A missing origin code is bound as a typed null bigint.
            insert.Bind(pair.OriginCode ? QVariant(qint64(*pair.OriginCode)) : QVariant(QMetaType::fromType<qint64>()));
            insert.Bind(pair.Seen.toSecsSinceEpoch()).Bind(digest).Bind(OriginalDigest(pair.Language, pair.Original));
            insert.Run();
            // No row inserted means the digest exists. The stored pair stays, and greatest moves
            // its seen only later, never earlier.
            if (insert.Affected() == 0) {
                seen.Bind(pair.Seen.toSecsSinceEpoch()).Bind(digest).Run();
                continue;
            }
            // Only newly inserted pairs add postings, and terms[i] must be the words of pairs[i].
            ++added;
            for (const QString &text : terms[i])
                postings[text].push_back(pairIds[i]);
        }
        // The words in the order of their texts (the map's).
        TQuery term(m_connection, fail,
                    QStringLiteral("INSERT INTO term(text, pairs) VALUES(?, ?)"
                                   " ON CONFLICT (text) DO UPDATE SET pairs = term.pairs + excluded.pairs RETURNING id"));
        TQuery posting(m_connection, fail,
                       QStringLiteral("INSERT INTO posting(term, pair) VALUES(?,?) ON CONFLICT DO NOTHING"));
        for (const auto &[text, holders] : postings) {
            term.Bind(text).Bind(qint64(holders.size())).Run();
            if (!term.Next())
                fail(QStringLiteral("no term id"));
            const QVariant termId = term.Value(0);
            for (const qint64 holder : holders)
                posting.Bind(termId).Bind(holder).Run();
        }
        return added;
    });
}

std::vector<TMemoryPair> TPostgresMemoryStore::ExactPairs(const QString &original, const QString &language)
{
    return Read([&] {
        TQuery query(m_connection, [this](const QString &why) { Fail(why); },
                     QStringLiteral("SELECT %1 FROM pair p WHERE p.original_digest = ? AND p.language = ?"
                                    " AND p.original = ? ORDER BY p.seen DESC, p.id")
                         .arg(QLatin1String(PairColumns)));
        query.Bind(OriginalDigest(language, original)).Bind(language).Bind(original).Run();
        std::vector<TMemoryPair> pairs;
        while (query.Next())
            pairs.push_back(PairOfRow(query.Row()));
        return pairs;
    });
}

std::vector<qint64> TPostgresMemoryStore::TermPairs(const QStringList &terms)
{
    // counts[k] is term.pairs for terms[k], or 0 for a word not in the table; an empty list
    // returns without a query.
    std::vector<qint64> counts(size_t(terms.size()), 0);
    if (terms.isEmpty())
        return counts;
    return Read([&] {
        TQuery query(m_connection, [this](const QString &why) { Fail(why); },
                     QStringLiteral("SELECT text, pairs FROM term WHERE text IN (%1)").arg(SqlPlaceholders(terms.size())));
        for (const QString &term : terms)
            query.Bind(term);
        query.Run();
        while (query.Next()) {
            // Each row is mapped back by indexOf, so a term listed twice fills only its first
            // slot.
            const qsizetype at = terms.indexOf(query.Value(0).toString());
            if (at >= 0)
                counts[size_t(at)] = query.Value(1).toLongLong();
        }
        return counts;
    });
}

std::vector<TMemoryPair> TPostgresMemoryStore::PairsWithTerms(const QStringList &terms, const QString &language,
                                                              int limit)
{
    return Read([&] {
        // Ranks the language's pairs by how many of the given terms they hold, then by latest
        // seen, then by id, and returns at most limit rows.
        TQuery query(m_connection, [this](const QString &why) { Fail(why); },
                     QStringLiteral("SELECT %1, count(*) AS hits FROM posting t JOIN term w ON w.id = t.term"
                                    " JOIN pair p ON p.id = t.pair WHERE w.text IN (%2) AND p.language = ?"
                                    " GROUP BY p.id ORDER BY hits DESC, p.seen DESC, p.id LIMIT ?")
                         .arg(QLatin1String(PairColumns), SqlPlaceholders(terms.size())));
        for (const QString &term : terms)
            query.Bind(term);
        query.Bind(language).Bind(limit).Run();
        std::vector<TMemoryPair> pairs;
        while (query.Next())
            pairs.push_back(PairOfRow(query.Row()));
        return pairs;
    });
}

qint64 TPostgresMemoryStore::RemoveWhere(const QString &condition, const QVariant &value,
                                         const std::function<QStringList(const QString &)> &terms)
{
    return Transaction([&] {
        const auto fail = [this](const QString &why) { Fail(why); };
        // The pairs locked in the order of their digests, as AddPairs locks
        // them; then the words in the order of their texts.
        TQuery select(m_connection, fail,
                      QStringLiteral("SELECT id, original FROM pair WHERE %1 ORDER BY digest FOR UPDATE").arg(condition));
        select.Bind(value).Run();
        std::map<QString, std::vector<qint64>> postings;
        std::vector<qint64> doomed;
        while (select.Next()) {
            doomed.push_back(select.Value(0).toLongLong());
            // The words are recomputed from each original through terms, to know which term counts
            // and postings to undo.
            for (const QString &text : terms(select.Value(1).toString()))
                postings[text].push_back(doomed.back());
        }
        TQuery pair(m_connection, fail, QStringLiteral("DELETE FROM pair WHERE id = ?"));
        qint64 removed = 0;
        for (const qint64 id : doomed)
            removed += pair.Bind(id).Run().Affected();
        TQuery term(m_connection, fail,
                    QStringLiteral("UPDATE term SET pairs = pairs - ? WHERE text = ? RETURNING id, pairs"));
        TQuery posting(m_connection, fail, QStringLiteral("DELETE FROM posting WHERE term = ? AND pair = ?"));
        TQuery unused(m_connection, fail, QStringLiteral("DELETE FROM term WHERE id = ?"));
        // Each word's pairs count drops by its removed holders and their postings are deleted. A
        // word with no term row is skipped, and a term at 0 or below is deleted.
        for (const auto &[text, holders] : postings) {
            term.Bind(qint64(holders.size())).Bind(text).Run();
            if (!term.Next())
                continue;
            const QVariant termId = term.Value(0);
            for (const qint64 holder : holders)
                posting.Bind(termId).Bind(holder).Run();
            if (term.Value(1).toLongLong() <= 0)
                unused.Bind(termId).Run();
        }
        return removed;
    });
}

qint64 TPostgresMemoryStore::Remove(qint64 id, const std::function<QStringList(const QString &)> &terms)
{
    return RemoveWhere(QStringLiteral("id = ?"), id, terms);
}

qint64 TPostgresMemoryStore::RemoveLanguage(const QString &language,
                                            const std::function<QStringList(const QString &)> &terms)
{
    return RemoveWhere(QStringLiteral("language = ?"), language, terms);
}

qint64 TPostgresMemoryStore::RemoveOrigin(const QString &originFile,
                                          const std::function<QStringList(const QString &)> &terms)
{
    return RemoveWhere(QStringLiteral("origin_file = ?"), originFile, terms);
}

void TPostgresMemoryStore::ForEachPair(const std::function<void(const TMemoryPair &)> &visit)
{
    // A page of pairs at a time, each page read whole before its pairs are
    // visited: the visitor may use the memory, and no page holds more than
    // a thousand pairs in memory.
    qint64 last = 0;
    // Pages follow id order from the last id seen, so no pair is visited twice, even when the
    // visitor changes the memory.
    for (;;) {
        std::vector<TMemoryPair> page = Read([&] {
            TQuery query(m_connection, [this](const QString &why) { Fail(why); },
                         QStringLiteral("SELECT %1 FROM pair p WHERE p.id > ? ORDER BY p.id LIMIT 1000")
                             .arg(QLatin1String(PairColumns)));
            query.Bind(last).Run();
            std::vector<TMemoryPair> pairs;
            while (query.Next())
                pairs.push_back(PairOfRow(query.Row()));
            return pairs;
        });
        if (page.empty())
            return;
        // The last id of a page starts the next; an empty page has already ended the walk.
        last = page.back().Id;
        for (const TMemoryPair &pair : page)
            visit(pair);
    }
}

TMemoryStats TPostgresMemoryStore::Stats()
{
    return Read([&] {
        const auto fail = [this](const QString &why) { Fail(why); };
        TMemoryStats stats;
        TQuery query(m_connection, fail,
                     QStringLiteral("SELECT language, count(*) FROM pair GROUP BY language ORDER BY language"));
        query.Run();
        while (query.Next()) {
            stats.Languages.emplace_back(query.Value(0).toString(), query.Value(1).toLongLong());
            // The total is the sum of the per-language counts.
            stats.Pairs += query.Value(1).toLongLong();
        }
        // Bytes sums pg_total_relation_size, which includes indexes, over the four tables of the
        // current schema, or 0 when none is found.
        TQuery size(m_connection, fail,
                    QStringLiteral("SELECT coalesce(sum(pg_total_relation_size(c.oid)), 0)::bigint FROM pg_class c"
                                   " WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind = 'r'"
                                   " AND c.relname IN ('lexivane_memory', 'pair', 'term', 'posting')"));
        size.Run();
        if (size.Next())
            stats.Bytes = size.Value(0).toLongLong();
        return stats;
    });
}
