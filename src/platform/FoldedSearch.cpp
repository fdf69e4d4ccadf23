/*
 * Builds a byte pattern and two 256-entry tables from the ANSI code page in use, then searches raw
 * bytes with them. m_fold sends each byte to the lowest byte whose character has the same
 * upper-case letter, or to itself when case matters. m_shift gives Horspool's skip for a raw text
 * byte. FoundIn compares folded text bytes with the folded pattern and never converts the text.
 */
#include "platform/FoldedSearch.h"

#include "platform/CodePages.h"

#include <algorithm>

namespace {

// std::find stops at the first match, so this is the lowest byte whose folded character is Letter;
// -1 when no byte has it.
int LowestByteOf(const std::array<char32_t, 256> &upper, char32_t letter)
{
    const auto found = std::find(upper.begin(), upper.end(), letter);
    return found == upper.end() ? -1 : int(found - upper.begin());
}

} // namespace

TFoldedSearch::TFoldedSearch(const QString &text, bool matchCase)
{
    QByteArray bytes(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        bytes[b] = char(b);
    const QString characters = AnsiToUnicode(bytes);
    std::array<char32_t, 256> upper{};
    for (int b = 0; b < 256; ++b) {
        const char32_t character = characters.at(b).unicode();
        upper[b] = matchCase ? character : QChar::toUpper(character);
    }
    for (int b = 0; b < 256; ++b)
        m_fold[b] = uchar(LowestByteOf(upper, upper[b]));
    const QList<uint> codePoints = text.toUcs4();
    for (const uint codePoint : codePoints) {
        const int b = LowestByteOf(upper, matchCase ? char32_t(codePoint) : QChar::toUpper(char32_t(codePoint)));
        // A character with no byte makes the pattern impossible, and FoundIn then returns false at
        // once.
        if (b < 0) {
            m_possible = false;
            return;
        }
        m_pattern.push_back(char(b));
    }
    const size_t length = m_pattern.size();
    std::array<size_t, 256> shift;
    shift.fill(length);
    // Skips for every pattern byte but the last, a later occurrence overwriting an earlier one:
    // for folded pattern ABA, shift[A] = 2, shift[B] = 1, and any other byte gets 3.
    for (size_t j = 0; j + 1 < length; ++j)
        shift[uchar(m_pattern[j])] = length - 1 - j;
    // Indexed by the raw byte through m_fold, so FoundIn needs no fold to find a shift.
    for (int b = 0; b < 256; ++b)
        m_shift[b] = shift[m_fold[b]];
}

// Horspool: on a mismatch the window moves on by the shift of its last
// byte; each text byte is folded as it is compared, so that a text needs no
// folded copy.
bool TFoldedSearch::FoundIn(QByteArrayView bytes) const
{
    if (!m_possible)
        return false;
    const size_t patternLength = m_pattern.size();
    const auto length = size_t(bytes.size());
    // This must come before the loop: with an empty pattern every shift is 0, and the window would
    // never move.
    if (patternLength == 0)
        return true;
    if (length < patternLength)
        return false;
    const auto *text = reinterpret_cast<const uchar *>(bytes.data());
    const auto *pattern = reinterpret_cast<const uchar *>(m_pattern.data());
    const size_t last = patternLength - 1;
    for (size_t i = 0; i + patternLength <= length; i += m_shift[text[i + last]]) {
        if (m_fold[text[i + last]] != pattern[last])
            continue;
        size_t j = 0;
        while (j < last && m_fold[text[i + j]] == pattern[j])
            ++j;
        if (j == last)
            return true;
    }
    return false;
}
