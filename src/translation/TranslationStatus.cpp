/*
 * Keeps one flag byte per message and four running counts derived from those bytes. Recount clears
 * everything and evaluates each message in turn. Update subtracts one message's old flags from the
 * counts, evaluates it again and adds the new flags, so the counts always match the bytes.
 * Evaluate derives the translated, review, placeholder-problem and warning flags from the message,
 * its original and its note, decoding both texts for the warning checks. SetChecks changes nothing
 * already counted until the next Recount or Update.
 */
#include "translation/TranslationStatus.h"

#include "msgfile/MsgData.h"
#include "platform/CodePages.h"
#include "translation/OriginalText.h"
#include "translation/Placeholders.h"
#include "translation/MessageNotes.h"

TCheckOptions TTranslationStatus::WarningChecks(TCheckOptions checks)
{
    checks.SetRuns(TCheck::Placeholders, false);
    return checks;
}

void TTranslationStatus::SetChecks(const TCheckOptions &checks)
{
    m_checks = WarningChecks(checks);
    m_countChecks = m_checks;
    m_countChecks.Suggest = false;
}


unsigned char TTranslationStatus::Evaluate(int index, const TMsgData &messages, const TMsgData &originals,
                                           const TMessageNotes *notes, TextDecoder (&decoders)[2]) const
{
    // Without notes, or with an empty set, a default note applies: no review mark, nothing kept as
    // is and no check silenced.
    const TMessageNote note = notes && !notes->IsEmpty() ? notes->Of(messages.Codes(index)) : TMessageNote();
    const unsigned char review = note.Review ? Review_ : 0;
    const QByteArrayView original = OriginalOf(index, originals);
    const bool originalOem = index < originals.Count() && originals.Oem(index);
    // An untranslated message never gets a problem or warning flag, but counts as translated when
    // kept as is or when its decoded original has no letter.
    if (!::IsTranslated(messages, originals, index)) {
        const bool done = note.KeptAsIs || HasNoLetter(original, [&](QByteArrayView text) {
                              return decoders[0].Decode(text, originalOem);
                          });
        return review | (done ? Translated_ : 0);
    }
    const bool problem =
        !note.IsIgnored(TCheck::Placeholders) && HasPlaceholderProblem(original, messages.TextView(index));
    // Checks silenced on this message are dropped first; any finding from the rest sets the
    // warning.
    const TCheckOptions checks = WithoutIgnored(m_countChecks, note.Ignored);
    const bool warning = !CheckTranslation(decoders[0].Decode(original, originalOem),
                                           decoders[1].Decode(messages.TextView(index), messages.Oem(index)), checks)
                              .empty();
    return review | Translated_ | (problem ? Problem_ : 0) | (warning ? Warning_ : 0);
}

void TTranslationStatus::Count(unsigned char flags, int sign)
{
    if (flags & Translated_)
        m_translated += sign;
    if (flags & Problem_)
        m_problems += sign;
    if (flags & Review_)
        m_needsReview += sign;
    if (flags & Warning_)
        m_warnings += sign;
}

void TTranslationStatus::Recount(const TMsgData &messages, const TMsgData &originals, const TMessageNotes *notes)
{
    Clear();
    const int count = messages.Count();
    m_flags.resize(size_t(count));
    TextDecoder decoders[2];
    for (int index = 0; index < count; ++index) {
        const unsigned char flags = Evaluate(index, messages, originals, notes, decoders);
        m_flags[size_t(index)] = flags;
        Count(flags, +1);
    }
}

void TTranslationStatus::Update(int index, const TMsgData &messages, const TMsgData &originals,
                                const TMessageNotes *notes)
{
    // An index past the count of the last Recount is ignored, so Update before any Recount does
    // nothing.
    if (index < 0 || index >= Messages() || index >= messages.Count())
        return;
    unsigned char &flags = m_flags[size_t(index)];
    // Subtracting the old flags before adding the new ones keeps each count equal to the number of
    // bytes carrying its flag.
    Count(flags, -1);
    TextDecoder decoders[2];
    flags = Evaluate(index, messages, originals, notes, decoders);
    Count(flags, +1);
}

void TTranslationStatus::Clear()
{
    m_flags.clear();
    m_translated = 0;
    m_problems = 0;
    m_needsReview = 0;
    m_warnings = 0;
}

int TTranslationStatus::TranslatedPercent() const
{
    if (Messages() == 0)
        return 0;
    // Widened to 64 bits so that the multiplication by 100 cannot overflow; 2 of 3 translated
    // gives 200 / 3 = 66.
    return int(qint64(m_translated) * 100 / Messages());
}
