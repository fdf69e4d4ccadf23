#include "translation/XliffFile.h"

#include "msgfile/BufferedWriter.h"
#include "translation/ExchangeText.h"
#include "translation/XmlShape.h"

#include <QBuffer>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <optional>

namespace {

const QString CharType = QStringLiteral("x-char-");

bool NeedsElement(char16_t c)
{
    return c < 0x20 && c != u'\t' && c != u'\n';
}

bool IsFinalState(QStringView state)
{
    return state.isEmpty() || state == QLatin1String("translated") || state == QLatin1String("final")
        || state == QLatin1String("signed-off");
}

// The encoding the document's XML declaration names, as the XML reader
// itself reads the declaration; empty without one.
QString DeclaredEncoding(QByteArrayView bytes)
{
    if (!WithoutByteOrderMark(bytes).startsWith("<?xml"))
        return QString();
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return QString();
    QXmlStreamReader declaration(bytes.first(end + 2).toByteArray());
    if (declaration.readNext() != QXmlStreamReader::StartDocument)
        return QString();
    return declaration.documentEncoding().toString();
}

// The decoder the XML reader reads the document with when that is not
// UTF-8, chosen as the reader chooses it: by the byte order mark or the first
// bytes (UTF-16 and UTF-32 give away the '<' they begin with), else by the
// XML declaration. Nullopt for UTF-8, and for an encoding the reader does not
// know, which it refuses by itself at the declaration.
std::optional<QStringDecoder> OtherEncodingDecoder(QByteArrayView bytes)
{
    const std::optional<QStringConverter::Encoding> found = QStringConverter::encodingForData(bytes, u'<');
    if (found && *found != QStringConverter::Utf8)
        return QStringDecoder(*found);
    const QString name = DeclaredEncoding(bytes);
    if (name.isEmpty() || QStringConverter::encodingForName(name.toLatin1().constData()) == QStringConverter::Utf8)
        return std::nullopt;
    QStringDecoder decoder(name.toLatin1().constData());
    if (!decoder.isValid())
        return std::nullopt;
    return decoder;
}

// Remembers the first entity reference that nothing declares. The XML reader
// refuses one only in a document without an external DTD: with one, it leaves
// out the reference (in a text) or keeps it as it is (in an attribute) and
// reads on.
class UndeclaredEntities : public QXmlStreamEntityResolver
{
public:
    explicit UndeclaredEntities(const QXmlStreamReader &xml) : m_xml(xml) {}

    QString resolveUndeclaredEntity(const QString &name) override
    {
        if (m_name.isEmpty()) {
            m_name = name;
            m_line = int(m_xml.lineNumber());
            m_column = int(m_xml.columnNumber());
        }
        return QString(); // unresolved
    }

    // Raises ETranslationFileError when there was one.
    void Check() const
    {
        if (!m_name.isEmpty())
            RaiseMalformed("XliffUndeclaredEntity", m_line, m_column, {m_name});
    }

private:
    const QXmlStreamReader &m_xml;
    QString m_name;
    int m_line = 0;
    int m_column = 0;
};

class XliffReader
{
public:
    // The reader takes the bytes through a buffer over them, a block at a
    // time: neither the bytes nor the whole of their decoded text are copied.
    explicit XliffReader(QByteArrayView bytes)
        : m_bytes(QByteArray::fromRawData(bytes.data(), bytes.size())), m_buffer(&m_bytes), m_size(bytes.size())
    {
        m_buffer.open(QIODevice::ReadOnly);
        m_xml.setDevice(&m_buffer);
        m_xml.setEntityResolver(&m_undeclared);
        m_xml.setEntityExpansionLimit(MaxXmlEntityExpansion);
    }

    // A document already decoded: the reader reads its characters, whatever
    // its declaration says.
    explicit XliffReader(const QString &text) : m_size(text.size())
    {
        m_xml.addData(text);
        m_xml.setEntityResolver(&m_undeclared);
        m_xml.setEntityExpansionLimit(MaxXmlEntityExpansion);
    }

    TTranslationEntries Read()
    {
        // Room for about as many entries as a file of this size holds.
        m_entries.reserve(size_t(m_size / 256));
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement() && m_xml.name() == QLatin1String("trans-unit"))
                ReadUnit();
        }
        CheckError();
        return std::move(m_entries);
    }

