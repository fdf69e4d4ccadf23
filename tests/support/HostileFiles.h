#pragma once
// Files made to hurt the readers of the translation exchange and the review
// file, each shape at any size: the test that runs lexivane-msg on them
// (tests/msgtool/tst_msgtool_hostile), the exchange benchmark and the fuzz
// seeds all make them here. Each reader must refuse them (or read them) in
// time and memory proportional to their size.

#include <QByteArray>

// CSV: the header "code,translation", then one row of Fields empty quoted
// fields after an empty code (",\"\"" Fields times): refused on line 2, a row
// of Fields + 1 fields.
[[nodiscard]] QByteArray CsvRowOfQuotedFields(int fields);

// CSV: Code given on rows 2 and 3, with two translations.
[[nodiscard]] QByteArray CsvCodeTwice(quint32 code);

// XLIFF: after the declaration, on line 2, a root element with Count
// attributes.
[[nodiscard]] QByteArray XliffManyAttributes(int count);

// XLIFF: Levels elements, each inside the one before, all on line 1.
[[nodiscard]] QByteArray XliffNested(int levels);

// XLIFF with an external DTD (so that Qt's reader does not refuse an
// undeclared entity by itself): on line 4, the trans-unit Code whose source
// is "A&x;B".
[[nodiscard]] QByteArray XliffUndeclaredEntity(quint32 code);

// XLIFF whose DOCTYPE declares Count attributes for its root, on line 2 from
// column 18.
[[nodiscard]] QByteArray XliffAttributeListDeclarations(int count);

// XLIFF whose source (of the trans-unit Code; its text on line 3 from
// column 123) holds References references to an entity of 4000 characters.
[[nodiscard]] QByteArray XliffEntityReferences(quint32 code, int references);

// TMX: after the declaration, on line 2, a root element with Count
// attributes.
[[nodiscard]] QByteArray TmxManyAttributes(int count);

// TMX: Levels elements, each inside the one before, all on line 1: the root,
// the body, a unit, a variant, a segment, then highlights (hi) inside it.
[[nodiscard]] QByteArray TmxNested(int levels);

// TMX with an external DTD, as the Translate Toolkit's po2tmx writes it: the
// translation of its one unit, on line 5, is "A&x;B".
[[nodiscard]] QByteArray TmxUndeclaredEntity();

// TMX whose DOCTYPE declares Count attributes for its root, on line 2 from
// column 16.
[[nodiscard]] QByteArray TmxAttributeListDeclarations(int count);

// TMX whose original (of its one unit, on line 4) holds References
// references to an entity of 4000 characters.
[[nodiscard]] QByteArray TmxEntityReferences(int references);

// A review file marking Code, on line 2, with a previous original of Length
// quote characters.
[[nodiscard]] QByteArray ReviewLongOriginal(quint32 code, int length);
