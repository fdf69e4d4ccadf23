// libFuzzer target for the journal's reader: any bytes are either read (the
// moves written whole, CutShort for what follows) or refused with an
// EJournalError; what was read is written and read back equal. Anything
// else aborts with a message.

#include "session/Journal.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Prints the reason and aborts; libFuzzer treats the abort as a crash and keeps the input that
// caused it.
[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "fuzz_journal: %s\n", what);
    std::abort();
}

// Compares two moves field by field: the move's kind, the step's kind and subject, then each
// change in order by index, code, Before and After. Change lists of different sizes are unequal
// before the loop indexes into either.
bool Same(const TJournalMove &a, const TJournalMove &b)
{
    if (a.Kind != b.Kind || a.Step.Kind != b.Step.Kind || a.Step.Subject != b.Step.Subject
        || a.Step.Changes.size() != b.Step.Changes.size())
        return false;
    for (size_t i = 0; i < a.Step.Changes.size(); ++i) {
        const TMessageChange &x = a.Step.Changes[i];
        const TMessageChange &y = b.Step.Changes[i];
        if (x.Index != y.Index || x.Code != y.Code || x.Before != y.Before || x.After != y.After)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size)
{
    // Wraps the fuzzer's bytes without copying them, so they stay valid only during this call. The
    // final check compares against exactly these bytes.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(input), qsizetype(size));
    TJournalContents contents;
    try {
        contents = ParseJournal(bytes);
    } catch (const EJournalError &error) {
        // A refusal must say why; one with an empty message counts as a failure, not as input
        // rejected.
        if (error.Message().isEmpty())
            Fail("a refusal that says nothing");
        return 0;
    } catch (const std::exception &error) {
        Fail(error.what());
    } catch (...) {
        Fail("the reader raised something that is not an exception");
    }
    try {
        // Re-encodes what was read: the start from the identity, then every move in its order.
        QByteArray written = EncodeJournalStart(contents.Identity);
        for (const TJournalMove &move : contents.Moves)
            written += EncodeJournalMove(move);
        const TJournalContents readBack = ParseJournal(written);
        // The journal written here is complete, so it must not read back as cut short, even when
        // the input was.
        if (readBack.CutShort || readBack.Identity != contents.Identity || readBack.Moves.size() != contents.Moves.size())
            Fail("the journal written reads back differently");
        for (size_t i = 0; i < contents.Moves.size(); ++i) {
            if (!Same(readBack.Moves[i], contents.Moves[i]))
                Fail("a move written reads back differently");
        }
        // Only a journal read to its end has to give back the input byte for byte; a cut-short
        // input has trailing bytes the writer never sees.
        if (!contents.CutShort && written != bytes)
            Fail("a journal read whole is written differently");
    } catch (const std::exception &error) {
        Fail(error.what());
    }
    return 0;
}
