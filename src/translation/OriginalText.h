#pragma once
// What "translated" means, in one place for the counts, the export, the
// update and the editing session: the original of a message is the original
// store's message at the same position (an empty text where that store is
// shorter), and the message is translated when its text differs from that
// original in any byte.
//
// A message whose text is its original's is still done (it counts as
// translated, a search for untranslated messages passes it, export writes
// its original as its translation) when the translator keeps it as is
// (MessageNotes.h), or when its original has no letter at all: an empty
// text, only placeholders or punctuation ("@1", "[").

#include "msgfile/MsgData.h"

#include <QByteArrayView>
#include <QStringView>

#include <algorithm>

// The original of message Index (0 <= Index) of a file whose originals are
// Originals.
[[nodiscard]] inline QByteArrayView OriginalOf(int index, const TMsgData &originals)
{
    return index < originals.Count() ? originals.TextView(index) : QByteArrayView();
}

// Whether message Index of Messages (0 <= Index < Messages.Count()) differs
// from its original in any byte.
[[nodiscard]] inline bool IsTranslated(const TMsgData &messages, const TMsgData &originals, int index)
{
    const QByteArrayView text = messages.TextView(index);
    const QByteArrayView original = OriginalOf(index, originals);
    // A store cloned at load shares its texts with the file's store: equal
    // texts then lie at the same place, and a pass over a million of them
    // need not compare their bytes.
    return text.size() != original.size() || (text.data() != original.data() && text != original);
}

// Whether a decoded original has no letter: nothing to translate.
[[nodiscard]] inline bool HasNoLetter(QStringView original)
{
    return std::none_of(original.begin(), original.end(), [](QChar c) { return c.isLetter(); });
}

// The same of text in an encoding that keeps ASCII as it is (the code
// pages, UTF-8): Decode (QByteArrayView to QString) is called only when the
// text holds a byte beyond ASCII, so that most texts need no decoding.
template <typename Decode>
[[nodiscard]] bool HasNoLetter(QByteArrayView text, Decode &&decode)
{
    bool ascii = true;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80)
            ascii = false;
        else if ((u | 0x20) >= 'a' && (u | 0x20) <= 'z')
            return false;
    }
    return ascii || HasNoLetter(decode(text));
}
