/*
 * Finds the placeholders in a message's bytes and compares an original's with its translation's. A
 * server placeholder "@1" to "@9" sets one bit of a number set, and printf-style conversions
 * become an ordered list of argument types. NextMark finds the next "@" or "%" quickly,
 * ReadConversion parses one conversion from its "%", and ScanPlaceholders drives both with one
 * callback per kind. The public functions differ only in what those callbacks gather.
 * HasPlaceholderProblem only tells whether there is a problem: it skips texts with no mark and
 * compares packed type codes instead of building strings.
 */
#include "translation/Placeholders.h"

#include "base/Format.h"
#include "uitext/MsgRes.h"

#include <QStringList>
#include <QVarLengthArray>
#include <QtEndian>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif


namespace {

// The lengths, two-letter ones first so that "hh" is not read as "h".
const char *const Lengths[] = {"", "hh", "ll", "h", "l", "L", "q", "j", "z", "t"};
// Ten entries, so TypeCode can pack a class and a length into one number as class * 10 + length
// index.
constexpr int LengthCount = int(sizeof(Lengths) / sizeof(Lengths[0]));

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsFlag(char c)
{
    return c == '-' || c == '+' || c == '#' || c == '0';
}

int ClassOf(char conversion)
{
    switch (conversion) {
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': case 'c':
        // Any other byte returns -1, for example 'a', and ReadConversion then reports no
        // conversion.
        return TPrintfArgType::Integer;
    case 'e': case 'E': case 'f': case 'g': case 'G':
        return TPrintfArgType::Floating;
    case 's':
        return TPrintfArgType::String;
    case 'p':
        return TPrintfArgType::Pointer;
    case 'n':
        return TPrintfArgType::Count;
    default:
        return -1;
    }
}

// One printf-style conversion read from its "%".
struct TConversion
{
    qsizetype End = -1; // after the conversion; -1: the "%" begins none
    bool Literal = false; // "%%"
    int Stars = 0;        // "*" width and precision, each an int argument
    int ArgClass = 0;
    int LengthIndex = 0; // into Lengths
};

// Skips the width or the precision at At: a "*" (an int argument, counted
// in Stars) or digits.
qsizetype SkipWidth(QByteArrayView text, qsizetype at, int &stars)
{
    // Each star counts one int argument that printf reads before the converted value; digits add
    // none.
    if (at < text.size() && text[at] == '*') {
        ++stars;
        return at + 1;
    }
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at;
}

TConversion ReadConversion(QByteArrayView text, qsizetype percent)
{
    TConversion result;
    const qsizetype size = text.size();
    qsizetype at = percent + 1;
    // "%%" is a literal percent: it takes no argument, and the scan resumes after it.
    if (at < size && text[at] == '%') {
        result.End = at + 1;
        result.Literal = true;
        return result;
    }
    // A blank is not among the flags, so "% d" yields no conversion.
    while (at < size && IsFlag(text[at]))
        ++at;
    at = SkipWidth(text, at, result.Stars);
    if (at < size && text[at] == '.')
        at = SkipWidth(text, at + 1, result.Stars);
    // Byte by byte: a pass over a whole file reads a conversion in every
    // text that has a "%".
    for (int l = 1; l < LengthCount; ++l) {
        const char *length = Lengths[l];
        const qsizetype lengthSize = length[1] ? 2 : 1;
        // For "%lld", "ll" matches before "l" is tried, giving LengthIndex 2 and moving past two
        // bytes. For "%ld", "hh", "ll" and "h" fail and "l" matches at index 4.
        if (size - at >= lengthSize && text[at] == length[0] && (lengthSize == 1 || text[at + 1] == length[1])) {
            result.LengthIndex = l;
            at += lengthSize;
            break;
        }
    }
    // Running off the end, or an unknown conversion byte, leaves End at -1 whatever Stars and
    // LengthIndex were read; callers look only at End.
    if (at >= size)
        return result;
    const int argClass = ClassOf(text[at]);
    if (argClass < 0)
        return result;
    result.ArgClass = argClass;
    // For "%5.2f" read from its "%" at 0: there is no flag, the width is 5, the precision 2, there
    // is no length, and "f" is Floating, so End is 5.
    result.End = at + 1;
    return result;
}

// The position of the first "@" or "%" in Data from At on, or Size: a pass
// over a whole file asks this of every text, so it looks at sixteen bytes at
// a time where the processor can, else eight.
qsizetype NextMark(const char *data, qsizetype size, qsizetype at)
{
    constexpr quint64 Ones = 0x0101010101010101ull;
    constexpr quint64 Highs = 0x8080808080808080ull;
    // The high bit of each byte equal to Byte: exact for the lowest such
    // byte, which is the one wanted.
    const auto bytesEqual = [](quint64 word, unsigned char byte) {
        // A byte of x is zero exactly where word holds Byte, and subtracting Ones sets its high
        // bit. A borrow may also mark a byte above a match, but never one below the first match.
        const quint64 x = word ^ (Ones * byte);
        return (x - Ones) & ~x & Highs;
    };
#if defined(__SSE2__)
    const __m128i at16 = _mm_set1_epi8('@');
    const __m128i percent16 = _mm_set1_epi8('%');
    for (; at + 16 <= size; at += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at));
        // movemask gives one bit per byte in memory order, so the count of trailing zeros is the
        // offset of the first match among the sixteen bytes.
        const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, at16), _mm_cmpeq_epi8(chunk, percent16)));
        if (found)
            return at + qCountTrailingZeroBits(unsigned(found));
    }
