#pragma once
// Font records in tests: one made of its five values, and its description,
// which QCOMPARE prints when two records differ.

#include "settings/FontRecord.h"

#include <QString>

[[nodiscard]] TFontRecord MakeFontRecord(const QString &name, int size, TFontStyles style, qint32 color,
                                         int charSet = 1);

// "Arial 10pt style 1 color 255 charset 204".
[[nodiscard]] QString Describe(const TFontRecord &font);

// Found by QTest's QCOMPARE beside the type.
char *toString(const TFontRecord &font);
