#include "translation/TranslationChecks.h"

#include "base/Format.h"
#include "translation/Placeholders.h"
#include "uitext/MsgRes.h"

#include <QVarLengthArray>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>

namespace {

struct TCheckInfo
{
    TCheck Check;
    const char *Name;
    const char *TitleKey;
};

const std::array<TCheckInfo, CheckCount> Checks = {{
    {TCheck::Placeholders, "placeholders", "CheckTitlePlaceholders"},
    {TCheck::Whitespace, "whitespace", "CheckTitleWhitespace"},
    {TCheck::LineBreaks, "line-breaks", "CheckTitleLineBreaks"},
    {TCheck::EndPunctuation, "end-punctuation", "CheckTitleEndPunctuation"},
    {TCheck::DoubleSpace, "double-space", "CheckTitleDoubleSpace"},
    {TCheck::Numbers, "numbers", "CheckTitleNumbers"},
    {TCheck::Brackets, "brackets", "CheckTitleBrackets"},
    {TCheck::Spelling, "spelling", "CheckTitleSpelling"},
}};

const TCheckInfo &InfoOf(TCheck check)
{
    return Checks[size_t(check)];
}

QString Text(const char *key, std::initializer_list<FormatArg> args = {})
{
    return Format(GetMsg(QLatin1String(key)), args);
}

// The placeholders' rules look at ASCII only, which every code page shares:
// a character beyond Latin-1 may become any other that is not ASCII, one
// character for one, so that positions stay.
QByteArray PlaceholderBytes(const QString &text)
{
    return text.toLatin1();
}

// The white space at either end of a text: where the text proper begins
// and ends. A text of white space only is all leading white space.
struct TTextBody
{
    qsizetype Begin = 0;
    qsizetype End = 0;
};

TTextBody BodyOf(const QString &text)
{
    TTextBody body;
    while (body.Begin < text.size() && text.at(body.Begin).isSpace())
        ++body.Begin;
    body.End = text.size();
    while (body.End > body.Begin && text.at(body.End - 1).isSpace())
        --body.End;
    return body;
}

// The white space of a run, counted by kind: spaces, tabs, line feeds and
// any other.
std::array<int, 4> WhiteCounts(QStringView run)
{
    std::array<int, 4> counts{};
    for (const QChar c : run) {
        if (c == QLatin1Char(' '))
            ++counts[0];
        else if (c == QLatin1Char('\t'))
            ++counts[1];
        else if (c == QLatin1Char('\n'))
            ++counts[2];
        else
            ++counts[3];
    }
    return counts;
}

// A run of white space as the translator can read it: in quotes, a line
// feed as \n, a tab as \t, other white space by its number (\u00A0);
// "nothing" for none.
QString ShowWhite(QStringView run)
{
    if (run.isEmpty())
        return Text("WarnNothing");
    QString shown = QStringLiteral("\"");
    for (const QChar c : run) {
        if (c == QLatin1Char(' '))
            shown += c;
        else if (c == QLatin1Char('\n'))
            shown += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            shown += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            shown += QStringLiteral("\\r");
        else
            shown += QStringLiteral("\\u") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    }
    return shown + QLatin1Char('"');
}

std::optional<QString> CheckWhitespace(const QString &original, const QString &translation)
{
    const TTextBody before = BodyOf(original);
    const TTextBody after = BodyOf(translation);
    const QStringView beforeLead = QStringView(original).left(before.Begin);
    const QStringView afterLead = QStringView(translation).left(after.Begin);
    const QStringView beforeTrail = QStringView(original).mid(before.End);
    const QStringView afterTrail = QStringView(translation).mid(after.End);
    QStringList parts;
    if (WhiteCounts(beforeLead) != WhiteCounts(afterLead))
        parts << Text("WarnBegins", {ShowWhite(afterLead), ShowWhite(beforeLead)});
    if (WhiteCounts(beforeTrail) != WhiteCounts(afterTrail))
        parts << Text("WarnEnds", {ShowWhite(afterTrail), ShowWhite(beforeTrail)});
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral("; "));
}

int InnerLineFeeds(const QString &text)
{
    const TTextBody body = BodyOf(text);
    return int(QStringView(text).mid(body.Begin, body.End - body.Begin).count(QLatin1Char('\n')));
}

