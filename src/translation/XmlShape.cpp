#include "translation/XmlShape.h"

#include "translation/ExchangeText.h"
#include "uitext/MsgRes.h"

#include <algorithm>
#include <cstring>

namespace {

const char *FindUnit(const char *from, const char *end, char c)
{
    // An empty text may have no bytes at all (a null pointer), which
    // memchr may not be given even for no length.
    if (from == end)
        return end;
    const void *found = std::memchr(from, c, size_t(end - from));
    return found ? static_cast<const char *>(found) : end;
}

const char16_t *FindUnit(const char16_t *from, const char16_t *end, char c)
{
    return std::find(from, end, char16_t(c));
}

// The text between Begin and End.
QByteArrayView TextOf(const char *begin, const char *end)
{
    return QByteArrayView(begin, end - begin);
}

QStringView TextOf(const char16_t *begin, const char16_t *end)
{
    return QStringView(begin, end - begin);
}

// The lexer over the text's code units: bytes of UTF-8, or UTF-16 units.
// It only moves forward, and never looks at a unit more than a few times.
template <typename Char>
class XmlShapeScanner
{
public:
    XmlShapeScanner(const Char *begin, const Char *end, const char *kindKey)
        : m_begin(begin), m_end(end), m_at(begin), m_kindKey(kindKey) {}

    void Check()
    {
        while (true) {
            const Char *open = FindUnit(m_at, m_end, '<');
            if (open == m_end)
                return;
            m_at = open + 1;
            bool understood = false;
            if (Skip("!--"))
                understood = SkipPast("-->");
            else if (Skip("![CDATA["))
                understood = SkipPast("]]>");
            else if (Skip("?"))
                understood = SkipPast("?>");
            else if (Skip("!"))
                understood = SkipDeclaration(open);
            else if (Skip("/"))
                understood = EndTag();
            else
                understood = StartTag(open);
            if (!understood)
                return;
        }
    }

private:
    static bool IsBlank(Char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // Whether the text at the current place begins with Text.
    bool Follows(const char *text) const
    {
        const size_t length = std::strlen(text);
        if (size_t(m_end - m_at) < length)
            return false;
        for (size_t i = 0; i < length; ++i) {
            if (m_at[i] != Char(text[i]))
                return false;
        }
        return true;
    }

    // The same, moving past it when it does.
    bool Skip(const char *text)
    {
        if (!Follows(text))
            return false;
        m_at += std::strlen(text);
        return true;
    }

    // Moves past the next Text; false when there is none.
    bool SkipPast(const char *text)
    {
        while (true) {
            m_at = FindUnit(m_at, m_end, text[0]);
            if (m_at == m_end)
                return false;
            if (Skip(text))
                return true;
            ++m_at;
        }
    }

    void SkipBlanks()
    {
        while (m_at != m_end && IsBlank(*m_at))
            ++m_at;
    }

    // A name, loosely: whatever runs up to a blank or a character of markup.
    void SkipName()
    {
        while (m_at != m_end && !IsBlank(*m_at) && *m_at != '=' && *m_at != '/' && *m_at != '>' && *m_at != '<'
               && *m_at != '"' && *m_at != '\'')
            ++m_at;
    }

    // A quoted value, its quote at the current place.
    bool SkipQuoted()
    {
        if (m_at == m_end || (*m_at != '"' && *m_at != '\''))
            return false;
        const Char *close = FindUnit(m_at + 1, m_end, char(*m_at));
        if (close == m_end)
            return false;
        m_at = close + 1;
        return true;
    }

    // After "<!" at Open: a DOCTYPE (or any other declaration) up to its
    // closing '>', which its quoted literals and its internal subset in
    // brackets may hold; the subset's comments and processing instructions
    // may hold anything.
    bool SkipDeclaration(const Char *open)
    {
        bool inSubset = false;
        const Char *subset = nullptr;
        while (m_at != m_end) {
            if (inSubset && m_at - subset > MaxXmlInternalSubset)
                Refuse("XmlSubsetTooLong", open, {MaxXmlInternalSubset});
            const Char c = *m_at;
            if (c == '"' || c == '\'') {
                if (!SkipQuoted())
                    return false;
            } else if (inSubset && Follows("<!ATTLIST")) {
                Refuse("XmlAttributeList", m_at, {GetMsg(QString::fromLatin1(m_kindKey))});
            } else if (inSubset && Skip("<!--")) {
                if (!SkipPast("-->"))
                    return false;
            } else if (inSubset && Skip("<?")) {
                if (!SkipPast("?>"))
                    return false;
            } else {
                ++m_at;
                if (c == '[' && !inSubset) {
                    inSubset = true;
                    subset = m_at;
                } else if (c == ']') {
                    inSubset = false;
                } else if (c == '>' && !inSubset) {
                    return true;
                }
            }
        }
        return false;
    }

    // After "</".
    bool EndTag()
    {
        if (m_depth > 0)
            --m_depth;
        return SkipPast(">");
    }

    // After the '<' at Open: the name, the attributes, then "/>" (an empty
    // element, which stays at its level) or '>'.
    bool StartTag(const Char *open)
    {
        if (m_depth + 1 > MaxXmlDepth)
            Refuse("XmlTooDeep", open, {MaxXmlDepth});
        SkipName();
        int attributes = 0;
        while (true) {
            SkipBlanks();
            if (m_at == m_end)
                return false;
            if (Skip(">")) {
                ++m_depth;
                return true;
            }
            if (*m_at == '/')
                return Skip("/>");
            const Char *name = m_at;
            SkipName();
            if (m_at == name)
                return false;
            SkipBlanks();
            if (!Skip("="))
                return false;
            SkipBlanks();
            if (!SkipQuoted())
                return false;
            if (++attributes > MaxXmlAttributes)
                Refuse("XmlTooManyAttributes", open, {MaxXmlAttributes});
        }
    }

    // Raises the refusal Key (with Args) for the markup that begins at At,
    // with its line and column, lines ending as the XML reader ends them.
    [[noreturn]] void Refuse(const char *key, const Char *at, std::initializer_list<FormatArg> args) const
    {
        const TTextPlace place = PlaceOf(TextOf(m_begin, m_end), at - m_begin, TLineEnds::Xml);
        RaiseMalformed(key, place.Line, place.Column, args);
    }

    const Char *const m_begin;
    const Char *const m_end;
    const Char *m_at;
    const char *const m_kindKey; // the kind of file, for a refusal that names it
    int m_depth = 0; // of the elements open at m_at
};

} // namespace

void CheckXmlShape(QByteArrayView utf8, const char *kindKey)
{
    XmlShapeScanner<char>(utf8.data(), utf8.data() + utf8.size(), kindKey).Check();
}

void CheckXmlShape(QStringView text, const char *kindKey)
{
    XmlShapeScanner<char16_t>(text.utf16(), text.utf16() + text.size(), kindKey).Check();
}
