#pragma once
// What the readers and writers of the translation exchange formats share:
// message codes as text, checked UTF-8 decoding, and where an offset lies.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

// The code as eight upper-case hexadecimal digits ("0000271A").
[[nodiscard]] QString CodeText(quint32 code);
// Appends the same to Bytes.
void AppendCodeText(QByteArray &bytes, quint32 code);
// Writes the same to the eight bytes at Digits.
void WriteCodeText(char *digits, quint32 code);

// Reads a code written as one to eight hexadecimal digits, either case.
[[nodiscard]] bool ParseCodeText(QStringView text, quint32 &code);
[[nodiscard]] bool ParseCodeText(QByteArrayView text, quint32 &code);

// The line (from 1) and column (from 1, in characters) of offset Offset of
// Text.
void LineAndColumn(QStringView text, qsizetype offset, int &line, int &column);

// The UTF-8 byte order mark. A file may begin with one, and only there is
// it dropped: anywhere else, also at the start of a text, it is the character
// U+FEFF (zero width no-break space) and kept like any other.
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

// The bytes of a file without the byte order mark at its start, if any:
// what every reader reads.
[[nodiscard]] QByteArrayView WithoutByteOrderMark(QByteArrayView fileBytes);

// A text's UTF-8 decoded, a U+FEFF at its start kept (QString::fromUtf8 and
// Qt's decoders by default drop it as a byte order mark).
[[nodiscard]] QString DecodeUtf8Text(QByteArrayView utf8);
// A decoder for the texts of a file, with the same care.
[[nodiscard]] QStringDecoder Utf8TextDecoder();

// The column (from 1, in characters as a text editor counts them) after
// the UTF-8 text LineStart holds from the start of its line.
[[nodiscard]] int ColumnAfter(QByteArrayView lineStart);

// Raises ETranslationFileError ("ExchangeBadUtf8") with the line and column
// of the first sequence of Bytes that is not UTF-8.
void CheckUtf8(QByteArrayView bytes);

// The message for a code that is not one ("ExchangeBadCode"), the text
// shortened to a few characters.
[[nodiscard]] QString BadCodeMessage(QStringView text);
