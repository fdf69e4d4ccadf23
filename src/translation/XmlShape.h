#pragma once
// A bound on the shape of an XML document, checked before Qt's XML reader
// parses it. That reader keeps every open element in memory, compares each
// attribute of an element with all those before it, and each attribute a
// DTD declares with all those declared before, and gives every element the
// defaults its DTD declares: a document nested millions of levels deep
// costs it gigabytes, an element with a hundred thousand attributes
// minutes, and so does a DOCTYPE declaring as many, or declaring thousands
// of defaults for an element the document then repeats. An XLIFF or TMX file
// needs a few levels, a few attributes an element and no DTD of its own, so a
// document far past any of these, or declaring attributes at all, is refused
// here.
//
// A small lexer walks the text once, in time proportional to its size and in
// no memory of its own. It knows just enough XML to find the tags: quoted
// attribute values, comments, CDATA sections, processing instructions, the
// DOCTYPE with its internal subset. What it cannot make sense of it leaves
// alone: the XML reader refuses it there, before reading anything after it.
// (Entities declared in the DOCTYPE can add elements the lexer does not see;
// the readers let an entity expand to MaxXmlEntityExpansion characters.)

#include <QByteArrayView>
#include <QStringView>

// The deepest an element may lie (the root is at level 1), the most
// attributes (namespace declarations among them) it may have, the longest
// the DOCTYPE's internal subset (the declarations in brackets) may be, in
// code units (bytes of UTF-8).
constexpr int MaxXmlDepth = 100;
constexpr int MaxXmlAttributes = 64;
constexpr int MaxXmlInternalSubset = 65536;

// The most characters an entity reference may add to the document beyond
// its own (Qt's reader counts so; its default is 4096): a file of references
// to one entity is then at most some twenty times larger once read, not a
// thousand.
constexpr int MaxXmlEntityExpansion = 64;

// Raises ETranslationFileError ("XmlTooDeep", "XmlTooManyAttributes",
// "XmlSubsetTooLong", "XmlAttributeList") with the line and column (from 1)
// of the first start tag or DOCTYPE past its bound, or of the first
// attribute-list declaration (which names the kind of file, the row
// KindKey of the language table: "XliffFileKind", "TmxFileKind").
// The text is the document's bytes in UTF-8 (after its byte order mark), or
// the document decoded, for one in another encoding.
void CheckXmlShape(QByteArrayView utf8, const char *kindKey);
void CheckXmlShape(QStringView text, const char *kindKey);