private:
    // An undeclared entity comes first: the XML reader stops at an error,
    // so one it met lies before.
    void CheckError()
    {
        m_undeclared.Check();
        if (m_xml.hasError())
            RaiseMalformed("XliffNotWellFormed", int(m_xml.lineNumber()), int(m_xml.columnNumber()),
                           {m_xml.errorString()});
    }

    void ReadUnit()
    {
        TTranslationEntry entry;
        entry.Line = int(m_xml.lineNumber());
        const int column = int(m_xml.columnNumber());
        const QXmlStreamAttributes unit = m_xml.attributes();
        // The PO header, which the Translate Toolkit's po2xliff carries over
        // as a unit of its own, is no message.
        if (unit.value(QLatin1String("restype")) == QLatin1String("x-gettext-domain-header")) {
            m_xml.skipCurrentElement();
            return;
        }
        std::optional<quint32> location;
        bool hasSource = false;
        bool hasTarget = false;
        while (m_xml.readNextStartElement()) {
            const QStringView name = m_xml.name();
            if (name == QLatin1String("source") && !hasSource) {
                hasSource = true;
                entry.Original = ReadText();
            } else if (name == QLatin1String("target") && !hasTarget) {
                hasTarget = true;
                const QXmlStreamAttributes attributes = m_xml.attributes();
                entry.State = IsFinalState(attributes.value(QLatin1String("state")))
                    ? TTranslationEntry::TState::Final
                    : TTranslationEntry::TState::NeedsReview;
                entry.Translation = ReadText();
            } else if (name == QLatin1String("alt-trans") && !entry.HasPreviousOriginal) {
                ReadAltTrans(entry);
            } else if (name == QLatin1String("context-group") && !location
                       && m_xml.attributes().value(QLatin1String("purpose")) == QLatin1String("location")) {
                location = ReadLocation();
            } else {
                m_xml.skipCurrentElement();
            }
        }
        CheckError();
        // The code: the id as export writes it, else the resname, else the
        // location. Tools that number their units put 1, 2, ... into the id,
        // which must not be taken for the codes 00000001, 00000002.
        const QStringView id = unit.value(QLatin1String("id"));
        const QStringView resname = unit.value(QLatin1String("resname"));
        if (!ParseExactCodeText(id, entry.Code) && !ParseExactCodeText(resname, entry.Code)) {
            if (!location)
                RaiseMalformed("XliffNoCode", entry.Line, column, {ShownText(id)});
            entry.Code = *location;
        }
        if (!hasSource)
            RaiseMalformed("XliffNoSource", int(m_xml.lineNumber()), int(m_xml.columnNumber()), {CodeText(entry.Code)});
        m_entries.push_back(std::move(entry));
    }

    // The first source file reference of a location context group that is a
    // code: where po2xliff keeps a PO entry's "#:" references.
    std::optional<quint32> ReadLocation()
    {
        std::optional<quint32> found;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("context")
                || m_xml.attributes().value(QLatin1String("context-type")) != QLatin1String("sourcefile")) {
                m_xml.skipCurrentElement();
                continue;
            }
            quint32 code = 0;
            const QString reference = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
            if (!found && ParseExactCodeText(reference, code))
                found = code;
        }
        return found;
    }

    void ReadAltTrans(TTranslationEntry &entry)
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("source") && !entry.HasPreviousOriginal) {
                entry.HasPreviousOriginal = true;
                entry.PreviousOriginal = ReadText();
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    // The text of the current element, up to its end, in UTF-8: the
    // characters, our <x/> elements as the characters they stand for, the
    // text inside other inline elements. Gathered in room used again for
    // every text, then copied at its size.
    QByteArray ReadText()
    {
        m_text.truncate(0);
        m_encoder.resetState(); // a character's halves stay together across pieces of one text
        int depth = 1;
        while (depth > 0 && !m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isCharacters()) {
                const QStringView characters = m_xml.text();
                const qsizetype size = m_text.size();
                m_text.resize(size + m_encoder.requiredSpace(characters.size()));
                const char *end = m_encoder.appendToBuffer(m_text.data() + size, characters);
                m_text.truncate(end - m_text.constData());
            } else if (m_xml.isStartElement()) {
                ++depth;
                const QStringView type = m_xml.attributes().value(QLatin1String("ctype"));
                if (m_xml.name() == QLatin1String("x") && type.startsWith(CharType)) {
                    bool ok = false;
                    const uint value = type.mid(CharType.size()).toUInt(&ok, 16);
                    if (!ok || type.size() != CharType.size() + 2 || !NeedsElement(char16_t(value)))
                        RaiseMalformed("XliffBadCharElement", int(m_xml.lineNumber()), int(m_xml.columnNumber()),
                                       {type.toString()});
                    m_text += char(value);
                }
            } else if (m_xml.isEndElement()) {
                --depth;
            }
        }
        CheckError();
        return QByteArray(m_text.constData(), m_text.size());
    }

    QByteArray m_bytes; // the caller's, not copied
    QBuffer m_buffer;
    qsizetype m_size; // of the document
    QXmlStreamReader m_xml;
    UndeclaredEntities m_undeclared{m_xml};
    TTranslationEntries m_entries;
    QByteArray m_text; // the text being read
    QStringEncoder m_encoder{QStringEncoder::Utf8};
};

