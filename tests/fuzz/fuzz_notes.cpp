// libFuzzer target for the review file's reader: any bytes are either read
// or refused with an ETranslationFileError that names a line of the input;
// marks that were read are written and read back equal, and written again
// byte for byte. Anything else aborts with a message.

#include "FuzzFrame.h"
#include "translation/MessageNotes.h"

#include <QBuffer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "fuzz_notes: %s\n", what);
    std::abort();
}

QByteArray Written(const TMessageNotes &marks)
{
    QBuffer buffer;
    if (!buffer.open(QIODevice::ReadWrite))
        Fail("cannot open a buffer for writing");
    WriteMessageNotes(buffer, marks);
    return buffer.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(input), qsizetype(size));
    const std::optional<TMessageNotes> read = ReadOrRefused(
        bytes, TLineEnds::LineFeed, [](const QByteArray &input) { return ParseMessageNotes(input); },
        [](const char *what) { Fail(what); });
    if (!read)
        return 0;
    const TMessageNotes &marks = *read;
    try {
        const QByteArray written = Written(marks);
        const TMessageNotes readBack = ParseMessageNotes(written);
        if (readBack != marks)
            Fail("the marks written read back differently");
        if (Written(readBack) != written)
            Fail("the marks read back are written differently");
    } catch (const std::exception &error) {
        Fail(error.what());
    }
    return 0;
}
