#include "memory/TmxFile.h"

#include "base/Exception.h"
#include "base/Format.h"
#include "base/HexDigit.h"
#include "msgfile/BufferedWriter.h"
#include "translation/ExchangeText.h"
#include "translation/XmlExchangeReader.h"
#include "uitext/MsgRes.h"

#include <algorithm>

namespace {

// The type of a placeholder that stands for one character.
const QString CharType = QStringLiteral("x-char-");

bool SameLanguage(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsAnyLanguage(QStringView language)
{
    return SameLanguage(language, u"*all*");
}

// Whether XML 1.0 cannot hold the UTF-16 unit at I of Text as a character: a
// control character other than tab, line feed and carriage return, U+FFFE,
// U+FFFF, half of a surrogate pair without its other half.
bool XmlCannotHold(QStringView text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    if (c < 0x20)
        return c != u'\t' && c != u'\n' && c != u'\r';
    if (c == 0xFFFE || c == 0xFFFF)
        return true;
    if (QChar::isHighSurrogate(c))
        return i + 1 == text.size() || !text[i + 1].isLowSurrogate();
    if (QChar::isLowSurrogate(c))
        return i == 0 || !text[i - 1].isHighSurrogate();
    return false;
}

// The UTF-16 unit a placeholder of type x-char- and one to four hexadecimal
// digits stands for; -1 for any other type.
int CharOfType(QStringView type)
{
    if (!type.startsWith(CharType) || type.size() == CharType.size() || type.size() > CharType.size() + 4)
        return -1;
    int value = 0;
    for (const QChar c : type.sliced(CharType.size())) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return -1;
        value = value << 4 | digit;
    }
    return value;
}

// A variant's language: its xml:lang, else the lang of TMX before 1.4.
QString LanguageOf(const QXmlStreamAttributes &attributes)
{
    const QStringView language = attributes.value(QLatin1String("xml:lang"));
    return (language.isEmpty() ? attributes.value(QLatin1String("lang")) : language).toString();
}

class TmxReader
{
public:
    explicit TmxReader(QByteArrayView bytes) : m_reader(bytes, "TmxFileKind") {}

    TTmxPairs Read()
    {
        m_xml.readNextStartElement();
        m_reader.CheckError();
        if (m_xml.name() != QLatin1String("tmx"))
            m_reader.Refuse("TmxNotTmx", {m_xml.name().toString()});
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("header")) {
                m_sourceLanguage = m_xml.attributes().value(QLatin1String("srclang")).toString();
                m_xml.skipCurrentElement();
            } else if (m_xml.name() == QLatin1String("body")) {
                ReadBody();
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // What follows the root must be well formed too.
        while (!m_xml.atEnd())
            m_xml.readNext();
        m_reader.CheckError();
        return std::move(m_pairs);
    }

private:
    struct TVariant
    {
        QString Language;
        QString Text;
    };

    void ReadBody()
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("tu"))
                ReadUnit();
            else
                m_xml.skipCurrentElement();
        }
    }

    void ReadUnit()
    {
        const int line = int(m_xml.lineNumber());
        const int column = int(m_xml.columnNumber());
        QString sourceLanguage = m_xml.attributes().value(QLatin1String("srclang")).toString();
        if (sourceLanguage.isEmpty())
            sourceLanguage = m_sourceLanguage;
        m_variants.clear();
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("tuv"))
                ReadVariant();
            else
                m_xml.skipCurrentElement();
        }
        m_reader.CheckError();
        if (sourceLanguage.isEmpty())
            RaiseMalformed("TmxNoSourceLanguage", line, column);
        const auto source = IsAnyLanguage(sourceLanguage)
            ? m_variants.begin()
            : std::find_if(m_variants.begin(), m_variants.end(),
                           [&](const TVariant &variant) { return SameLanguage(variant.Language, sourceLanguage); });
        if (source == m_variants.end())
            return;
        // Every pair shares the original's text (Qt's strings share what
        // they copy): a unit of many variants costs no copy of it per pair.
        for (auto target = m_variants.begin(); target != m_variants.end(); ++target) {
            if (target != source)
                m_pairs.push_back({source->Language, target->Language, source->Text, target->Text, line});
        }
    }

    void ReadVariant()
    {
        TVariant variant{LanguageOf(m_xml.attributes()), QString()};
        if (variant.Language.isEmpty())
            m_reader.Refuse("TmxNoLanguage");
        bool hasSegment = false;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("seg") && !hasSegment) {
                hasSegment = true;
                variant.Text = ReadSegment();
            } else {
                m_xml.skipCurrentElement();
            }
        }
        if (hasSegment)
            m_variants.push_back(std::move(variant));
    }

    // The text of the current seg, up to its end: its characters, those
    // inside its inline elements, our placeholders as the characters they
    // stand for.
    QString ReadSegment()
    {
        QString text;
        int depth = 1;
        while (depth > 0 && !m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isCharacters()) {
                text += m_xml.text();
            } else if (m_xml.isStartElement()) {
                const int c = m_xml.name() == QLatin1String("ph")
                    ? CharOfType(m_xml.attributes().value(QLatin1String("type")))
                    : -1;
                if (c < 0) {
                    ++depth;
                    continue;
                }
                text += QChar(char16_t(c));
                m_xml.skipCurrentElement();
            } else if (m_xml.isEndElement()) {
                --depth;
            }
        }
        m_reader.CheckError();
        return text;
    }

    TXmlExchangeReader m_reader;
    QXmlStreamReader &m_xml = m_reader.Xml();
    QString m_sourceLanguage; // the header's
    std::vector<TVariant> m_variants; // of the unit being read
    TTmxPairs m_pairs;
};