// Writes the XML through a string, handed to the device as UTF-8 a block at
// a time: far cheaper than handing the device each small piece.
class XliffWriter
{
public:
    explicit XliffWriter(QIODevice &device) : m_device(device), m_xml(&m_text) {}

    QXmlStreamWriter &Xml() { return m_xml; }

    // Writes the text of Utf8 with each control character XML cannot hold
    // as an <x/>, numbered on from ElementId.
    void WriteText(QByteArrayView utf8, int &elementId)
    {
        qsizetype runStart = 0;
        for (qsizetype i = 0; i < utf8.size(); ++i) {
            const auto c = static_cast<unsigned char>(utf8[i]);
            if (!NeedsElement(c))
                continue;
            if (i > runStart)
                m_xml.writeCharacters(Decoded(utf8.sliced(runStart, i - runStart)));
            m_xml.writeEmptyElement(QStringLiteral("x"));
            m_xml.writeAttribute(QStringLiteral("id"), QString::number(++elementId));
            m_xml.writeAttribute(QStringLiteral("ctype"), CharType + QStringLiteral("%1").arg(uint(c), 2, 16, QLatin1Char('0')).toUpper());
            runStart = i + 1;
        }
        if (runStart < utf8.size())
            m_xml.writeCharacters(Decoded(utf8.sliced(runStart)));
    }

    // The code as the id attribute's value.
    const QString &Code(quint32 code)
    {
        char digits[8];
        WriteCodeText(digits, code);
        m_code.resize(8);
        for (int i = 0; i < 8; ++i)
            m_code[i] = QLatin1Char(digits[i]);
        return m_code;
    }

    // Hands what is written to the device when a block is full, or always.
    void Pass(bool always = false)
    {
        if (!always && m_text.size() < (1 << 19))
            return;
        m_utf8.resize(m_encoder.requiredSpace(m_text.size()));
        const char *end = m_encoder.appendToBuffer(m_utf8.data(), m_text);
        const qint64 size = end - m_utf8.constData();
        if (m_device.write(m_utf8.constData(), size) != size)
            RaiseWriteError();
        m_text.truncate(0);
    }

    QString &Text() { return m_text; }

private:
    // The UTF-8 as the string the writer takes, in room used again for
    // every text.
    const QString &Decoded(QByteArrayView utf8)
    {
        m_decoded.resize(utf8.size()); // never more UTF-16 units than UTF-8 bytes
        const QChar *end = m_decoder.appendToBuffer(m_decoded.data(), utf8);
        m_decoded.truncate(end - m_decoded.constData());
        return m_decoded;
    }

    QIODevice &m_device;
    QString m_text;
    QXmlStreamWriter m_xml;
    QString m_decoded;
    QString m_code;
    QByteArray m_utf8;
    QStringDecoder m_decoder = Utf8TextDecoder(); // a U+FEFF beginning the first text is a character too
    QStringEncoder m_encoder{QStringEncoder::Utf8};
};

} // namespace

TTranslationEntries ReadXliff(QByteArrayView bytes)
{
    if (std::optional<QStringDecoder> decoder = OtherEncodingDecoder(bytes)) {
        // Decoded here, so that the shape is checked on the very characters
        // the XML reader reads.
        const QString text = decoder->decode(bytes);
        CheckXmlShape(text);
        return XliffReader(text).Read();
    }
    // The XML reader reports bytes that are not UTF-8 without their place:
    // they are checked first, to name the line and column.
    const QByteArrayView text = WithoutByteOrderMark(bytes);
    CheckUtf8(text, TLineEnds::Xml);
    CheckXmlShape(text);
    return XliffReader(bytes).Read();
}

