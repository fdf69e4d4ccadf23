#pragma once
// Where a translation stands, message by message and in sum: a message is
// translated or untranslated (OriginalText.h); a translated message whose
// placeholders differ from its original's has a placeholder problem
// (Placeholders.h); one that another check warns about has a warning
// (TranslationChecks.h: every check but the placeholders', which the problem
// counts, on the texts decoded through each message's code page); a message
// marked for review needs review. A check the notes silence on a message
// (MessageNotes.h) neither warns nor makes a problem there; a message kept
// as is, or whose original has no letter, counts as translated.
//
// One pass over the texts counts a whole file (Recount); every later change
// updates the counts for the messages it touched (Update), so that an edit
// costs the same in a file of any size.

#include "translation/TranslationChecks.h"

#include <QByteArrayView>

#include <vector>

class TMsgData;
class TMessageNotes;
class TextDecoder;

class TTranslationStatus
{
public:
    // Looks at every message of Messages against Originals (and Notes, when
    // given).
    void Recount(const TMsgData &messages, const TMsgData &originals, const TMessageNotes *notes = nullptr);
    // Looks again at message Index only, after its text or mark changed.
    void Update(int index, const TMsgData &messages, const TMsgData &originals, const TMessageNotes *notes = nullptr);
    // No file: nothing counted.
    void Clear();

    [[nodiscard]] int Messages() const { return int(m_flags.size()); }
    [[nodiscard]] int Translated() const { return m_translated; }
    [[nodiscard]] int Untranslated() const { return Messages() - m_translated; }
    [[nodiscard]] int Problems() const { return m_problems; }
    [[nodiscard]] int NeedsReview() const { return m_needsReview; }
    [[nodiscard]] int Warnings() const { return m_warnings; }
    // The share translated, in whole percent, rounded down: 100 only when
    // every message is translated; 0 without messages.
    [[nodiscard]] int TranslatedPercent() const;

    [[nodiscard]] bool IsTranslated(int index) const { return Has(index, Translated_); }
    [[nodiscard]] bool HasProblem(int index) const { return Has(index, Problem_); }
    [[nodiscard]] bool NeedsReview(int index) const { return Has(index, Review_); }
    [[nodiscard]] bool HasWarning(int index) const { return Has(index, Warning_); }

    // The checks that give warnings, from the next Recount or Update on:
    // every check but the placeholders' unless chosen otherwise (a choice
    // of the placeholders' check is ignored: the problem counts it).
    void SetChecks(const TCheckOptions &checks);
    [[nodiscard]] const TCheckOptions &Checks() const { return m_checks; }

private:
    enum Flag : unsigned char { Translated_ = 0x1, Problem_ = 0x2, Review_ = 0x4, Warning_ = 0x8 };

    [[nodiscard]] bool Has(int index, Flag flag) const
    {
        return index >= 0 && index < Messages() && (m_flags[size_t(index)] & flag) != 0;
    }
    // Decoders: one for the original, one for the translation.
    unsigned char Evaluate(int index, const TMsgData &messages, const TMsgData &originals, const TMessageNotes *notes,
                           TextDecoder (&decoders)[2]) const;
    void Count(unsigned char flags, int sign);

    std::vector<unsigned char> m_flags; // one per message
    int m_translated = 0;
    int m_problems = 0;
    int m_needsReview = 0;
    int m_warnings = 0;
    TCheckOptions m_checks = WarningChecks();
    // The same, without the spelling suggestions: a count needs none.
    TCheckOptions m_countChecks = CountChecks();

    static TCheckOptions WarningChecks(TCheckOptions checks = {});
    static TCheckOptions CountChecks()
    {
        TCheckOptions checks = WarningChecks();
        checks.Suggest = false;
        return checks;
    }
};
