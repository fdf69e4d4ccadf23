/*
 * Builds a replacer from the find text and replacement, then runs it over a file's messages. In
 * plain mode the escapes of both boxes are read, and a folded byte search for the find text serves
 * as a quick first look. In regex mode the pattern is compiled, and the literal that
 * RequiredLiteral finds, if any, serves as that first look. FindReplacements skips the ANSI
 * messages the first look rules out, decodes the rest, applies the replacer, and encodes each
 * changed text back into its message's code page, recording a refusal or a placeholder problem.
 * DescribeRefusal turns a refusal into the translator's words.
 */
#include "translation/TextReplace.h"

#include "base/Format.h"
#include "platform/CodePages.h"
#include "translation/Placeholders.h"
#include "translation/TranslationExchange.h"
#include "uitext/MsgRes.h"

namespace {

// The escapes of the boxes read: \n, \t, \\; any other backslash stays.
QString ReadEscapes(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // At the last character next is the null QChar, so a trailing backslash is kept as it
        // stands.
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        // Each escape pair is consumed whole, left to right: the typed characters a\\n give a, a
        // backslash and a plain n, not a line feed; "\q" keeps both characters.
        if (c != QLatin1Char('\\') || (next != QLatin1Char('n') && next != QLatin1Char('t') && next != QLatin1Char('\\'))) {
            result.append(c);
            continue;
        }
        result.append(next == QLatin1Char('n') ? QChar(u'\n') : next == QLatin1Char('t') ? QChar(u'\t') : next);
        ++i;
    }
    return result;
}

// The longest piece of plain text that every match of the regular
// expression holds: a run of literal characters outside any group, class
// or quantifier; empty when none is known (an alternation at the top, inline
// options, nothing literal).
QString RequiredLiteral(const QString &pattern)
{
    QString best;
    QString run;
    const auto endRun = [&] {
        if (run.size() > best.size())
            best = run;
        run.clear();
    };
    int depth = 0;
    // depth counts the open groups; only characters at depth 0 join the run, since a group may be
    // skipped or repeated.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        switch (c.unicode()) {
        case '\\': {
            const QChar next = i + 1 < pattern.size() ? pattern.at(++i) : QChar();
            // Only the class and anchor letters and \n, \t are followed; any other escaped letter
            // or digit gives up on the whole pattern.
            if (next.isLetterOrNumber() && !QStringLiteral("dDwWsSbBnt").contains(next))
                return QString(); // a code, a group, a property, a quotation: too many forms to follow
            if (depth == 0 && (next == QLatin1Char('n') || next == QLatin1Char('t')))
                run.append(next == QLatin1Char('n') ? QChar(u'\n') : QChar(u'\t'));
            else if (depth == 0 && !next.isLetterOrNumber())
                run.append(next);
            else
                endRun(); // a class (\d) or an anchor (\b)
            break;
        }
        // Any "(?" other than "(?:" gives up, which covers inline options as well as named groups
        // and lookarounds.
        case '(':
            // Inline options may switch case sensitivity: nothing is sure then.
            if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('?')
                && (i + 2 >= pattern.size() || pattern.at(i + 2) != QLatin1Char(':')))
                return QString();
            ++depth;
            endRun();
            break;
        case ')':
            --depth;
            endRun();
            break;
        case '[':
            endRun();
            // The class up to its closing bracket (one right after the opening
            // one, or after "^", belongs to it).
            ++i;
            if (i < pattern.size() && pattern.at(i) == QLatin1Char('^'))
                ++i;
            if (i < pattern.size() && pattern.at(i) == QLatin1Char(']'))
                ++i;
            // A backslash inside the class skips its next character, so "\]" does not end the
            // class.
            while (i < pattern.size() && pattern.at(i) != QLatin1Char(']'))
                i += pattern.at(i) == QLatin1Char('\\') ? 2 : 1;
            break;
        case '|':
            if (depth == 0)
                return QString();
            break;
        case '?':
        case '*':
        case '{':
            // The atom before may be there no times at all.
            if (!run.isEmpty())
                run.chop(1);
            endRun();
            // The braces of a quantifier are skipped, so the digits in "{2,3}" never join a run.
            if (c == QLatin1Char('{'))
                while (i < pattern.size() && pattern.at(i) != QLatin1Char('}'))
                    ++i;
            break;
        // With "+" the atom is there at least once, so it stays, but the run ends because it may
        // repeat: "ab+c" keeps "ab".
        case '+':
        case '.':
        case '^':
        case '$':
            endRun();
            break;
        default:
            if (depth == 0)
                run.append(c);
            else
                endRun();
        }
    }
    // The run still open when the pattern ends counts as well.
    endRun();
    return best;
}

