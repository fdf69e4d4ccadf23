#pragma once
// Fill from the memory: for each untranslated message, the memory's best
// suggestion at or above a lowest score. A suggestion of 100 is applied as a
// translation; a lower one is applied and marked for review, the mark's
// previous original being the memory's original, so that the edit dialog
// shows what differs. A suggestion the message cannot hold (too long once
// stored, a character its code page lacks) leaves it as it was.

#include "memory/TranslationMemory.h"
#include "msgfile/MsgData.h"

#include <QByteArray>

#include <optional>
#include <vector>

// The lowest score a fill uses unless told otherwise.
inline constexpr int DefaultFillScore = 75;

struct TFill
{
    int Index = 0;
    QByteArray Text;                         // stored form
    std::optional<QByteArray> ReviewOriginal; // the memory's original, stored form; none for an exact one
};

struct TFillPlan
{
    std::vector<TFill> Fills; // ascending by index
    int Exact = 0;
    int ToReview = 0;
    int Left = 0; // untranslated messages the memory had nothing for
};

// What a fill would do to the untranslated messages of Messages among
// Indices (ascending; all when null).
[[nodiscard]] TFillPlan PlanFill(const TMsgData &messages, const TMsgData &originals, TTranslationMemory &memory,
                                 const QString &language, int minScore, const std::vector<int> *indices = nullptr);
