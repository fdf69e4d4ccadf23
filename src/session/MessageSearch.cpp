/*
 * Works out, for the find and go-to commands, which message the grid should move to. FindMessage
 * walks the shown rows after the current one and tests each cell's bytes with one folded searcher;
 * FindNext adds the not-found box. The go-to loop trims the answer, tries it first as a
 * hexadecimal code and then as a server error number, and looks the code up in the session's
 * messages. It asks again after each refusal.
 */
#include "session/MessageSearch.h"

#include "base/HexDigit.h"
#include "msgfile/MsgData.h"
#include "platform/CodePages.h"
#include "platform/FoldedSearch.h"
#include "session/DialogEntryPoints.h"
#include "session/EditSession.h"
#include "session/GridText.h"
#include "translation/MessageFilter.h"
#include "uitext/DlgUtils.h"
#include "uitext/MsgRes.h"

#include <QChar>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace MessageSearch {

namespace {

constexpr int MaxCodeDigits = 8;

// The server's error numbers: the bits 0x14000000 (from 335544320 on), the
// facility in bits 16-23, the number in bits 0-15; the message file's code
// is the facility times 10000 plus the number.
constexpr quint32 ErrorNumberBits = 0x14000000;
constexpr quint32 CodesPerFacility = 10000;

// A value of 0x20 or below takes the ASCII controls and the space, isSpace adds the other Unicode
// spaces, and the control category adds DEL and the C1 controls.
bool IsBlankChar(QChar c)
{
    return c.unicode() <= 0x20 || c.isSpace() || c.category() == QChar::Other_Control;
}

} // namespace

int FindMessage(const TEditSession &session, int currentIndex, bool inOriginal, const QString &findText,
                const TShownMessages *shown)
{
    if (!session.IsOpen() || findText.isEmpty())
        return -1;
    // The code pages may change between searches: fold with the ones in use.
    const TFoldedSearch searcher(findText, false);
    if (!searcher.Possible())
        return -1;
    TShownMessages all;
    // Without a list of shown rows, the search runs over a local list that shows all of the
    // session's messages; that list lives until the function returns.
    if (!shown) {
        all.ShowAll(session.Count());
        shown = &all;
    }
    QByteArray buffer; // reused from text to text
    for (int row = shown->RowAfter(currentIndex); row < shown->Count(); ++row) {
        const int index = shown->MessageAt(row);
        // A row list made for more messages than the session now has ends the search at the first
        // index out of range, rather than reading past it.
        if (index >= session.Count())
            break;
        const QByteArrayView text = GridCellBytes(session, index, inOriginal, buffer);
        if (searcher.FoundIn(text))
            return index;
    }
    return -1;
}

int FindNext(const TEditSession &session, int currentIndex, bool inOriginal, const QString &findText,
             const TShownMessages *shown)
{
    const int index = FindMessage(session, currentIndex, inOriginal, findText, shown);
    if (index >= 0)
        return index;
    // A filter hides messages that might hold the text: say so.
    const bool filtered = shown && !shown->ShowsAll() && session.IsOpen();
    // Without an open file FindMessage gives -1, and the box says NotFound because filtered also
    // needs an open file.
    ShowInfo(GetMsg(filtered ? QStringLiteral("NotFoundFiltered") : QStringLiteral("NotFound")));
    return index;
}

QString TrimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsBlankChar(text.at(first)))
        ++first;
    while (last > first && IsBlankChar(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

bool ParseMessageCode(const QString &text, quint32 &code)
{
    if (text.isEmpty())
        return false;
    quint32 value = 0;
    int significant = 0;
    for (const QChar c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return false;
        // Leading zeros are skipped before counting, so the eight-digit limit falls on significant
        // digits and value always fits in 32 bits: "000000FF" gives 255, and "0" gives code 0.
        if (significant == 0 && digit == 0)
            continue;
        if (++significant > MaxCodeDigits)
            return false;
        value = value * 16 + quint32(digit);
    }
    code = value;
    return true;
}

bool ParseErrorNumber(const QString &text, quint32 &code)
{
    if (text.isEmpty())
        return false;
    quint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + quint64(c.unicode() - '0');
        if (value > 0xFFFFFFFFu)
            return false;
    }
    const auto number = quint32(value);
    if ((number & ErrorNumberBits) != ErrorNumberBits)
        return false;
    // For 335609861 (0x14010005) the facility is 1 and the number 5, so the code is 1 × 10000 + 5
    // = 10005.
    code = ((number >> 16) & 0xFF) * CodesPerFacility + (number & 0xFFFF);
    return true;
}

bool ParseGoToAnswer(const QString &text, quint32 &code)
{
    // An error number has at least nine digits, more than a code has.
    return ParseMessageCode(text, code) || ParseErrorNumber(text, code);
}

int GoToMessage(const TEditSession &session)
{
    if (!session.IsOpen())
        return -1;
    QString input;
    for (;;) {
        if (!EnterString(GetMsg(QStringLiteral("GotoLineCaption")), GetMsg(QStringLiteral("GotoLinePrompt")), input,
                         QStringLiteral("Form1.GotoDialog"), false))
            return -1;
        const QString trimmed = TrimBlanks(input);
        quint32 code = 0;
        // Hexadecimal is tried first. "335544344" has nine significant digits, fails there, and is
        // read as an error number, while "12" is code 0x12.
        if (!ParseGoToAnswer(trimmed, code)) {
            ShowErrorMsg(QStringLiteral("InvalidHex"), {trimmed});
            continue;
        }
        const int index = session.Messages()->IndexOfCode(code);
        if (index < 0) {
            // The box names the code in capitals, while input still holds the answer as typed for
            // the next question.
            ShowErrorMsg(QStringLiteral("LineNotFound"), {trimmed.toUpper()});
            continue;
        }
        return index;
    }
}

} // namespace MessageSearch
