/*
 * Keeps, for each message code, the original text a message had when it was marked for review, and
 * stores these marks in a ".review" text file next to the message file. The file's first line is
 * the signature; each further line is an eight-digit code, a space and the escaped previous
 * original, with codes strictly ascending. WriteReviewMarks takes the codes sorted from Codes(),
 * so ParseReviewMarks accepts what it writes. LoadReviewMarks turns a missing or unreadable file
 * into empty marks, and AddReviewFile removes the file when there are no marks.
 */
#include "translation/ReviewMarks.h"

#include "base/Format.h"
#include "base/HexDigit.h"
#include "msgfile/BufferedWriter.h"
#include "msgfile/FileUtils.h"
#include "msgfile/MsgFile.h"
#include "translation/ExchangeText.h"
#include "translation/TranslationEntry.h"
#include "uitext/MsgRes.h"

#include <QFile>
#include <QSet>

#include <algorithm>

namespace {

constexpr char Signature[] = "# Lexivane review marks";

// Keeps each mark on one line of printable ASCII: backslash, line feed and tab get short escapes,
// and every other byte outside 0x20..0x7E (UTF-8 bytes included) becomes "\x" and two hex digits.
void AppendEscaped(QByteArray &out, QByteArrayView text)
{
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u > 0x7E) {
            out += "\\x";
            out += HexDigitOf(u >> 4);
            out += HexDigitOf(u);
        } else {
            out += c;
        }
    }
}

// The previous original of a line, refused when it is longer than a message
// can be: the mark's original was a message's text.
QByteArray Unescaped(QByteArrayView text, int line)
{
    QByteArray bytes;
    bytes.reserve(qMin<qsizetype>(text.size(), MsgMaxTextLength));
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Checked before each byte is appended, so a text of exactly MsgMaxTextLength bytes passes
        // and only a longer one is refused.
        if (bytes.size() == MsgMaxTextLength)
            RaiseMalformed("ReviewOriginalTooLong", line, 0, {MsgMaxTextLength});
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        // Raw bytes outside printable ASCII cannot come from AppendEscaped, so they are refused
        // even inside an escape.
        if (u < 0x20 || u > 0x7E)
            RaiseMalformed("ReviewBadByte", line, 0, {int(u)});
        if (c != '\\') {
            bytes += c;
            continue;
        }
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (next == '\\' || next == 'n' || next == 't') {
            bytes += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
            ++i;
            continue;
        }
        // For "\x41", high is 4 and low is 1, which gives 'A'; i then skips the "x41" and the
        // loop's ++i moves past it.
        const int high = i + 2 < text.size() ? HexDigitValue(text[i + 2]) : -1;
        const int low = i + 3 < text.size() ? HexDigitValue(text[i + 3]) : -1;
        if (next != 'x' || high < 0 || low < 0)
            RaiseMalformed("ReviewBadEscape", line, 0);
        bytes += char(high << 4 | low);
        i += 3;
    }
    return bytes;
}

} // namespace

std::optional<QByteArray> TReviewMarks::PreviousOriginal(quint32 code) const
{
    const auto found = m_marks.constFind(code);
    if (found == m_marks.constEnd())
        return std::nullopt;
    return *found;
}

// Returns whether anything changed: false only when the code already holds this same previous
// original.
bool TReviewMarks::Mark(quint32 code, const QByteArray &previousOriginal)
{
    const auto found = m_marks.find(code);
    if (found != m_marks.end()) {
        if (*found == previousOriginal)
            return false;
        *found = previousOriginal;
        return true;
    }
    m_marks.insert(code, previousOriginal);
    return true;
}

int TReviewMarks::CountIn(const TMsgData &messages) const
{
    if (m_marks.isEmpty())
        return 0;
    int count = 0;
    // Counts the messages whose code has a mark, not the marks themselves.
    for (int i = 0; i < messages.Count(); ++i) {
        if (m_marks.contains(messages.Codes(i)))
            ++count;
    }
    return count;
}

