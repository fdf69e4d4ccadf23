#pragma once
// The translation memory kept on this computer: an SQLite database file,
// through Qt's SQL module. Several programs may use one file at once (WAL,
// and a busy database waited for, never reported). A file that is not a
// memory of Lexivane, is damaged, or was made by a newer Lexivane is
// refused, never changed.

#include "memory/TranslationMemory.h"

#include <QString>

class TSqliteMemoryStore : public TMemoryStore
{
public:
    // Opens the memory in FileName, making the file and its tables when
    // there is no such file. Raises EMemoryError.
    explicit TSqliteMemoryStore(const QString &fileName);
    ~TSqliteMemoryStore() override;
    TSqliteMemoryStore(const TSqliteMemoryStore &) = delete;
    TSqliteMemoryStore &operator=(const TSqliteMemoryStore &) = delete;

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
    // The first column of the first row of a query that reads one number.
    qint64 ReadNumber(const QString &sql);
    qint64 RemoveWhere(const QString &condition, const QVariant &value,
                       const std::function<QStringList(const QString &)> &terms);

    QString m_fileName;
    QString m_connection; // the name of Qt's connection, one per store
};

// The memory of the user: memory.sqlite in $XDG_DATA_HOME/lexivane, else
// ~/.local/share/lexivane.
[[nodiscard]] QString DefaultMemoryFile();
