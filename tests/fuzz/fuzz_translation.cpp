// libFuzzer target for the readers of the translation exchange formats, one
// build per format (LEXIVANE_FUZZ_FORMAT, its extension: "po", "xliff", "csv"). Any bytes
// are either read or refused with an ETranslationFileError that names a line
// of the input. Entries that were read are written again and read back, and
// must come back as the writer can give them; writing what was read back
// must give the same bytes again. Anything else (a crash, a sanitizer
// report, another exception, a difference) aborts with a message.

#include "FuzzFrame.h"
#include "translation/ExchangeFormats.h"

#include <QBuffer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const TExchangeFormat Fuzzed = ExchangeFormatOf(QStringLiteral("fuzz." LEXIVANE_FUZZ_FORMAT)).value();
const bool IsCsv = Fuzzed.Name == QLatin1String("CSV");
const bool IsXliff = Fuzzed.Name == QLatin1String("XLIFF");

[[noreturn]] void Fail(const char *what, size_t entry = 0)
{
    std::fprintf(stderr, "fuzz_translation (%s): %s (entry %zu)\n", qPrintable(Fuzzed.Name), what, entry);
    std::abort();
}

QByteArray Written(const TTranslationEntries &entries)
{
    QBuffer buffer;
    if (!buffer.open(QIODevice::ReadWrite))
        Fail("cannot open a buffer for writing");
    TExportInfo info;
    info.FileName = QStringLiteral("fuzz.msg");
    info.RevisionDate = QStringLiteral("2026-01-01 00:00+0000");
    Fuzzed.Write(buffer, entries, info);
    return buffer.data();
}

// What the writer keeps of an entry: CSV has no review and always an
// original column; a previous original goes with a translation to review
// alone, and XLIFF has no review without a target.
TTranslationEntry AsWritten(TTranslationEntry entry)
{
    entry.Line = 0;
    if (IsCsv) {
        entry.HasOriginal = true;
        entry.State = TTranslationEntry::TState::Unstated;
    }
    if (IsXliff && entry.Translation.isEmpty())
        entry.State = TTranslationEntry::TState::Final;
    if (entry.State != TTranslationEntry::TState::NeedsReview) {
        entry.HasPreviousOriginal = false;
        entry.PreviousOriginal.clear();
    }
    return entry;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(input), qsizetype(size));
    const std::optional<TTranslationEntries> read = ReadOrRefused(
        bytes, IsXliff ? TLineEnds::Xml : TLineEnds::LineFeed,
        [](const QByteArray &input) { return Fuzzed.Read(input); }, [](const char *what) { Fail(what); });
    if (!read)
        return 0;
    const TTranslationEntries &entries = *read;

    try {
        const QByteArray written = Written(entries);
        const TTranslationEntries readBack = Fuzzed.Read(written);
        if (readBack.size() != entries.size())
            Fail("the entries written read back as another number of entries");
        for (size_t i = 0; i < entries.size(); ++i) {
            if (AsWritten(readBack[i]) != AsWritten(entries[i]))
                Fail("an entry written reads back differently", i);
        }
        if (Written(readBack) != written)
            Fail("the entries read back are written differently");
    } catch (const std::exception &error) {
        Fail(error.what());
    }
    return 0;
}
