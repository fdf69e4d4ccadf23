// libFuzzer target for the TMX reader. Any bytes are either read or refused
// with an ETranslationFileError that names a line of the input. Pairs that
// were read are written, read back and must come back the same; writing what
// was read back must give the same bytes again. Anything else (a crash, a
// sanitizer report, another exception, a difference) aborts with a message.

#include "FuzzFrame.h"
#include "memory/TmxFile.h"

#include <QBuffer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char *what, size_t pair = 0)
{
    std::fprintf(stderr, "fuzz_tmx: %s (pair %zu)\n", what, pair);
    std::abort();
}

QByteArray Written(const TTmxPairs &pairs)
{
    QBuffer buffer;
    if (!buffer.open(QIODevice::ReadWrite))
        Fail("cannot open a buffer for writing");
    TTmxHeader header;
    header.SourceLanguage = QStringLiteral("en");
    WriteTmx(buffer, pairs, header);
    return buffer.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(input), qsizetype(size));
    const std::optional<TTmxPairs> read = ReadOrRefused(
        bytes, TLineEnds::Xml, [](const QByteArray &input) { return ReadTmx(input); },
        [](const char *what) { Fail(what); });
    if (!read)
        return 0;
    const TTmxPairs &pairs = *read;

    try {
        const QByteArray written = Written(pairs);
        const TTmxPairs readBack = ReadTmx(written);
        if (readBack.size() != pairs.size())
            Fail("the pairs written read back as another number of pairs");
        for (size_t i = 0; i < pairs.size(); ++i) {
            if (readBack[i] != pairs[i])
                Fail("a pair written reads back differently", i);
        }
        if (Written(readBack) != written)
            Fail("the pairs read back are written differently");
    } catch (const std::exception &error) {
        Fail(error.what());
    }
    return 0;
}
