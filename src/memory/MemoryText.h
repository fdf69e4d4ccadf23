#pragma once
// How the translation memory compares texts: a text is a sequence of words,
// in which each placeholder (@1, %ld) and each number counts as one word,
// and two originals are as close as the fewest words to insert, delete or
// change to turn one into the other. The score turns that into 0-100: 100
// only for the same original.

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

struct TMemoryToken
{
    enum class TKind : quint8 { Word, Placeholder, Number };
    TKind Kind = TKind::Word;
    QString Text;     // a word in lower case; a placeholder or a number as written
    qsizetype At = 0; // where it stands in the text
    qsizetype Length = 0;

    friend bool operator==(const TMemoryToken &a, const TMemoryToken &b)
    {
        return a.Kind == b.Kind && a.Text == b.Text;
    }
};

[[nodiscard]] std::vector<TMemoryToken> MemoryTokens(const QString &text);

// The distinct words of a text as the memory's index keys them.
[[nodiscard]] QStringList MemoryTerms(const std::vector<TMemoryToken> &tokens);

// The lowest score the memory offers.
inline constexpr int MinimumScore = 60;

// How close Candidate is to Original, 0 to 100.
[[nodiscard]] int MemoryScore(const QString &original, const QString &candidate);
[[nodiscard]] int MemoryScore(const QString &original, const std::vector<TMemoryToken> &originalTokens,
                              const QString &candidate);

// The stretches of Candidate (start, length) whose words are not in
// Original, for marking what differs.
[[nodiscard]] std::vector<std::pair<qsizetype, qsizetype>> DifferingWords(const QString &original,
                                                                         const QString &candidate);

// When Candidate differs from Original only in placeholders or numbers, its
// translation with Original's placeholders and numbers in their places;
// nullopt otherwise (or when the places cannot be told apart).
[[nodiscard]] std::optional<QString> AdaptTranslation(const QString &original, const QString &candidate,
                                                      const QString &translation);
