// libFuzzer target for the reader of the translator's own words (the
// spelling check's word list): any bytes give words, each one non-empty,
// without white space around it and on one line; the words written one a
// line read back the same. Anything else aborts with a message.

#include "translation/HunspellSpeller.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "fuzz_words: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(input), qsizetype(size));
    const QStringList words = ParseOwnWords(bytes);
    for (const QString &word : words) {
        if (word.isEmpty() || word != word.trimmed() || word.contains(QLatin1Char('\n')))
            Fail("a word that is empty, has white space around it or spans lines");
    }
    if (ParseOwnWords(words.join(QLatin1Char('\n')).toUtf8()) != words)
        Fail("the words written read back differently");
    return 0;
}