#endif
    for (; at + 8 <= size; at += 8) {
        quint64 word;
        std::memcpy(&word, data + at, sizeof word);
        // Reading little-endian puts the first byte in memory lowest, so trailing zeros divided by
        // eight give its offset. Or-ing the two masks keeps this exact, since a false mark lies
        // above a true mark of its own mask.
        const quint64 found = bytesEqual(qFromLittleEndian(word), '@') | bytesEqual(qFromLittleEndian(word), '%');
        if (found)
            return at + qCountTrailingZeroBits(found) / 8;
    }
    // The last fewer than eight bytes are checked one at a time.
    for (; at < size; ++at) {
        if (data[at] == '@' || data[at] == '%')
            return at;
    }
    return size;
}

bool MayHavePlaceholders(QByteArrayView text)
{
    return NextMark(text.data(), text.size(), 0) < text.size();
}

// Walks Text's placeholders: Server(N, at) for each "@N" at At,
// Conversion(read, percent) for each printf-style conversion.
template <typename Server, typename Conversion>
void ScanPlaceholders(QByteArrayView text, Server server, Conversion conversion)
{
    const char *data = text.data();
    const qsizetype size = text.size();
    qsizetype at = 0;
    while ((at = NextMark(data, size, at)) < size) {
        const char c = data[at];
        if (c == '@') {
            // Only a digit from 1 to 9 after "@" makes a server placeholder, so "@0", "@x" and a
            // final "@" are stepped over one byte at a time.
            if (at + 1 < size && data[at + 1] >= '1' && data[at + 1] <= '9') {
                server(data[at + 1] - '0', at);
                at += 2;
                continue;
            }
        } else if (c == '%') {
            const TConversion read = ReadConversion(text, at);
            if (read.End > 0) {
                if (!read.Literal)
                    conversion(read, at);
                // Resuming at End keeps the second "%" of "%%" from starting another conversion.
                at = read.End;
                continue;
            }
        }
        // A mark that begins no placeholder is stepped over.
        ++at;
    }
}

// The arguments' types, each as one number: class and length.
using TSignature = QVarLengthArray<quint16, 16>;

quint16 TypeCode(int argClass, int lengthIndex)
{
    // A class c with length "l" (index 4) gives c * 10 + 4. The index is below 10, so different
    // pairs give different codes.
    return quint16(argClass * LengthCount + lengthIndex);
}

void Signature(QByteArrayView text, quint16 &server, TSignature &arguments)
{
    server = 0;
    arguments.clear();
    // "@3" sets bit 1 << 3, so bit 0 stays clear, and neither the order nor repeats of a number
    // count.
    ScanPlaceholders(
        text, [&](int number, qsizetype) { server |= quint16(1u << number); },
        [&](const TConversion &read, qsizetype) {
            // Each star adds an Integer code with no length ahead of the conversion's own code, in
            // the order printf reads them; "%*d" gives two Integer codes.
            for (int star = 0; star < read.Stars; ++star)
                arguments.append(TypeCode(TPrintfArgType::Integer, 0));
            arguments.append(TypeCode(read.ArgClass, read.LengthIndex));
        });
}

