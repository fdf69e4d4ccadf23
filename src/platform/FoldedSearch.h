#pragma once
// A search for a piece of text in byte strings of the ANSI code page,
// letter case ignored or not, at the speed of a byte search: what Find and
// the replace's first look at every text use.
//
// Ignoring case, every byte stands for one character of the ANSI code page,
// and two bytes match when their characters have the same upper-case
// letter: each byte is mapped to the lowest byte with the same upper-case
// letter, so that folded bytes compare as bytes; the text looked for is
// folded the same way through the upper-case letters of its characters.

#include <QByteArrayView>
#include <QString>

#include <array>
#include <string>

class TFoldedSearch
{
public:
    // Text looked for in the code pages in use now.
    TFoldedSearch(const QString &text, bool matchCase);
    TFoldedSearch(const TFoldedSearch &) = delete;
    TFoldedSearch &operator=(const TFoldedSearch &) = delete;

    // False when no text of the code page can hold Text: one of its
    // characters is not in the code page (or, ignoring case, upper-cases to
    // a letter that no byte has). An empty Text is found in every text.
    [[nodiscard]] bool Possible() const { return m_possible; }
    [[nodiscard]] bool FoundIn(QByteArrayView bytes) const;

private:
    bool m_possible = true;
    std::string m_pattern;             // folded
    std::array<uchar, 256> m_fold{};   // byte to folded byte
    std::array<size_t, 256> m_shift{}; // Horspool's shift of a text byte
};