std::optional<QString> CheckLineBreaks(const QString &original, const QString &translation)
{
    const int before = InnerLineFeeds(original);
    const int after = InnerLineFeeds(translation);
    if (before == after)
        return std::nullopt;
    return Text("WarnLineBreaks", {after, before});
}

bool IsSentenceEnd(QChar c)
{
    switch (c.unicode()) {
    case u'.': case u':': case u'?': case u'!': case u';':
    case 0x2026: // horizontal ellipsis
    case 0x037E: // Greek question mark
    case 0x0589: // Armenian full stop
    case 0x061F: // Arabic question mark
    case 0x06D4: // Arabic full stop
    case 0x0964: // Devanagari danda
    case 0x3002: // ideographic full stop
    case 0xFF01: case 0xFF0E: case 0xFF1A: case 0xFF1B: case 0xFF1F: // full-width ! . : ; ?
        return true;
    default:
        return false;
    }
}

// The sentence punctuation a text ends in, white space aside ("..." whole);
// empty for none.
QStringView EndPunctuation(const QString &text)
{
    const TTextBody body = BodyOf(text);
    qsizetype begin = body.End;
    while (begin > body.Begin && IsSentenceEnd(text.at(begin - 1)) && body.End - begin < 3)
        --begin;
    return QStringView(text).mid(begin, body.End - begin);
}

std::optional<QString> CheckEndPunctuation(const QString &original, const QString &translation)
{
    const QStringView before = EndPunctuation(original);
    const QStringView after = EndPunctuation(translation);
    if (before.isEmpty() == after.isEmpty())
        return std::nullopt;
    if (after.isEmpty())
        return Text("WarnEndsWithoutPunctuation", {before.toString()});
    return Text("WarnEndsInPunctuation", {after.toString()});
}

// The places of the runs of two spaces or more inside a text.
QList<qsizetype> DoubleSpaces(const QString &text)
{
    const TTextBody body = BodyOf(text);
    QList<qsizetype> found;
    for (qsizetype at = body.Begin; at + 1 < body.End; ++at) {
        if (text.at(at) != QLatin1Char(' ') || text.at(at + 1) != QLatin1Char(' '))
            continue;
        found.append(at);
        while (at + 1 < body.End && text.at(at + 1) == QLatin1Char(' '))
            ++at;
    }
    return found;
}

// The words either side of Text's place At: about Reach characters each
// way, in whole words, within its line.
QString Surroundings(const QString &text, qsizetype at)
{
    constexpr qsizetype Reach = 12;
    const auto isBreak = [&](qsizetype i) { return text.at(i).isSpace(); };
    qsizetype begin = at;
    while (begin > 0 && text.at(begin - 1) != QLatin1Char('\n') && (at - begin < Reach || !isBreak(begin - 1)))
        --begin;
    qsizetype end = at;
    while (end < text.size() && text.at(end) == QLatin1Char(' '))
        ++end;
    const qsizetype from = end;
    while (end < text.size() && text.at(end) != QLatin1Char('\n') && (end - from < Reach || !isBreak(end)))
        ++end;
    return text.mid(begin, end - begin);
}

std::optional<QString> CheckDoubleSpace(const QString &original, const QString &translation)
{
    const QList<qsizetype> before = DoubleSpaces(original);
    const QList<qsizetype> after = DoubleSpaces(translation);
    if (after.size() <= before.size())
        return std::nullopt;
    // The first run beyond the original's: where the translator looks first.
    return Text("WarnDoubleSpace", {Surroundings(translation, after.at(before.size()))});
}

// The numbers of a text outside its placeholders: their digits in ASCII,
// one number after another, and where each lies among them. Short texts
// need no memory of their own: a pass over a whole file looks at every
// translated text.
struct TNumbers
{
    QVarLengthArray<char, 64> Digits;
    QVarLengthArray<std::pair<qsizetype, qsizetype>, 8> Spans; // start and length in Digits

    [[nodiscard]] QByteArrayView At(qsizetype n) const
    {
        return QByteArrayView(Digits.data() + Spans[n].first, Spans[n].second);
    }
    [[nodiscard]] int Count(QByteArrayView number) const
    {
        int count = 0;
        for (qsizetype n = 0; n < Spans.size(); ++n)
            count += At(n) == number ? 1 : 0;
        return count;
    }
};

