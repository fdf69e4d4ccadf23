#pragma once
// The translation memory: pairs of an original and its translation in a
// language, each with where it came from and when it was last seen; it
// learns pairs and offers, for a new original, the pairs whose originals
// are closest (MemoryText.h), best first.
//
// The memory decides what to offer; where the pairs are kept is its store's
// (TMemoryStore), one class per kind of database holding the queries, so
// that a memory on this computer and one on a server behave the same.
//
// Finding candidates: a pair whose original scores at least MinimumScore
// against a text shares with it one of any set of the text's words that
// stand for more than two fifths of its words (every word of such a set a
// pair lacks costs an edit), so the memory asks its store for the pairs
// that hold one of the text's rarest words, enough of them to make up more
// than two fifths, and scores only those.

#include "base/Exception.h"
#include "memory/MemoryText.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// A memory that cannot be opened, read or written: a file that is not a
// memory, a database made by a newer Lexivane, a failed query.
LEXIVANE_DECLARE_EXCEPTION(EMemoryError);

struct TMemoryPair
{
    qint64 Id = 0; // the store's; 0 for a pair not stored yet
    QString Language;
    QString Original;
    QString Translation;
    // Where it came from: a message file and the message's code, or the
    // file it was taken in from (no code).
    QString OriginFile;
    std::optional<quint32> OriginCode;
    QDateTime Seen;
};

struct TSuggestion
{
    TMemoryPair Pair;
    int Score = 0;
    // The translation to put in: the pair's, with this original's
    // placeholders and numbers in their places when those are all that
    // differ.
    QString Translation;
};

// What a memory holds.
struct TMemoryStats
{
    qint64 Pairs = 0;
    std::vector<std::pair<QString, qint64>> Languages; // language, pairs
    qint64 Bytes = 0;                                  // what the database takes, when it can tell
};

// The queries of one kind of database.
class TMemoryStore
{
public:
    virtual ~TMemoryStore() = default;

    // Stores the pairs not there yet, each with the distinct words of its
    // original (Terms, parallel to Pairs); a pair already there (same
    // language, original and translation) is only marked seen. Returns how
    // many were new.
    virtual qint64 AddPairs(const std::vector<TMemoryPair> &pairs, const std::vector<QStringList> &terms) = 0;
    // The pairs whose original is exactly Original.
    virtual std::vector<TMemoryPair> ExactPairs(const QString &original, const QString &language) = 0;
    // For each term, in how many pairs it stands (0 for one never seen).
    virtual std::vector<qint64> TermPairs(const QStringList &terms) = 0;
    // The pairs of Language whose originals hold any of Terms, those that
    // hold most of them first, at most Limit.
    virtual std::vector<TMemoryPair> PairsWithTerms(const QStringList &terms, const QString &language, int limit) = 0;
    // Removes pairs: one by its id; all of a language; all from an origin
    // file. Returns how many went. Terms gives the words of each pair's
    // original (the store asks for them as it removes).
    virtual qint64 Remove(qint64 id, const std::function<QStringList(const QString &)> &terms) = 0;
    virtual qint64 RemoveLanguage(const QString &language,
                                  const std::function<QStringList(const QString &)> &terms) = 0;
    virtual qint64 RemoveOrigin(const QString &originFile,
                                const std::function<QStringList(const QString &)> &terms) = 0;
    // Every pair, in the order they were stored.
    virtual void ForEachPair(const std::function<void(const TMemoryPair &)> &visit) = 0;
    virtual TMemoryStats Stats() = 0;
};

class TTranslationMemory
{
public:
    explicit TTranslationMemory(std::unique_ptr<TMemoryStore> store);

    // Learns pairs (stamped seen now unless they say when); how many were new.
    qint64 Learn(std::vector<TMemoryPair> pairs);

    // Up to Count suggestions for Original in Language, best first, none
    // scoring below MinScore.
    [[nodiscard]] std::vector<TSuggestion> Suggest(const QString &original, const QString &language, int count,
                                                   int minScore = MinimumScore);

    qint64 Remove(qint64 id);
    qint64 RemoveLanguage(const QString &language);
    qint64 RemoveOrigin(const QString &originFile);
    void ForEachPair(const std::function<void(const TMemoryPair &)> &visit);
    [[nodiscard]] TMemoryStats Stats();

private:
    std::unique_ptr<TMemoryStore> m_store;
};
