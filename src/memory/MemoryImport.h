#pragma once
// What the memory takes in, as pairs: the translated messages of a message
// file (against its initial backup, or a given original), the final
// translations of a translation file (PO, XLIFF, CSV), and the pairs of a
// TMX file.

#include "memory/TranslationMemory.h"
#include "msgfile/MsgData.h"
#include "translation/TranslationEntry.h"

#include <QString>

#include <vector>

// The translated messages of Messages, not marked for review (Skip: by
// index), as pairs in Language, their origin the file's name and each
// message's code; the texts decoded as the editor shows them.
[[nodiscard]] std::vector<TMemoryPair> PairsOfMessages(const TMsgData &messages, const TMsgData &originals,
                                                       const QString &language, const QString &fileName,
                                                       const std::function<bool(int)> &skip = {});

// The final, non-empty translations of Entries as pairs in Language, their
// origin the file they came from.
[[nodiscard]] std::vector<TMemoryPair> PairsOfEntries(const TTranslationEntries &entries, const QString &language,
                                                      const QString &fileName);

