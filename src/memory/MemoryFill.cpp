/*
 * Builds a fill plan without changing any message. Each untranslated message among the chosen
 * indices asks the memory for its single best suggestion. That suggestion becomes a fill only if
 * it encodes in the message's code page, fits the length limit and differs from the stored text;
 * otherwise the message is counted in Left.
 */
#include "memory/MemoryFill.h"

#include "platform/CodePages.h"
#include "translation/OriginalText.h"
#include "translation/TranslationExchange.h"

TFillPlan PlanFill(const TMsgData &messages, const TMsgData &originals, TTranslationMemory &memory,
                   const QString &language, int minScore, const std::vector<int> *indices)
{
    TFillPlan plan;
    TextDecoder decoder;
    const int count = indices ? int(indices->size()) : messages.Count();
    for (int n = 0; n < count; ++n) {
        const int index = indices ? (*indices)[size_t(n)] : n;
        if (IsTranslated(messages, originals, index))
            continue;
        const bool oem = messages.Oem(index);
        const QString original = decoder.Decode(messages.TextView(index), oem);
        const std::vector<TSuggestion> best = memory.Suggest(original, language, 1, minScore);
        TFill fill;
        fill.Index = index;
        const auto encode = [oem](const QString &text, QByteArray &stored) {
            return oem ? UnicodeToOem(text, stored) : UnicodeToAnsi(text, stored);
        };
        // A suggestion equal to the text already stored counts as left, not filled.
        bool fits = !best.empty() && encode(best.front().Translation, fill.Text)
            && fill.Text.size() <= MaxTranslationLength && fill.Text != messages.TextView(index);
        // Below 100, for example a score of 82 at minScore 75, the memory's original must also
        // encode, because it is stored as the review mark.
        if (fits && best.front().Score < 100) {
            QByteArray reviewOriginal;
            fits = encode(best.front().Pair.Original, reviewOriginal);
            fill.ReviewOriginal = reviewOriginal;
        }
        if (!fits) {
            ++plan.Left;
            continue;
        }
        (fill.ReviewOriginal ? plan.ToReview : plan.Exact) += 1;
        plan.Fills.push_back(std::move(fill));
    }
    return plan;
}