QByteArrayView OriginalOf(const TMsgData &originals, int index)
{
    // Originals may hold fewer messages than Messages; past their end the original is empty, and
    // placeholders are judged against nothing.
    return index < originals.Count() ? originals.TextView(index) : QByteArrayView();
}

} // namespace

TTextReplacer::TTextReplacer(const QString &find, const QString &replacement, TReplaceOptions options)
    : m_options(options)
{
    if (!options.Regex) {
        // The first-look search is built from the find text after its escapes are read, so it
        // looks for exactly what Apply replaces.
        m_find = ReadEscapes(find);
        m_replacement = ReadEscapes(replacement);
        m_required = std::make_unique<TFoldedSearch>(m_find, options.MatchCase);
        return;
    }
    m_replacement = replacement;
    QRegularExpression::PatternOptions patternOptions = QRegularExpression::UseUnicodePropertiesOption;
    if (!options.MatchCase)
        patternOptions |= QRegularExpression::CaseInsensitiveOption;
    m_expression = QRegularExpression(find, patternOptions);
    if (!m_expression.isValid())
        throw EReplacePatternError(m_expression.errorString(), int(m_expression.patternErrorOffset()) + 1);
    // The pattern is kept in m_find, so Apply's empty check holds in both modes.
    m_find = find;
    const QString required = RequiredLiteral(find);
    if (!required.isEmpty())
        m_required = std::make_unique<TFoldedSearch>(required, options.MatchCase);
}

bool TTextReplacer::MayMatch(QByteArrayView ansi) const
{
    // With no known required piece every text may match.
    return !m_required || m_required->FoundIn(ansi);
}

std::optional<QString> TTextReplacer::Apply(const QString &text) const
{
    if (m_find.isEmpty())
        return std::nullopt;
    if (!m_options.Regex) {
        const Qt::CaseSensitivity sensitivity = m_options.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        if (!text.contains(m_find, sensitivity))
            return std::nullopt;
        QString result = text;
        // Every occurrence is replaced, left to right and without overlap, with the same case
        // sensitivity as the test above.
        result.replace(m_find, m_replacement, sensitivity);
        return result;
    }
    // Most texts do not match: one look decides that, without the
    // iterator's cost.
    if (!m_expression.match(text, 0, QRegularExpression::NormalMatch, QRegularExpression::DontCheckSubjectStringMatchOption).hasMatch())
        return std::nullopt;
    QString result;
    qsizetype copied = 0;
    bool matched = false;
    QRegularExpressionMatchIterator matches = m_expression.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        matched = true;
        result += QStringView(text).mid(copied, match.capturedStart() - copied);
        result += ExpandedReplacement(match);
        copied = match.capturedEnd();
    }
    if (!matched)
        return std::nullopt;
    result += QStringView(text).mid(copied);
    return result;
}

