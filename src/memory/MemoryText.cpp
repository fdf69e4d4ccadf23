/*
 * Splits texts into tokens (lower-cased words, placeholders such as @1 or printf conversions, and
 * numbers) and compares token sequences by edit distance. MemoryScore turns the distance into a
 * share of the longer sequence. DifferingWords walks the full distance table back to find the
 * candidate tokens with no match. AdaptTranslation rewrites a stored translation when original and
 * candidate differ only in placeholders or numbers. MemoryTerms reduces tokens to the distinct
 * texts used as index keys.
 */
#include "memory/MemoryText.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// These are the conversion letters accepted after flags, width, precision and length; without one
// of them the '%' is not a placeholder.
bool IsConversion(QChar c)
{
    return QStringLiteral("diouxXeEfgGcspn").contains(c);
}

// A printf-style conversion at Text[At] ("%"), its length; 0 for none.
qsizetype ConversionLength(const QString &text, qsizetype at)
{
    // Worked example: for "%-5.2lf" at 0, the flag "-", width "5", precision ".2", length "l" and
    // conversion "f" give a length of 7.
    qsizetype i = at + 1;
    const auto skip = [&](const QString &characters) {
        while (i < text.size() && characters.contains(text.at(i)))
            ++i;
    };
    const QString digits = QStringLiteral("0123456789");
    skip(QStringLiteral("-+#0"));
    if (i < text.size() && text.at(i) == QLatin1Char('*'))
        ++i;
    else
        skip(digits);
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        ++i;
        if (i < text.size() && text.at(i) == QLatin1Char('*'))
            ++i;
        else
            skip(digits);
    }
    // Two-letter modifiers are tried before their one-letter prefixes, so "hh" and "ll" are not
    // read as "h" or "l".
    for (const char *length : {"hh", "ll", "h", "l", "L", "q", "j", "z", "t"}) {
        if (QStringView(text).mid(i).startsWith(QLatin1String(length))) {
            i += qsizetype(qstrlen(length));
            break;
        }
    }
    if (i < text.size() && IsConversion(text.at(i)))
        return i + 1 - at;
    return 0;
}

// Levenshtein over tokens, with the table kept for the way back.
std::vector<std::vector<int>> DistanceTable(const std::vector<TMemoryToken> &a, const std::vector<TMemoryToken> &b)
{
    // d[i][j] is the distance between the first i tokens of a and the first j of b. Row and column
    // zero count pure deletions and insertions.
    std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = int(i);
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = int(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const int change = d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            d[i][j] = std::min({change, d[i - 1][j] + 1, d[i][j - 1] + 1});
        }
    }
    return d;
}

int Distance(const std::vector<TMemoryToken> &a, const std::vector<TMemoryToken> &b)
{
    // Two rows suffice when the way back is not needed.
    std::vector<int> previous(b.size() + 1);
    std::vector<int> current(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        previous[j] = int(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (size_t j = 1; j <= b.size(); ++j)
            current[j] = std::min({previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1), previous[j] + 1, current[j - 1] + 1});
        // After the swap, previous holds the row just filled. So previous[b.size()] is the answer,
        // even for an empty a, where it is still 0..n.
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// Placeholders and numbers are the tokens AdaptTranslation may substitute; words must match
// exactly.
bool IsVariable(const TMemoryToken &token)
{
    return token.Kind != TMemoryToken::TKind::Word;
}

} // namespace

std::vector<TMemoryToken> MemoryTokens(const QString &text)
{
    std::vector<TMemoryToken> tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        // "@" followed by a digit 1-9 is a two-character placeholder; "@0" or a lone "@" is
        // skipped as punctuation.
        if (c == QLatin1Char('@') && i + 1 < text.size() && text.at(i + 1) >= QLatin1Char('1')
            && text.at(i + 1) <= QLatin1Char('9')) {
            tokens.push_back({TMemoryToken::TKind::Placeholder, text.mid(i, 2), i, 2});
            i += 2;
            continue;
        }
        if (c == QLatin1Char('%')) {
            // "%%" is a literal percent sign and yields no token.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('%')) {
                i += 2;
                continue;
            }
            // A '%' with no valid conversion is neither digit nor letter, so it falls through to
            // the skip at the bottom.
            if (const qsizetype length = ConversionLength(text, i)) {
                tokens.push_back({TMemoryToken::TKind::Placeholder, text.mid(i, length), i, length});
                i += length;
                continue;
            }
        }
        if (c.isDigit()) {
            qsizetype end = i;
            while (end < text.size() && text.at(end).isDigit())
                ++end;
            // A decimal fraction is part of its number.
            if (end + 1 < text.size() && (text.at(end) == QLatin1Char('.') || text.at(end) == QLatin1Char(','))
                && text.at(end + 1).isDigit()) {
                ++end;
                while (end < text.size() && text.at(end).isDigit())
                    ++end;
            }
            tokens.push_back({TMemoryToken::TKind::Number, text.mid(i, end - i), i, end - i});
            i = end;
            continue;
        }
        if (c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$')) {
            qsizetype end = i;
            while (end < text.size()
                   && (text.at(end).isLetterOrNumber() || text.at(end) == QLatin1Char('_')
                       || text.at(end) == QLatin1Char('$') || text.at(end).isMark()))
                ++end;
            // Words are lowered so that case does not count, while At and Length still point into
            // the text as written, for highlighting.
            tokens.push_back({TMemoryToken::TKind::Word, text.mid(i, end - i).toLower(), i, end - i});
            i = end;
            continue;
        }
        // Blanks and punctuation make no token, so they never change the distance.
        ++i;
    }
    return tokens;
}