void TReviewMarks::KeepOnly(const TMsgData &messages)
{
    if (m_marks.isEmpty())
        return;
    QSet<quint32> codes;
    codes.reserve(messages.Count());
    for (int i = 0; i < messages.Count(); ++i)
        codes.insert(messages.Codes(i));
    // Drops the marks of codes that no longer belong to any message.
    m_marks.removeIf([&codes](const auto &mark) { return !codes.contains(mark.key()); });
}

std::vector<quint32> TReviewMarks::Codes() const
{
    std::vector<quint32> codes(m_marks.keyBegin(), m_marks.keyEnd());
    // Sorted so that the written file meets the ascending order that ParseReviewMarks demands.
    std::sort(codes.begin(), codes.end());
    return codes;
}

QString ReviewFileName(const QString &msgFileName)
{
    return FileBehindLinks(msgFileName) + QStringLiteral(".review");
}

void WriteReviewMarks(QIODevice &device, const TReviewMarks &marks)
{
    BufferedWriter out(device);
    out.write(QByteArrayView(Signature));
    out.write('\n');
    QByteArray line;
    for (const quint32 code : marks.Codes()) {
        line.clear();
        AppendCodeText(line, code);
        line += ' ';
        // Each code comes from Codes(), so it has a mark and the optional holds a value.
        AppendEscaped(line, *marks.PreviousOriginal(code));
        line += '\n';
        out.write(line);
    }
    out.flush();
}

TReviewMarks ParseReviewMarks(QByteArrayView bytes)
{
    bytes = WithoutByteOrderMark(bytes); // as a text editor may have added
    TReviewMarks marks;
    int line = 1;
    quint32 previousCode = 0; // the code of the line before
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        // Every line, the last one included, must end with a line feed.
        if (end < 0)
            RaiseMalformed("ReviewNoLineEnd", line, 0);
        const QByteArrayView text = bytes.sliced(start, end - start);
        if (line == 1) {
            if (text != QByteArrayView(Signature))
                RaiseMalformed("ReviewNoSignature", line, 0);
        } else {
            quint32 code = 0;
            // The code and space need nine bytes; an empty previous original is allowed.
            if (text.size() < 9 || text[8] != ' ' || !ParseCodeText(QString::fromLatin1(text.first(8)), code))
                RaiseMalformed("ReviewBadLine", line, 0);
            if (line > 2 && code == previousCode)
                RaiseMalformed("ReviewCodeTwice", line, 0, {code});
            if (line > 2 && code < previousCode)
                RaiseMalformed("ReviewCodesNotAscending", line, 0, {code, previousCode});
            marks.Mark(code, Unescaped(text.sliced(9), line));
            previousCode = code;
        }
        ++line;
        start = end + 1;
    }
    // No complete line was read, so the signature is missing.
    if (line == 1)
        RaiseMalformed("ReviewNoSignature", line, 0);
    return marks;
}

TReviewMarks LoadReviewMarks(const QString &msgFileName, QString &warning)
{
    warning.clear();
    const QString name = ReviewFileName(msgFileName);
    QFile file(name);
    // No review file simply means no marks, and no warning is set.
    if (!file.exists())
        return {};
    QString problem;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) {
            try {
                return ParseReviewMarks(bytes);
            } catch (const ETranslationFileError &error) {
                // A parse error names its line; otherwise the file's own error string explains the
                // failure.
                problem = Format(GetMsg(QStringLiteral("ReviewFileLine")), {error.Line(), error.Message()});
            }
        }
    }
    if (problem.isEmpty())
        problem = file.errorString();
    warning = Format(GetMsg(QStringLiteral("ReviewFileDropped")), {name, problem});
    // Any failure drops the file's marks and reports it only through Warning.
    return {};
}

void AddReviewFile(TFileUnit &unit, const QString &msgFileName, const TReviewMarks &marks)
{
    const QString name = ReviewFileName(msgFileName);
    // With no marks, the file is removed rather than written with nothing but its signature.
    if (marks.IsEmpty()) {
        unit.Remove(name);
        return;
    }
    unit.Write(name, [&marks](QIODevice &device) { WriteReviewMarks(device, marks); });
}

void SaveReviewMarks(const QString &msgFileName, const TReviewMarks &marks)
{
    TFileUnit unit(ReviewFileName(msgFileName));
    AddReviewFile(unit, msgFileName, marks);
    unit.Commit();
}