QString ServerNumbers(quint16 numbers)
{
    QStringList list;
    for (int n = 1; n <= 9; ++n) {
        // Bits 1 and 3 give "@1 @3".
        if (numbers & (1u << n))
            list << QStringLiteral("@%1").arg(n);
    }
    return list.join(QLatin1Char(' '));
}

QString ConversionList(const QList<QByteArray> &conversions)
{
    // An empty list shows the "PlaceholdersNone" message rather than nothing.
    if (conversions.isEmpty())
        return GetMsg(QStringLiteral("PlaceholdersNone"));
    QStringList list;
    for (const QByteArray &conversion : conversions)
        list << QString::fromLatin1(conversion);
    return list.join(QLatin1Char(' '));
}

} // namespace

TPlaceholders FindPlaceholders(QByteArrayView text)
{
    TPlaceholders found;
    ScanPlaceholders(
        text, [&](int number, qsizetype) { found.ServerNumbers |= quint16(1u << number); },
        [&](const TConversion &read, qsizetype percent) {
            found.Conversions.append(text.sliced(percent, read.End - percent).toByteArray());
            for (int star = 0; star < read.Stars; ++star)
                found.Arguments.append({TPrintfArgType::Integer, QByteArray()});
            found.Arguments.append(
                {TPrintfArgType::Class(read.ArgClass), QByteArray(Lengths[read.LengthIndex])});
        });
    return found;
}

bool HasPrintfPlaceholders(QByteArrayView text)
{
    bool any = false;
    ScanPlaceholders(text, [](int, qsizetype) {}, [&](const TConversion &, qsizetype) { any = true; });
    return any;
}

QList<TPlaceholderSpan> PlaceholderSpans(QByteArrayView text)
{
    QList<TPlaceholderSpan> spans;
    ScanPlaceholders(
        text, [&](int, qsizetype at) { spans.append({at, 2}); },
        [&](const TConversion &read, qsizetype percent) { spans.append({percent, read.End - percent}); });
    return spans;
}

TPlaceholderProblem FindPlaceholderProblem(QByteArrayView original, QByteArrayView translation)
{
    TPlaceholderProblem problem;
    // Equal texts hold equal placeholders, so there is nothing to compare.
    if (original == translation)
        return problem;
    const TPlaceholders before = FindPlaceholders(original);
    const TPlaceholders after = FindPlaceholders(translation);
    // Missing holds numbers the original uses and the translation lacks, and Extra the reverse. A
    // number used twice in one text and once in the other counts as present in both.
    problem.Missing = before.ServerNumbers & ~after.ServerNumbers;
    problem.Extra = after.ServerNumbers & ~before.ServerNumbers;
    // Conversions are compared by argument type and order, not by spelling, so "%5d" and "%d"
    // agree while "%d %s" and "%s %d" differ. The spellings are kept only for the description.
    if (before.Arguments != after.Arguments) {
        problem.PrintfDiffers = true;
        problem.OriginalConversions = before.Conversions;
        problem.TranslatedConversions = after.Conversions;
    }
    return problem;
}

bool HasPlaceholderProblem(QByteArrayView original, QByteArrayView translation)
{
    if (original == translation)
        return false;
    // Most texts have no placeholder at all: nothing to compare.
    if (!MayHavePlaceholders(original) && !MayHavePlaceholders(translation))
        return false;
    quint16 serverBefore = 0;
    quint16 serverAfter = 0;
    TSignature before;
    TSignature after;
    Signature(original, serverBefore, before);
    Signature(translation, serverAfter, after);
    return serverBefore != serverAfter || before != after;
}

QString DescribePlaceholderProblem(const TPlaceholderProblem &problem)
{
    QStringList parts;
    // Only the parts that apply are joined with "; ", so a problem with nothing set gives an empty
    // string.
    if (problem.Missing != 0)
        parts << Format(GetMsg(QStringLiteral("PlaceholderMissing")), {ServerNumbers(problem.Missing)});
    if (problem.Extra != 0)
        parts << Format(GetMsg(QStringLiteral("PlaceholderExtra")), {ServerNumbers(problem.Extra)});
    if (problem.PrintfDiffers)
        parts << Format(GetMsg(QStringLiteral("PlaceholdersChanged")),
                        {ConversionList(problem.OriginalConversions), ConversionList(problem.TranslatedConversions)});
    return parts.join(QStringLiteral("; "));
}
