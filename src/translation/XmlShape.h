#pragma once
// A bound on the shape of an XML document, checked before Qt's XML reader
// parses it. That reader keeps every open element in memory and compares
// each attribute of an element with all those before it: a document nested
// millions of levels deep costs it gigabytes, an element with a hundred
// thousand attributes minutes. An XLIFF file needs a few levels and a few
// attributes an element, so a document far past either is refused here.
//
// A small lexer walks the text once, in time proportional to its size and in
// no memory of its own. It knows just enough XML to find the tags: quoted
// attribute values, comments, CDATA sections, processing instructions, the
// DOCTYPE with its internal subset. What it cannot make sense of it leaves
// alone: the XML reader refuses it there, before reading anything after it.
// (Entities declared in the DOCTYPE can add elements the lexer does not see;
// the XML reader expands an entity to at most 4096 characters.)

#include <QByteArrayView>
#include <QStringView>

// The deepest an element may lie (the root is at level 1), and the most
// attributes (namespace declarations among them) it may have.
constexpr int MaxXmlDepth = 100;
constexpr int MaxXmlAttributes = 64;

// Raises ETranslationFileError ("XmlTooDeep", "XmlTooManyAttributes") with
// the line and column (from 1) of the first start tag past either bound.
// The text is the document's bytes in UTF-8 (after its byte order mark), or
// the document decoded, for one in another encoding.
void CheckXmlShape(QByteArrayView utf8);
void CheckXmlShape(QStringView text);
