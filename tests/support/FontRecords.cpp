#include "support/FontRecords.h"

#include <QtTest>

TFontRecord MakeFontRecord(const QString &name, int size, TFontStyles style, qint32 color, int charSet)
{
    TFontRecord font;
    font.Name = name;
    font.Size = size;
    font.Style = style;
    font.Color = color;
    font.CharSet = static_cast<quint8>(charSet);
    return font;
}

QString Describe(const TFontRecord &font)
{
    return QStringLiteral("%1 %2pt style %3 color %4 charset %5")
        .arg(font.Name)
        .arg(font.Size)
        .arg(font.Style.toInt())
        .arg(font.Color)
        .arg(font.CharSet);
}

char *toString(const TFontRecord &font)
{
    return QTest::toString(Describe(font));
}
