/*
 * Passes learned pairs and removals on to the store, working out each original's words with
 * MemoryTerms over MemoryTokens so that what is stored and what is removed match. Suggest offers
 * exact matches first at score 100. If those are fewer than Count, it picks the text's rarest
 * words, asks the store for pairs holding them and scores each with MemoryScore. It then sorts the
 * offers and cuts them to Count.
 */
#include "memory/TranslationMemory.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace {

// The most pairs scored for one text: candidates that share the most of
// its rarest words come first.
constexpr int CandidateLimit = 200;

QStringList TermsOf(const QString &original)
{
    return MemoryTerms(MemoryTokens(original));
}

} // namespace

TTranslationMemory::TTranslationMemory(std::unique_ptr<TMemoryStore> store) : m_store(std::move(store)) {}

qint64 TTranslationMemory::Learn(std::vector<TMemoryPair> pairs)
{
    std::vector<QStringList> terms;
    terms.reserve(pairs.size());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (TMemoryPair &pair : pairs) {
        // Every pair of one call that does not say when it was seen gets the same instant.
        if (!pair.Seen.isValid())
            pair.Seen = now;
        terms.push_back(TermsOf(pair.Original));
    }
    return m_store->AddPairs(pairs, terms);
}

std::vector<TSuggestion> TTranslationMemory::Suggest(const QString &original, const QString &language, int count,
                                                     int minScore)
{
    std::vector<TSuggestion> suggestions;
    // Exact matches are offered first, so a pair the word search finds again keeps its 100; any
    // pair already offered is matched by Id and skipped.
    const auto offer = [&](const TMemoryPair &pair, int score) {
        const bool known = std::any_of(suggestions.begin(), suggestions.end(),
                                       [&](const TSuggestion &s) { return s.Pair.Id == pair.Id; });
        if (known || score < minScore)
            return;
        // When AdaptTranslation gives nothing, the pair's own translation is offered unchanged.
        suggestions.push_back({pair, score, AdaptTranslation(original, pair.Original, pair.Translation).value_or(pair.Translation)});
    };
    for (const TMemoryPair &pair : m_store->ExactPairs(original, language))
        offer(pair, 100);

    const std::vector<TMemoryToken> tokens = MemoryTokens(original);
    if (!tokens.empty() && int(suggestions.size()) < count) {
        // The rarest words, until they stand for more than two fifths of
        // the text's words; a word no pair holds costs nothing and counts.
        const QStringList terms = MemoryTerms(tokens);
        const std::vector<qint64> pairs = m_store->TermPairs(terms);
        QHash<QString, int> occurrences;
        for (const TMemoryToken &token : tokens)
            ++occurrences[token.Text];
        std::vector<int> order(size_t(terms.size()));
        std::iota(order.begin(), order.end(), 0);
        // Indexes into Terms, fewest pairs first; the stable sort keeps the text's order among
        // terms held by equally many pairs.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return pairs[size_t(a)] < pairs[size_t(b)]; });
        QStringList chosen;
        int covered = 0;
        for (const int i : order) {
            // Checked before a term is added: with 10 tokens, 5 * covered > 20 first holds at
            // covered 5, so words that occur once give five terms.
            if (5 * covered > 2 * int(tokens.size()))
                break;
            covered += occurrences.value(terms.at(i));
            // A word no pair holds still adds to the coverage but is not sent to the store, since
            // it could find nothing.
            if (pairs[size_t(i)] > 0)
                chosen.append(terms.at(i));
        }
        if (!chosen.isEmpty()) {
            for (const TMemoryPair &pair : m_store->PairsWithTerms(chosen, language, CandidateLimit))
                offer(pair, MemoryScore(original, tokens, pair.Original));
        }
    }
    std::stable_sort(suggestions.begin(), suggestions.end(), [](const TSuggestion &a, const TSuggestion &b) {
        if (a.Score != b.Score)
            return a.Score > b.Score;
        return a.Pair.Seen > b.Pair.Seen; // the latest first among equals
    });
    if (int(suggestions.size()) > count)
        suggestions.resize(size_t(count));
    return suggestions;
}

qint64 TTranslationMemory::Remove(qint64 id)
{
    // The store calls TermsOf on each original it removes, so it can drop the words it stored for
    // that pair.
    return m_store->Remove(id, TermsOf);
}

qint64 TTranslationMemory::RemoveLanguage(const QString &language)
{
    return m_store->RemoveLanguage(language, TermsOf);
}

qint64 TTranslationMemory::RemoveOrigin(const QString &originFile)
{
    return m_store->RemoveOrigin(originFile, TermsOf);
}

void TTranslationMemory::ForEachPair(const std::function<void(const TMemoryPair &)> &visit)
{
    m_store->ForEachPair(visit);
}

TMemoryStats TTranslationMemory::Stats()
{
    return m_store->Stats();
}