TNumbers NumbersOf(const QString &text)
{
    const qsizetype size = text.size();
    QVarLengthArray<bool, 256> inPlaceholder(size);
    std::fill(inPlaceholder.begin(), inPlaceholder.end(), false);
    if (text.contains(QLatin1Char('@')) || text.contains(QLatin1Char('%'))) {
        // The placeholders' rules look at ASCII only: any other character
        // stands as a byte that is not ASCII, one for one.
        QVarLengthArray<char, 256> bytes(size);
        for (qsizetype at = 0; at < size; ++at)
            bytes[at] = text.at(at).unicode() < 0x80 ? char(text.at(at).unicode()) : '\x80';
        for (const TPlaceholderSpan &span : PlaceholderSpans(QByteArrayView(bytes.data(), size)))
            std::fill(inPlaceholder.begin() + span.Start, inPlaceholder.begin() + span.Start + span.Length, true);
    }
    TNumbers numbers;
    qsizetype start = -1;
    for (qsizetype at = 0; at <= size; ++at) {
        const int value = at < size && !inPlaceholder[at] && text.at(at).isDigit() ? text.at(at).digitValue() : -1;
        if (value >= 0) {
            if (start < 0)
                start = numbers.Digits.size();
            numbers.Digits.append(char('0' + value));
        } else if (start >= 0) {
            numbers.Spans.append({start, numbers.Digits.size() - start});
            start = -1;
        }
    }
    return numbers;
}

