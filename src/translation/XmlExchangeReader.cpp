#include "translation/XmlExchangeReader.h"

#include "translation/ExchangeText.h"
#include "translation/XmlShape.h"

#include <QStringDecoder>

#include <optional>
#include <tuple>

namespace {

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

} // namespace

TXmlExchangeReader::TXmlExchangeReader(QByteArrayView bytes, const char *kindKey)
{
    if (std::optional<QStringDecoder> decoder = OtherEncodingDecoder(bytes)) {
        // Decoded here, so that the shape is checked on the very characters
        // the XML reader reads, which then reads them whatever the
        // declaration says.
        m_text = decoder->decode(bytes);
        CheckXmlShape(m_text, kindKey);
        m_xml.addData(m_text);
        m_size = m_text.size();
    } else {
        // The XML reader reports bytes that are not UTF-8 without their
        // place: they are checked first, to name the line and column.
        const QByteArrayView text = WithoutByteOrderMark(bytes);
        CheckUtf8(text, TLineEnds::Xml);
        CheckXmlShape(text, kindKey);
        // The reader takes the bytes through a buffer over them, a block at
        // a time: neither the bytes nor the whole of their decoded text are
        // copied.
        m_bytes = QByteArray::fromRawData(bytes.data(), bytes.size());
        m_buffer.setBuffer(&m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_xml.setDevice(&m_buffer);
        m_size = bytes.size();
    }
    m_xml.setEntityResolver(this);
    m_xml.setEntityExpansionLimit(MaxXmlEntityExpansion);
}

void TXmlExchangeReader::CheckError() const
{
    if (!m_undeclared.isEmpty())
        RaiseMalformed("XmlUndeclaredEntity", m_undeclaredLine, m_undeclaredColumn, {m_undeclared});
    if (m_xml.hasError())
        Refuse("XmlNotWellFormed", {m_xml.errorString()});
}

void TXmlExchangeReader::Refuse(const char *key, std::initializer_list<FormatArg> args) const
{
    int line = int(m_xml.lineNumber());
    int column = int(m_xml.columnNumber());
    // Fed a decoded text, Qt's reader counts one line more at every read
    // past a premature end: the place is then the text's end.
    if (!m_text.isNull()) {
        const TTextPlace end = PlaceOf(m_text, m_text.size(), TLineEnds::Xml);
        if (line > end.Line)
            std::tie(line, column) = std::tie(end.Line, end.Column);
    }
    RaiseMalformed(key, line, column, args);
}

QString TXmlExchangeReader::resolveUndeclaredEntity(const QString &name)
{
    if (m_undeclared.isEmpty()) {
        m_undeclared = name;
        m_undeclaredLine = int(m_xml.lineNumber());
        m_undeclaredColumn = int(m_xml.columnNumber());
    }
    return QString(); // unresolved
}
