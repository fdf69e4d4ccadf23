#pragma once
// Qt's XML stream reader set up over the bytes of an exchange file (XLIFF,
// TMX) within the bounds every such file is read in: the bytes are decoded
// first when they are not UTF-8 and checked (UTF-8 with the place of a bad
// sequence, the shape of the document, XmlShape.h) before the reader sees
// them; an entity may add at most MaxXmlEntityExpansion characters; an
// entity reference that nothing declares is refused, which Qt's reader does
// not do by itself in a document that names an external DTD (it leaves the
// reference out of a text, keeps it as it is in an attribute, and reads on).

#include "base/Format.h"

#include <QBuffer>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QXmlStreamReader>

#include <initializer_list>

class TXmlExchangeReader : private QXmlStreamEntityResolver
{
public:
    // Raises ETranslationFileError when the bytes are not UTF-8 where they
    // should be, or past the shape's bounds (a refusal that names the kind
    // of file, the row KindKey: "XliffFileKind", "TmxFileKind"). The bytes
    // must outlive the reader: they are read where they are, never copied.
    TXmlExchangeReader(QByteArrayView bytes, const char *kindKey);
    TXmlExchangeReader(const TXmlExchangeReader &) = delete;
    TXmlExchangeReader &operator=(const TXmlExchangeReader &) = delete;

    [[nodiscard]] QXmlStreamReader &Xml() { return m_xml; }
    // The document's size, in bytes or, decoded, in characters.
    [[nodiscard]] qsizetype Size() const { return m_size; }

    // Raises ETranslationFileError for the first error met so far: an entity
    // reference nothing declares ("XmlUndeclaredEntity"; the reader stops at
    // an error, so such a reference lies before it), else XML that is not
    // well formed ("XmlNotWellFormed").
    void CheckError() const;

    // Raises ETranslationFileError with the text of Key, formatted with Args,
    // at the reader's line and column.
    [[noreturn]] void Refuse(const char *key, std::initializer_list<FormatArg> args = {}) const;

private:
    QString resolveUndeclaredEntity(const QString &name) override;

    QByteArray m_bytes; // the caller's, not copied
    QString m_text;     // the document decoded, when it is not UTF-8
    QBuffer m_buffer;
    QXmlStreamReader m_xml;
    qsizetype m_size = 0;
    // The first entity reference nothing declares, and where.
    QString m_undeclared;
    int m_undeclaredLine = 0;
    int m_undeclaredColumn = 0;
};