QString TTextReplacer::ExpandedReplacement(const QRegularExpressionMatch &match) const
{
    QString result;
    for (qsizetype i = 0; i < m_replacement.size(); ++i) {
        const QChar c = m_replacement.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= m_replacement.size()) {
            result.append(c);
            continue;
        }
        const QChar next = m_replacement.at(++i);
        // Only one digit is read: "\12" gives group 1 followed by a plain "2". A group the pattern
        // lacks gives an empty text.
        if (next.isDigit())
            result += match.captured(next.digitValue());
        else if (next == QLatin1Char('n'))
            result += QChar(u'\n');
        else if (next == QLatin1Char('t'))
            result += QChar(u'\t');
        else if (next == QLatin1Char('\\'))
            result += QLatin1Char('\\');
        else
            result += QStringView(m_replacement).mid(i - 1, 2);
    }
    return result;
}

std::vector<TReplaceCandidate> FindReplacements(const TMsgData &messages, const TMsgData &originals,
                                                const TTextReplacer &replacer, const std::vector<int> *indices)
{
    std::vector<TReplaceCandidate> candidates;
    TextDecoder decoder;
    // A null Indices means every message, from 0 to Count - 1.
    const int count = indices ? int(indices->size()) : messages.Count();
    for (int n = 0; n < count; ++n) {
        const int index = indices ? (*indices)[size_t(n)] : n;
        // Most texts hold no match: the first look at the bytes says so.
        if (!messages.Oem(index) && !replacer.MayMatch(messages.TextView(index)))
            continue;
        const QString &before = decoder.Decode(messages.TextView(index), messages.Oem(index));
        const std::optional<QString> after = replacer.Apply(before);
        // A replace that leaves the text as it was, such as "a" by "a", makes no candidate.
        if (!after || *after == before)
            continue;
        TReplaceCandidate candidate;
        candidate.Index = index;
        candidate.Code = messages.Codes(index);
        candidate.Oem = messages.Oem(index);
        candidate.BeforeText = before;
        candidate.AfterText = *after;
        QByteArray stored;
        qsizetype bad = -1;
        const bool encoded =
            messages.Oem(index) ? UnicodeToOem(*after, stored, &bad) : UnicodeToAnsi(*after, stored, &bad);
        if (!encoded) {
            candidate.Refusal = TReplaceCandidate::TRefusal::CharacterNotStored;
            // bad is the position of the first character the code page cannot hold; a high
            // surrogate takes its partner with it, so the detail shows the whole character.
            candidate.RefusalDetail = after->mid(bad, after->at(bad).isHighSurrogate() ? 2 : 1);
        } else if (stored.size() > MaxTranslationLength) {
            candidate.Refusal = TReplaceCandidate::TRefusal::TooLong;
            // The detail is the byte count of the stored form, which DescribeRefusal sets against
            // MaxTranslationLength.
            candidate.RefusalDetail = QString::number(stored.size());
        } else {
            candidate.After = stored;
            const QByteArrayView original = OriginalOf(originals, index);
            const TPlaceholderProblem problem = FindPlaceholderProblem(original, stored);
            // A problem is noted only when the current text has none against the original, so the
            // replace is not blamed for a problem that was already there.
            if (problem.Any() && !HasPlaceholderProblem(original, messages.TextView(index)))
                candidate.Problem = DescribePlaceholderProblem(problem);
        }
        // Refused candidates are kept too, with After left empty, so the translator sees why they
        // are refused.
        candidates.push_back(std::move(candidate));
    }
    return candidates;
}

QString DescribeRefusal(const TReplaceCandidate &candidate)
{
    switch (candidate.Refusal) {
    case TReplaceCandidate::TRefusal::None:
        return QString();
    case TReplaceCandidate::TRefusal::TooLong:
        return Format(GetMsg(QStringLiteral("ImportTooLong")), {candidate.RefusalDetail, MaxTranslationLength});
    case TReplaceCandidate::TRefusal::CharacterNotStored:
        // OEM messages have a message key of their own, and the code page named is the one the
        // message is stored in.
        return Format(GetMsg(candidate.Oem ? QStringLiteral("ReplaceCharacterNotInOem")
                                           : QStringLiteral("ImportCharacterNotStored")),
                      {candidate.RefusalDetail, candidate.Oem ? CurrentCodePages().Oem : CurrentCodePages().Ansi});
    }
    return QString();
}
