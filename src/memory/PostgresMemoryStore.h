#pragma once
// The translation memory a team shares on a PostgreSQL server, through Qt's
// SQL module (the QPSQL driver, which speaks to the server with libpq). It
// behaves as the memory on this computer (TSqliteMemoryStore): the same
// tables, the same answers; only the queries differ.
//
// The tables are made at the first connection when the database has none
// (with the trigram extension, pg_trgm, when the user may make it, and a
// trigram index on the originals for searches typed in psql). A database
// whose tables of those names are another program's, or one made by a newer
// Lexivane, is refused, never changed.
//
// Several programs learn at once: a pair learned by two of them at the same
// moment is kept once (the digest is unique, inserts skip a digest already
// there), and each writer locks the rows it changes in one order (pairs by
// digest, words by text), so that two writers never wait on each other in a
// circle and the word counts stay right.
//
// Nothing waits on the network for long: a connection is given up after a
// second (connect_timeout=1) and sent data not acknowledged for two seconds
// ends it (tcp_user_timeout). A failed operation raises EMemoryError; the
// next one connects again, so the memory works again once the server is
// back.

#include "memory/TranslationMemory.h"

#include <QString>
#include <QStringList>

#include <optional>

// What a location "postgresql://user@host:port/database?key=value" names
// (also "postgres://"), parsed as libpq parses its URIs: the host may be a
// socket folder (percent-encoded, "%2Frun%2Fpostgresql", or given as
// ?host=/run/postgresql); the other query keys are libpq's connection
// keywords. Without a password in the location libpq finds it itself, in
// PGPASSWORD or ~/.pgpass.
struct TPostgresLocation
{
    QString Host;
    int Port = -1;
    QString Database;
    QString User;
    QString Password;
    QStringList Options; // keyword='value' for libpq
    QString Shown;       // the location as the user is told it: without its password
};

// Whether Location names a PostgreSQL server (its scheme).
[[nodiscard]] bool IsPostgresLocation(const QString &location);
// The parts of a PostgreSQL location. Raises EMemoryError for one that
// cannot be read.
[[nodiscard]] TPostgresLocation ParsePostgresLocation(const QString &location);

class TPostgresMemoryStore : public TMemoryStore
{
public:
    // Connects to the memory Location names, making its tables when the
    // database has none. Raises EMemoryError.
    explicit TPostgresMemoryStore(const QString &location);
    ~TPostgresMemoryStore() override;
    TPostgresMemoryStore(const TPostgresMemoryStore &) = delete;
    TPostgresMemoryStore &operator=(const TPostgresMemoryStore &) = delete;

    qint64 AddPairs(const std::vector<TMemoryPair> &pairs, const std::vector<QStringList> &terms) override;
    std::vector<TMemoryPair> ExactPairs(const QString &original, const QString &language) override;
    std::vector<qint64> TermPairs(const QStringList &terms) override;
    std::vector<TMemoryPair> PairsWithTerms(const QStringList &terms, const QString &language, int limit) override;
    qint64 Remove(qint64 id, const std::function<QStringList(const QString &)> &terms) override;
    qint64 RemoveLanguage(const QString &language, const std::function<QStringList(const QString &)> &terms) override;
    qint64 RemoveOrigin(const QString &originFile, const std::function<QStringList(const QString &)> &terms) override;
    void ForEachPair(const std::function<void(const TMemoryPair &)> &visit) override;
    TMemoryStats Stats() override;

    // The version of the tables this program makes and reads.
    static constexpr int SchemaVersion = 1;

private:
    // Connects (again, after a failure), raising EMemoryError when it cannot.
    void Connect();
    // Makes the tables, or checks that those there are a memory this
    // program reads.
    void Prepare();
    // Runs Work in one transaction: committed when it returns, rolled back
    // when it raises; the connection is made again first when the last
    // operation failed.
    template <typename Work> auto Transaction(Work work) -> decltype(work());
    template <typename Work> auto Read(Work work) -> decltype(work());
    qint64 RemoveWhere(const QString &condition, const QVariant &value,
                       const std::function<QStringList(const QString &)> &terms);
    [[noreturn]] void Fail(const QString &why);

    TPostgresLocation m_location;
    QString m_connection; // the name of Qt's connection, one per store
    bool m_broken = false; // the last operation failed: connect again first
};
