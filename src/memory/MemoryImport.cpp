/*
 * Collects original and translation pairs for the translation memory from two sources: translated
 * messages of a message file, decoded through their code pages, and exchange entries, decoded from
 * UTF-8. Both tag each pair with the language and with the file's name stripped of its folder.
 */
#include "memory/MemoryImport.h"

#include "platform/CodePages.h"
#include "translation/ExchangeText.h"
#include "translation/OriginalText.h"

#include <QFileInfo>

std::vector<TMemoryPair> PairsOfMessages(const TMsgData &messages, const TMsgData &originals, const QString &language,
                                         const QString &fileName, const std::function<bool(int)> &skip)
{
    std::vector<TMemoryPair> pairs;
    TextDecoder decoder;
    const QString origin = QFileInfo(fileName).fileName();
    for (int i = 0; i < messages.Count(); ++i) {
        // Skip is asked only about translated messages; when it returns true, that message is left
        // out.
        if (!IsTranslated(messages, originals, i) || (skip && skip(i)))
            continue;
        TMemoryPair pair;
        pair.Language = language;
        const bool oem = messages.Oem(i);
        // Past the end of Originals there is no OEM flag to read, so the original is decoded with
        // the flag false.
        pair.Original = decoder.Decode(OriginalOf(i, originals), i < originals.Count() && originals.Oem(i));
        pair.Translation = decoder.Decode(messages.TextView(i), oem);
        pair.OriginFile = origin;
        pair.OriginCode = messages.Codes(i);
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

std::vector<TMemoryPair> PairsOfEntries(const TTranslationEntries &entries, const QString &language,
                                        const QString &fileName)
{
    std::vector<TMemoryPair> pairs;
    const QString origin = QFileInfo(fileName).fileName();
    for (const TTranslationEntry &entry : entries) {
        // Entries still marked for review, or without an original, are not imported. OriginCode
        // keeps its default here.
        if (entry.Translation.isEmpty() || entry.State == TTranslationEntry::TState::NeedsReview || !entry.HasOriginal)
            continue;
        TMemoryPair pair;
        pair.Language = language;
        pair.Original = DecodeUtf8Text(entry.Original);
        pair.Translation = DecodeUtf8Text(entry.Translation);
        pair.OriginFile = origin;
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