std::optional<QString> CheckNumbers(const QString &original, const QString &translation)
{
    // Most texts hold no digit: nothing to look for.
    if (std::none_of(original.begin(), original.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    const TNumbers before = NumbersOf(original);
    if (before.Spans.isEmpty())
        return std::nullopt;
    const TNumbers after = NumbersOf(translation);
    QStringList missing; // in the order of the original
    for (qsizetype n = 0; n < before.Spans.size(); ++n) {
        const QByteArrayView number = before.At(n);
        if (after.Count(number) < before.Count(number) && !missing.contains(QString::fromLatin1(number)))
            missing << QString::fromLatin1(number);
    }
    if (missing.isEmpty())
        return std::nullopt;
    return Text("WarnNumbersMissing", {missing.join(QStringLiteral(", "))});
}

// The brackets and quotes of an original, in the order the counts keep.
const char BracketMarks[] = "()[]\"'";
constexpr int BracketKinds = 6;

// Which of BracketMarks C counts as; -1 for none. Typographic: a curved,
// low or angle quotation mark counts as the straight one.
int BracketOf(QChar c, bool typographic)
{
    switch (c.unicode()) {
    case u'(': return 0;
    case u')': return 1;
    case u'[': return 2;
    case u']': return 3;
    case u'"': return 4;
    case u'\'': return 5;
    case 0x201C: case 0x201D: case 0x201E: case 0x00AB: case 0x00BB:
        return typographic ? 4 : -1;
    case 0x2018: case 0x2019: case 0x201A: case 0x2039: case 0x203A:
        return typographic ? 5 : -1;
    default:
        return -1;
    }
}

// How many of each bracket and quote Text has, in one pass. A single quote
// between two letters is an apostrophe ("can't", "l'objet"), no quote.
std::array<int, BracketKinds> BracketCounts(const QString &text, bool typographic)
{
    std::array<int, BracketKinds> counts{};
    for (qsizetype at = 0; at < text.size(); ++at) {
        const int kind = BracketOf(text.at(at), typographic);
        if (kind < 0)
            continue;
        const bool apostrophe = kind == 5 && at > 0 && at + 1 < text.size() && text.at(at - 1).isLetter()
            && text.at(at + 1).isLetter();
        counts[size_t(kind)] += apostrophe ? 0 : 1;
    }
    return counts;
}

std::optional<QString> CheckBrackets(const QString &original, const QString &translation)
{
    const std::array<int, BracketKinds> before = BracketCounts(original, false);
    if (std::all_of(before.begin(), before.end(), [](int count) { return count == 0; }))
        return std::nullopt;
    const std::array<int, BracketKinds> after = BracketCounts(translation, true);
    QStringList parts;
    std::array<bool, BracketKinds> missing{};
    for (size_t n = 0; n < size_t(BracketKinds); ++n) {
        if (before[n] > 0 && after[n] < before[n]) {
            missing[n] = true;
            parts << Text("WarnBracketMissing", {QString(QLatin1Char(BracketMarks[n])), before[n], after[n]});
        }
    }
    // ( ) and [ ]: an opening and its closing, as the first four.
    for (size_t open = 0; open < 4; open += 2) {
        const size_t close = open + 1;
        if (missing[open] || missing[close] || (before[open] == 0 && before[close] == 0))
            continue;
        if (after[open] - after[close] != before[open] - before[close])
            parts << Text("WarnBracketsUnbalanced", {after[open], QString(QLatin1Char(BracketMarks[open])), after[close],
                                                     QString(QLatin1Char(BracketMarks[close]))});
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral("; "));
}

// Whether each character of Text lies in a placeholder.
QList<bool> PlaceholderMask(const QString &text)
{
    QList<bool> mask(text.size(), false);
    for (const TPlaceholderSpan &span : PlaceholderSpans(PlaceholderBytes(text))) {
        for (qsizetype at = span.Start; at < span.Start + span.Length; ++at)
            mask[at] = true;
    }
    return mask;
}

// The words of a text outside its placeholders: runs of letters, marks,
// digits, '$' and '_' (so that "isc_dpb_user" and "RDB$RELATIONS" stay
// whole), with an apostrophe or hyphen between letters kept inside
// ("l'objet" is one word for a French checker, "read-only" one for an
// English one).
QList<TWordSpan> WordSpans(const QString &text)
{
    const QList<bool> mask = PlaceholderMask(text);
    const auto isWordChar = [&](qsizetype at) {
        if (at < 0 || at >= text.size() || mask[at])
            return false;
        const QChar c = text.at(at);
        return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_') || c == QLatin1Char('$');
    };
    const auto isJoiner = [&](qsizetype at) {
        const QChar c = text.at(at);
        return c == QLatin1Char('\'') || c == QChar(0x2019) || c == QLatin1Char('-');
    };
    QList<TWordSpan> words;
    qsizetype at = 0;
    while (at < text.size()) {
        if (!isWordChar(at)) {
            ++at;
            continue;
        }
        const qsizetype begin = at;
        while (isWordChar(at) || (at > begin && at + 1 < text.size() && isJoiner(at) && isWordChar(at + 1)
                                  && text.at(at - 1).isLetter() && text.at(at + 1).isLetter()))
            ++at;
        words.append({begin, at - begin});
    }
    return words;
}

QStringList WordsOf(const QString &text)
{
    QStringList words;
    for (const TWordSpan &span : WordSpans(text))
        words << text.mid(span.Start, span.Length);
    return words;
}

// Whether the spelling check passes Word by without asking: a name rather
// than a word (digits, '$' or '_' in it: "isc_dpb_user", "X25"), or a word
// in capitals ("BLOB", "RDB"), which names a keyword or an abbreviation.
bool IsName(const QString &word)
{
    if (std::any_of(word.begin(), word.end(),
                    [](QChar c) { return c.isDigit() || c == QLatin1Char('$') || c == QLatin1Char('_'); }))
        return true;
    int capitals = 0;
    for (const QChar c : word) {
        if (c.isLetter() && !c.isUpper())
            return false; // a small letter, or one of a script without capitals
        capitals += c.isUpper() ? 1 : 0;
    }
    return capitals >= 2;
}

std::optional<QString> CheckSpelling(const QString &original, const QString &translation, const TSpellChecker &checker,
                                     bool suggest)
{
    const QStringList originalWords = WordsOf(original);
    const QSet<QString> kept(originalWords.begin(), originalWords.end());
    QSet<QString> seen;
    QStringList parts;
    for (const QString &word : WordsOf(translation)) {
        if (seen.contains(word))
            continue;
        seen.insert(word);
        if (kept.contains(word) || IsName(word) || checker.IsKnown(word))
            continue;
        if (!suggest)
            return QString(word); // the counts want to know whether, not what
        const QStringList suggestions = checker.Suggestions(word).mid(0, 3);
        parts << (suggestions.isEmpty()
                      ? Text("WarnSpellingUnknown", {word})
                      : Text("WarnSpellingSuggest", {word, suggestions.join(QStringLiteral(", "))}));
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral("; "));
}

std::optional<QString> RunCheck(TCheck check, const QString &original, const QString &translation,
                                const TCheckOptions &options)
{
    switch (check) {
    case TCheck::Placeholders: {
        const QString problem =
            DescribePlaceholderProblem(FindPlaceholderProblem(PlaceholderBytes(original), PlaceholderBytes(translation)));
        return problem.isEmpty() ? std::nullopt : std::optional<QString>(problem);
    }
    case TCheck::Whitespace:
        return CheckWhitespace(original, translation);
    case TCheck::LineBreaks:
        return CheckLineBreaks(original, translation);
    case TCheck::EndPunctuation:
        return CheckEndPunctuation(original, translation);
    case TCheck::DoubleSpace:
        return CheckDoubleSpace(original, translation);
    case TCheck::Numbers:
        return CheckNumbers(original, translation);
    case TCheck::Brackets:
        return CheckBrackets(original, translation);
    case TCheck::Spelling:
        if (!options.Spelling)
            return std::nullopt;
        return CheckSpelling(original, translation, *options.Spelling, options.Suggest);
    }
    return std::nullopt;
}

} // namespace

QList<TCheck> AllChecks()
{
    QList<TCheck> checks;
    for (const TCheckInfo &info : Checks)
        checks << info.Check;
    return checks;
}

QString CheckName(TCheck check)
{
    return QLatin1String(InfoOf(check).Name);
}

std::optional<TCheck> CheckFromName(const QString &name)
{
    for (const TCheckInfo &info : Checks) {
        if (name == QLatin1String(info.Name))
            return info.Check;
    }
    return std::nullopt;
}

QString CheckTitle(TCheck check)
{
    return GetMsg(QLatin1String(InfoOf(check).TitleKey));
}

TCheckOptions::TCheckOptions(const QList<TCheck> &checks)
    : m_checks(0)
{
    for (const TCheck check : checks)
        SetRuns(check, true);
}

bool TCheckOptions::Runs(TCheck check) const
{
    return (m_checks & (1u << unsigned(check))) != 0;
}

void TCheckOptions::SetRuns(TCheck check, bool runs)
{
    if (runs)
        m_checks |= 1u << unsigned(check);
    else
        m_checks &= ~(1u << unsigned(check));
}

std::vector<TCheckWarning> CheckTranslation(const QString &original, const QString &translation,
                                            const TCheckOptions &options)
{
    std::vector<TCheckWarning> warnings;
    if (original == translation)
        return warnings;
    for (const TCheckInfo &info : Checks) {
        if (!options.Runs(info.Check))
            continue;
        if (std::optional<QString> words = RunCheck(info.Check, original, translation, options))
            warnings.push_back({info.Check, std::move(*words)});
    }
    return warnings;
}

QList<TWordSpan> MisspelledWords(const QString &original, const QString &translation, const TSpellChecker &checker)
{
    const QStringList originalWords = WordsOf(original);
    const QSet<QString> kept(originalWords.begin(), originalWords.end());
    QHash<QString, bool> known; // each word looked up once
    QList<TWordSpan> found;
    for (const TWordSpan &span : WordSpans(translation)) {
        const QString word = translation.mid(span.Start, span.Length);
        auto answer = known.find(word);
        if (answer == known.end())
            answer = known.insert(word, kept.contains(word) || IsName(word) || checker.IsKnown(word));
        if (!*answer)
            found.append(span);
    }
    return found;
}

QString DescribeWarning(const TCheckWarning &warning)
{
    return Text("WarnLine", {CheckTitle(warning.Check), warning.Words});
}

QString DescribeWarnings(const std::vector<TCheckWarning> &warnings)
{
    QStringList lines;
    for (const TCheckWarning &warning : warnings)
        lines << DescribeWarning(warning);
    return lines.join(QLatin1Char('\n'));
}

TCheckOptions WithoutIgnored(TCheckOptions checks, unsigned ignored)
{
    for (int check = 0; ignored != 0 && check < CheckCount; ++check) {
        if (ignored >> unsigned(check) & 1u)
            checks.SetRuns(TCheck(check), false);
    }
    return checks;
}
