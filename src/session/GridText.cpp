/*
 * Applies the grid's display rule to stored text in one pass into a buffer sized once. The input
 * view itself comes back when no tab, line feed or OEM flag forces a copy. GridCellBytes picks
 * either the original or the current text of a message, with the matching OEM flag, before
 * applying the rule.
 */
#include "session/GridText.h"

#include "platform/CodePages.h"
#include "session/EditSession.h"

#include <cstring>

namespace {

constexpr qsizetype TabWidth = 8;

bool Contains(QByteArrayView text, char c)
{
    return !text.isEmpty() && std::memchr(text.data(), c, size_t(text.size())) != nullptr;
}

} // namespace

QByteArrayView ToGridBytes(QByteArrayView text, bool oem, QByteArray &buffer)
{
    const bool expand = Contains(text, '\t') || Contains(text, '\n');
    if (!expand && !oem)
        return text;
    if (!expand) {
        buffer = text.toByteArray();
    } else {
        // A byte gives at most TabWidth (a tab at a tab stop): room for all
        // of them once, then written through a pointer (Find looks at every
        // text of a file this way).
        buffer.resize(text.size() * TabWidth);
        char *const start = buffer.data();
        char *out = start;
        for (const char c : text) {
            if (c == '\t') {
                // Blanks run to the next multiple of 8 in the output so far: after 3 output bytes
                // a tab gives 5 blanks, and after 8 it gives 8.
                const qsizetype blanks = TabWidth - (out - start) % TabWidth;
                std::memset(out, ' ', size_t(blanks));
                out += blanks;
            } else if (c == '\n') {
                out[0] = '\\';
                out[1] = 'n';
                out += 2;
            } else {
                *out++ = c;
            }
        }
        buffer.resize(out - start);
    }
    // OEM conversion runs after expansion, on the bytes already in Buffer; without expansion, the
    // plain copy above is what it converts.
    if (oem)
        OemToCharA(buffer);
    return buffer;
}

QByteArray ToGridText(const QByteArray &text, bool oem)
{
    QByteArray buffer;
    const QByteArrayView shown = ToGridBytes(text, oem, buffer);
    return shown.data() == buffer.constData() ? buffer : text;
}

QByteArrayView GridCellBytes(const TEditSession &session, int index, bool fromOriginal, QByteArray &buffer)
{
    if (fromOriginal)
        return ToGridBytes(session.TextView(index, true), session.OriginalOem(index), buffer);
    return ToGridBytes(session.TextView(index, false), session.Messages()->Oem(index), buffer);
}
