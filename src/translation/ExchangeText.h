#pragma once
// What the readers and writers of the translation exchange formats share:
// message codes as text, checked UTF-8 decoding, where an offset lies, and
// the refusal of malformed input.

#include "base/Format.h"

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
// The same for exactly eight digits, as export writes a code: what an XLIFF
// id or a location reference must be to be taken for one, since tools put
// their own numbers (1, 2, ...) and file names there too.
[[nodiscard]] bool ParseExactCodeText(QStringView text, quint32 &code);
[[nodiscard]] bool ParseExactCodeText(QByteArrayView text, quint32 &code);

// Where lines end: at a line feed (PO, CSV, the review file), or as XML has
// it, also at a carriage return that no line feed follows.
enum class TLineEnds { LineFeed, Xml };

// The column (from 1, in UTF-16 code units, as Qt's XML reader counts
// them) of offset At of a text whose line begins at offset LineStart; the
// text is UTF-8, or a document already decoded.
[[nodiscard]] int ColumnOf(QByteArrayView utf8, qsizetype lineStart, qsizetype at);
[[nodiscard]] int ColumnOf(QStringView text, qsizetype lineStart, qsizetype at);

// The line (from 1) and the column of offset At of a text.
struct TTextPlace
{
    int Line;
    int Column;
};
[[nodiscard]] TTextPlace PlaceOf(QByteArrayView utf8, qsizetype at, TLineEnds ends);
[[nodiscard]] TTextPlace PlaceOf(QStringView text, qsizetype at, TLineEnds ends);

// Raises ETranslationFileError with the text of Key in the language table,
// formatted with Args, and the line and column (0 when only the line is
// known) where the input is wrong: how every reader refuses a file.
[[noreturn]] void RaiseMalformed(const char *key, int line, int column, std::initializer_list<FormatArg> args = {});

// A few characters of a text, for a message that shows it: the first 20,
// then "...".
[[nodiscard]] QString ShownText(QStringView text);
[[nodiscard]] QString ShownText(QByteArrayView utf8);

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

// Raises ETranslationFileError ("ExchangeBadUtf8") with the line and column
// of the first sequence of Bytes that is not UTF-8.
void CheckUtf8(QByteArrayView bytes, TLineEnds ends);