class TmxWriter
{
public:
    explicit TmxWriter(QIODevice &device) : m_out(device) {}

    void Write(const char *ascii) { m_out.write(QByteArrayView(ascii)); }

    // Name="Value", the value escaped; EWriteError for one the reader could
    // not give back.
    void Attribute(const char *name, QStringView value)
    {
        m_escaped.truncate(0);
        for (qsizetype i = 0; i < value.size(); ++i) {
            if (XmlCannotHold(value, i))
                throw EWriteError(Format(GetMsg(QStringLiteral("TmxCannotWrite")), {value.toString()}));
            // Written as references, since a reader turns blanks in a value
            // into spaces.
            switch (value[i].unicode()) {
            case u'&': m_escaped += QLatin1String("&amp;"); break;
            case u'<': m_escaped += QLatin1String("&lt;"); break;
            case u'"': m_escaped += QLatin1String("&quot;"); break;
            case u'\t': m_escaped += QLatin1String("&#9;"); break;
            case u'\n': m_escaped += QLatin1String("&#10;"); break;
            case u'\r': m_escaped += QLatin1String("&#13;"); break;
            default: m_escaped += value[i];
            }
        }
        Write(" ");
        Write(name);
        Write("=\"");
        m_out.write(m_escaped.toUtf8());
        Write("\"");
    }

    // A variant: its language (never empty) and its text.
    void Variant(QStringView language, QStringView text)
    {
        if (language.isEmpty())
            throw EWriteError(Format(GetMsg(QStringLiteral("TmxCannotWrite")), {QString()}));
        Write("      <tuv");
        Attribute("xml:lang", language);
        Write("><seg>");
        Text(text);
        Write("</seg></tuv>\n");
    }

    void Flush() { m_out.flush(); }

private:
    // The text escaped, each character XML cannot hold as a placeholder.
    void Text(QStringView text)
    {
        m_escaped.truncate(0);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c == u'&') {
                m_escaped += QLatin1String("&amp;");
            } else if (c == u'<') {
                m_escaped += QLatin1String("&lt;");
            } else if (c == u'>') {
                m_escaped += QLatin1String("&gt;");
            } else if (c == u'\r') {
                m_escaped += QLatin1String("&#13;");
            } else if (XmlCannotHold(text, i)) {
                m_escaped += QLatin1String("<ph type=\"") + CharType;
                for (int shift = c < 0x100 ? 4 : 12; shift >= 0; shift -= 4)
                    m_escaped += QLatin1Char(HexDigitOf(c >> shift));
                m_escaped += QLatin1String("\"/>");
            } else {
                m_escaped += text[i];
            }
        }
        m_out.write(m_escaped.toUtf8());
    }

    BufferedWriter m_out;
    QString m_escaped; // room used again for every text
};

} // namespace

TTmxPairs ReadTmx(QByteArrayView bytes)
{
    return TmxReader(bytes).Read();
}

void WriteTmx(QIODevice &device, const TTmxPairs &pairs, const TTmxHeader &header)
{
    if (header.SourceLanguage.isEmpty())
        throw EWriteError(Format(GetMsg(QStringLiteral("TmxCannotWrite")), {QString()}));
    TmxWriter writer(device);
    writer.Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">\n"
                 "<tmx version=\"1.4\">\n  <header");
    writer.Attribute("creationtool", header.CreationTool);
    writer.Attribute("creationtoolversion", header.CreationToolVersion);
    writer.Attribute("datatype", u"plaintext");
    writer.Attribute("segtype", u"sentence");
    writer.Attribute("adminlang", u"en");
    writer.Attribute("srclang", header.SourceLanguage);
    writer.Attribute("o-tmf", u"Lexivane");
    writer.Write("/>\n  <body>\n");
    for (size_t i = 0; i < pairs.size();) {
        const TTmxPair &first = pairs[i];
        writer.Write("    <tu");
        if (!SameLanguage(first.SourceLanguage, header.SourceLanguage))
            writer.Attribute("srclang", first.SourceLanguage);
        writer.Write(">\n");
        // The original first: the reader takes the first variant in the
        // source language for it.
        writer.Variant(first.SourceLanguage, first.Source);
        do {
            writer.Variant(pairs[i].TargetLanguage, pairs[i].Target);
            ++i;
        } while (i < pairs.size() && pairs[i].SourceLanguage == first.SourceLanguage && pairs[i].Source == first.Source);
        writer.Write("    </tu>\n");
    }
    writer.Write("  </body>\n</tmx>\n");
    writer.Flush();
}

QString PrimaryLanguage(QStringView code)
{
    const QStringView trimmed = code.trimmed();
    qsizetype end = 0;
    while (end < trimmed.size() && trimmed[end] != u'-' && trimmed[end] != u'_')
        ++end;
    return trimmed.first(end).toString().toLower();
}