QStringList MemoryTerms(const std::vector<TMemoryToken> &tokens)
{
    QStringList terms;
    QSet<QString> seen;
    // Keeps the first occurrence in order and drops repeats: "the cat and the dog" gives the, cat,
    // and, dog.
    for (const TMemoryToken &token : tokens) {
        if (!seen.contains(token.Text)) {
            seen.insert(token.Text);
            terms.append(token.Text);
        }
    }
    return terms;
}

int MemoryScore(const QString &original, const QString &candidate)
{
    return MemoryScore(original, MemoryTokens(original), candidate);
}

int MemoryScore(const QString &original, const std::vector<TMemoryToken> &originalTokens, const QString &candidate)
{
    // Only the identical string scores 100; the cap at the end holds every other text to 99 or
    // less.
    if (original == candidate)
        return 100;
    const std::vector<TMemoryToken> candidateTokens = MemoryTokens(candidate);
    const size_t longer = std::max(originalTokens.size(), candidateTokens.size());
    if (longer == 0)
        return 0; // no words on either side, and not the same text
    const int distance = Distance(originalTokens, candidateTokens);
    // Example: 5 tokens against 4 with distance 1 gives 100*(5-1)/5 = 80. The distance never
    // exceeds the longer length, so the score stays in 0..100.
    const int score = int(100 * (longer - size_t(distance)) / longer);
    // The same words yet another text (case, punctuation, blanks): close,
    // but not the same original.
    return std::min(score, 99);
}

std::vector<std::pair<qsizetype, qsizetype>> DifferingWords(const QString &original, const QString &candidate)
{
    const std::vector<TMemoryToken> a = MemoryTokens(original);
    const std::vector<TMemoryToken> b = MemoryTokens(candidate);
    const std::vector<std::vector<int>> d = DistanceTable(a, b);
    std::vector<bool> matched(b.size(), false);
    size_t i = a.size();
    size_t j = b.size();
    // Walks back from the bottom-right corner, preferring a free diagonal step on equal tokens.
    // The other branches retrace substitution, deletion from a and insertion into b; tokens of b
    // reached only by those stay unmatched.
    while (i > 0 && j > 0) {
        if (a[i - 1] == b[j - 1] && d[i][j] == d[i - 1][j - 1]) {
            matched[j - 1] = true;
            --i;
            --j;
        } else if (d[i][j] == d[i - 1][j - 1] + 1) {
            --i;
            --j;
        } else if (d[i][j] == d[i - 1][j] + 1) {
            --i;
        } else {
            --j;
        }
    }
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    // Each unmatched candidate token becomes its own range, so adjacent differing words give
    // separate ranges.
    for (size_t k = 0; k < b.size(); ++k) {
        if (!matched[k])
            ranges.emplace_back(b[k].At, b[k].Length);
    }
    return ranges;
}

std::optional<QString> AdaptTranslation(const QString &original, const QString &candidate, const QString &translation)
{
    const std::vector<TMemoryToken> ours = MemoryTokens(original);
    const std::vector<TMemoryToken> theirs = MemoryTokens(candidate);
    // Tokens are paired by position, so an added or dropped token anywhere makes adaptation
    // impossible.
    if (ours.size() != theirs.size())
        return std::nullopt;
    // The candidate's placeholder or number at each place where the two
    // differ, and what it becomes.
    QHash<QString, QString> replacement;
    bool differs = false;
    for (size_t i = 0; i < ours.size(); ++i) {
        // Where either side is a word, both tokens must be equal; a word against a number is a
        // mismatch.
        if (!IsVariable(ours[i]) || !IsVariable(theirs[i])) {
            if (ours[i] == theirs[i])
                continue;
            return std::nullopt;
        }
        // A placeholder may only stand for a placeholder, and a number only for a number.
        if (ours[i].Kind != theirs[i].Kind)
            return std::nullopt;
        const auto found = replacement.constFind(theirs[i].Text);
        if (found != replacement.constEnd() && *found != ours[i].Text)
            return std::nullopt; // one of theirs stands for two of ours
        // Equal variables are recorded too, so a candidate token already mapped to itself cannot
        // later map to something else.
        replacement.insert(theirs[i].Text, ours[i].Text);
        differs = differs || ours[i].Text != theirs[i].Text;
    }
    // When every variable is already equal there is nothing to adapt, and nullopt says so.
    if (!differs)
        return std::nullopt;
    QString adapted;
    qsizetype copied = 0;
    // Copies the translation between its variable tokens, replacing each one found in the map. For
    // example, original "Delete 3 files", candidate "Delete 5 files" and translation "5 Dateien
    // löschen" give "3 Dateien löschen".
    for (const TMemoryToken &token : MemoryTokens(translation)) {
        if (!IsVariable(token))
            continue;
        const auto found = replacement.constFind(token.Text);
        if (found == replacement.constEnd())
            continue;
        adapted += QStringView(translation).mid(copied, token.At - copied);
        adapted += *found;
        copied = token.At + token.Length;
    }
    adapted += QStringView(translation).mid(copied);
    return adapted;
}
