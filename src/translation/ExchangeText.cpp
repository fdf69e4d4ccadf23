#include "translation/ExchangeText.h"

#include "base/ByteWords.h"
#include "base/Format.h"
#include "base/HexDigit.h"
#include "translation/TranslationEntry.h"
#include "uitext/MsgRes.h"

namespace {

// A well-formed UTF-8 sequence by its first byte, as Unicode's table of them
// has it: its length (0: the byte begins none) and the range of its second
// byte; every further byte is 80 to BF.
struct TSequence
{
    int Length;
    unsigned char Low;
    unsigned char High;
};

constexpr TSequence SequenceOf(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF}; // no overlong form
    if (lead == 0xED)
        return {3, 0x80, 0x9F}; // no surrogate
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3, 0x80, 0xBF};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF}; // no overlong form
    if (lead == 0xF4)
        return {4, 0x80, 0x8F}; // nothing beyond U+10FFFF
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4, 0x80, 0xBF};
    return {0, 0, 0};
}

// The offset of the first byte that does not begin a well-formed UTF-8
// sequence (overlong forms, surrogates and values beyond U+10FFFF are not
// well formed), or -1.
qsizetype FirstInvalidUtf8(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    constexpr ByteWords::ByteSet beyondAscii{0, {}, 0, true};
    while (at < size) {
        // ASCII, the most of any text here, skipped a word or more at a time.
        at = ByteWords::FindFirst(bytes.data(), size, at, beyondAscii);
        if (at >= size)
            break;
        const auto [length, low, high] = SequenceOf(data[at]);
        if (length == 0)
            return at;
        if (size - at < length || data[at + 1] < low || data[at + 1] > high)
            return at;
        for (int i = 2; i < length; ++i) {
            if (data[at + i] < 0x80 || data[at + i] > 0xBF)
                return at;
        }
        at += length;
    }
    return -1;
}

template <typename Text>
bool ParseCode(Text text, quint32 &code)
{
    if (text.isEmpty() || text.size() > 8)
        return false;
    quint32 value = 0;
    for (const auto c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return false;
        value = value << 4 | quint32(digit);
    }
    code = value;
    return true;
}

// Where offset At of Text lies; Text is UTF-8 bytes or UTF-16 units.
template <typename Text>
TTextPlace Place(Text text, qsizetype at, TLineEnds ends)
{
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < at; ++i) {
        const bool lineEnd = text[i] == u'\n'
            || (ends == TLineEnds::Xml && text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'));
        if (lineEnd) {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, ColumnOf(text, lineStart, at)};
}

} // namespace

QString CodeText(quint32 code)
{
    QByteArray bytes;
    AppendCodeText(bytes, code);
    return QString::fromLatin1(bytes);
}

void AppendCodeText(QByteArray &bytes, quint32 code)
{
    char digits[8];
    WriteCodeText(digits, code);
    bytes.append(digits, 8);
}

void WriteCodeText(char *digits, quint32 code)
{
    for (int i = 0; i < 8; ++i)
        digits[i] = HexDigitOf(code >> (28 - 4 * i));
}

bool ParseCodeText(QStringView text, quint32 &code)
{
    return ParseCode(text, code);
}

bool ParseCodeText(QByteArrayView text, quint32 &code)
{
    return ParseCode(text, code);
}

bool ParseExactCodeText(QStringView text, quint32 &code)
{
    return text.size() == 8 && ParseCode(text, code);
}

bool ParseExactCodeText(QByteArrayView text, quint32 &code)
{
    return text.size() == 8 && ParseCode(text, code);
}

int ColumnOf(QByteArrayView utf8, qsizetype lineStart, qsizetype at)
{
    return int(DecodeUtf8Text(utf8.sliced(lineStart, at - lineStart)).size()) + 1;
}

int ColumnOf(QStringView, qsizetype lineStart, qsizetype at)
{
    return int(at - lineStart) + 1;
}

TTextPlace PlaceOf(QByteArrayView utf8, qsizetype at, TLineEnds ends)
{
    return Place(utf8, at, ends);
}

TTextPlace PlaceOf(QStringView text, qsizetype at, TLineEnds ends)
{
    return Place(text, at, ends);
}

void RaiseMalformed(const char *key, int line, int column, std::initializer_list<FormatArg> args)
{
    throw ETranslationFileError(Format(GetMsg(QString::fromLatin1(key)), args), line, column);
}

QString ShownText(QStringView text)
{
    return text.size() > 20 ? text.first(20).toString() + QStringLiteral("...") : text.toString();
}

QString ShownText(QByteArrayView utf8)
{
    // No more than the 20 characters shown need be decoded.
    return ShownText(DecodeUtf8Text(utf8.first(qMin<qsizetype>(utf8.size(), 80))));
}

QByteArrayView WithoutByteOrderMark(QByteArrayView fileBytes)
{
    return fileBytes.startsWith(ByteOrderMark) ? fileBytes.sliced(3) : fileBytes;
}

QStringDecoder Utf8TextDecoder()
{
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
}

QString DecodeUtf8Text(QByteArrayView utf8)
{
    QStringDecoder decoder = Utf8TextDecoder();
    return decoder.decode(utf8);
}

void CheckUtf8(QByteArrayView bytes, TLineEnds ends)
{
    const qsizetype bad = FirstInvalidUtf8(bytes);
    if (bad < 0)
        return;
    const TTextPlace place = PlaceOf(bytes, bad, ends);
    RaiseMalformed("ExchangeBadUtf8", place.Line, place.Column);
}
