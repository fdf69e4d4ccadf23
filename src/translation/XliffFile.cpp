#include "translation/XliffFile.h"

#include "msgfile/BufferedWriter.h"
#include "translation/ExchangeText.h"
#include "translation/XmlExchangeReader.h"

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

class XliffReader
{
public:
    explicit XliffReader(QByteArrayView bytes) : m_reader(bytes, "XliffFileKind") {}

    TTranslationEntries Read()
    {
        // Room for about as many entries as a file of this size holds.
        m_entries.reserve(size_t(m_reader.Size() / 256));
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement() && m_xml.name() == QLatin1String("trans-unit"))
                ReadUnit();
        }
        m_reader.CheckError();
        return std::move(m_entries);
    }

private:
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
            } else if (name == QLatin1String("note")) {
                // Every note of the unit, one a line; a note holds text
                // only, as the writer writes it.
                QByteArray note = ReadText();
                note.removeIf([](char c) { return NeedsElement(static_cast<unsigned char>(c)); });
                if (!entry.Note.isEmpty() && !note.isEmpty())
                    entry.Note += '\n';
                entry.Note += note;
            } else if (name == QLatin1String("alt-trans") && !entry.HasPreviousOriginal) {
                ReadAltTrans(entry);
            } else if (name == QLatin1String("context-group") && !location
                       && m_xml.attributes().value(QLatin1String("purpose")) == QLatin1String("location")) {
                location = ReadLocation();
            } else {
                m_xml.skipCurrentElement();
            }
        }
        m_reader.CheckError();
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
                        m_reader.Refuse("XliffBadCharElement", {type.toString()});
                    m_text += char(value);
                }
            } else if (m_xml.isEndElement()) {
                --depth;
            }
        }
        m_reader.CheckError();
        return QByteArray(m_text.constData(), m_text.size());
    }

    TXmlExchangeReader m_reader;
    QXmlStreamReader &m_xml = m_reader.Xml();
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
        if (!entry.Note.isEmpty()) {
            xml.writeCharacters(QStringLiteral("\n        "));
            xml.writeStartElement(QStringLiteral("note"));
            xml.writeAttribute(QStringLiteral("from"), QStringLiteral("translator"));
            // A note holds text only: no <x/> for a control character.
            QByteArray note = entry.Note;
            note.removeIf([](char c) { return NeedsElement(static_cast<unsigned char>(c)); });
            writer.WriteText(note, elementId);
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