void WriteXliff(QIODevice &device, const TTranslationEntries &entries, const TExportInfo &info)
{
    XliffWriter writer(device);
    QXmlStreamWriter &xml = writer.Xml();
    writer.Text() = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    xml.writeStartElement(QStringLiteral("xliff"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.2"));
    xml.writeDefaultNamespace(QStringLiteral("urn:oasis:names:tc:xliff:document:1.2"));
    xml.writeCharacters(QStringLiteral("\n  "));
    xml.writeStartElement(QStringLiteral("file"));
    xml.writeAttribute(QStringLiteral("original"), info.FileName);
    xml.writeAttribute(QStringLiteral("source-language"), QStringLiteral("en"));
    xml.writeAttribute(QStringLiteral("datatype"), QStringLiteral("plaintext"));
    xml.writeCharacters(QStringLiteral("\n    "));
    xml.writeStartElement(QStringLiteral("header"));
    xml.writeEmptyElement(QStringLiteral("tool"));
    xml.writeAttribute(QStringLiteral("tool-id"), QStringLiteral("lexivane"));
    xml.writeAttribute(QStringLiteral("tool-name"), QStringLiteral("Lexivane"));
    xml.writeAttribute(QStringLiteral("tool-version"), QStringLiteral(LEXIVANE_VERSION));
    xml.writeEndElement();
    xml.writeCharacters(QStringLiteral("\n    "));
    xml.writeStartElement(QStringLiteral("body"));
    for (const TTranslationEntry &entry : entries) {
        int elementId = 0;
        xml.writeCharacters(QStringLiteral("\n      "));
        xml.writeStartElement(QStringLiteral("trans-unit"));
        xml.writeAttribute(QStringLiteral("id"), writer.Code(entry.Code));
        xml.writeAttribute(QStringLiteral("maxwidth"), QStringLiteral("255"));
        xml.writeAttribute(QStringLiteral("size-unit"), QStringLiteral("char"));
        xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        // Only a target can be to review; without one the unit is untranslated.
        const bool review = entry.State == TTranslationEntry::TState::NeedsReview && !entry.Translation.isEmpty();
        // Tools that look at approval rather than the target's state (Qt's
        // lconvert, the Translate Toolkit) take a final translation as done.
        if (!review && !entry.Translation.isEmpty())
            xml.writeAttribute(QStringLiteral("approved"), QStringLiteral("yes"));
        xml.writeCharacters(QStringLiteral("\n        "));
        xml.writeStartElement(QStringLiteral("source"));
        writer.WriteText(entry.Original, elementId);
        xml.writeEndElement();
        if (!entry.Translation.isEmpty()) {
            xml.writeCharacters(QStringLiteral("\n        "));
            xml.writeStartElement(QStringLiteral("target"));
            xml.writeAttribute(QStringLiteral("state"), review ? QStringLiteral("needs-review-translation")
                                                               : QStringLiteral("translated"));
            writer.WriteText(entry.Translation, elementId);
            xml.writeEndElement();
        }
        if (review && entry.HasPreviousOriginal) {
            xml.writeCharacters(QStringLiteral("\n        "));
            xml.writeStartElement(QStringLiteral("alt-trans"));
            xml.writeAttribute(QStringLiteral("alttranstype"), QStringLiteral("previous-version"));
            xml.writeCharacters(QStringLiteral("\n          "));
            xml.writeStartElement(QStringLiteral("source"));
            writer.WriteText(entry.PreviousOriginal, elementId);
            xml.writeEndElement();
            xml.writeCharacters(QStringLiteral("\n          "));
            xml.writeStartElement(QStringLiteral("target"));
            writer.WriteText(entry.Translation, elementId);
            xml.writeEndElement();
            xml.writeCharacters(QStringLiteral("\n        "));
            xml.writeEndElement();
        }
        xml.writeCharacters(QStringLiteral("\n      "));
        xml.writeEndElement();
        writer.Pass();
    }
    xml.writeCharacters(QStringLiteral("\n    "));
    xml.writeEndElement(); // body
    xml.writeCharacters(QStringLiteral("\n  "));
    xml.writeEndElement(); // file
    xml.writeCharacters(QStringLiteral("\n"));
    xml.writeEndElement(); // xliff
    xml.writeEndDocument();
    writer.Text() += QLatin1Char('\n');
    writer.Pass(true);
}
