/*
 * Builds translation fixtures for the exchange-format tests, saves them as the three files a
 * translated message file comes with, and finds and runs the external converters whose verdict the
 * tests check. HardTranslation and ConsistentTranslation both start from MakeTranslation, then add
 * marks and notes. Because both stores share one code list, message i of Originals and of Messages
 * carries the same code.
 */
#include "support/TranslationFixtures.h"

#include "msgfile/FileUtils.h"
#include "msgfile/MsgFile.h"
#include "support/MsgTexts.h"

#include <QBuffer>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

QByteArray Bytes(int from, int to)
{
    // Every byte value from from to to inclusive, ascending: Bytes(0x80, 0xFF) is 128 bytes, and
    // from greater than to gives an empty array.
    QByteArray bytes;
    for (int b = from; b <= to; ++b)
        bytes += char(b);
    return bytes;
}

} // namespace

TTranslationFixture MakeTranslation(const QList<quint32> &codes, const QList<QByteArray> &originals,
                                    const QList<QByteArray> &texts)
{
    // Marks start empty. codes must be at least as long as originals and texts, as MakeStore
    // requires.
    return {MakeStore(codes, originals), MakeStore(codes, texts), {}};
}

TTranslationFixture HardTranslation()
{
    TTranslationFixture fixture = MakeTranslation(
        {0, 1, 2, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0xFFFFFFFF},
        {"", Bytes(0x00, 0x7F), Bytes(0x80, 0xFF), "Line one\nline two\n",
         "\"Quoted\", with commas, and a \\ backslash", "", "Untranslated %s", "Review @1 now", "\n",
         QByteArray(300, 'x'), "Tabs\tand\r\nCR LF", "  blanks at either end  "},
        {"", Bytes(0x80, 0xFF), Bytes(0x00, 0x7F), "Zeile eins\nZeile zwei\n",
         "\xAB" "Zitat\xBB, mit Kommas, und ein \\ R\xFC" "ckstrich \"", "No longer empty", "Untranslated %s",
         "Pr\xFC" "fe @1 jetzt", "\n\n", QByteArray(300, 'x'), "a lone \r CR", "\r\n CR LF at the start"});
    // The one message to review; the text it is marked with differs from its current original
    // "Review @1 now".
    fixture.Marks.Mark(0x14, "Review @1");
    // The other notes: kept as is, silenced checks, notes of several lines
    // and beyond ASCII, on translated and untranslated messages.
    fixture.Marks.SetKeptAsIs(0x13);
    // The third field is a bit set of silenced checks, one bit per TCheck value; this note
    // silences the line-break and number checks.
    fixture.Marks.Set(0x10, {std::nullopt, false, 1u << unsigned(TCheck::LineBreaks) | 1u << unsigned(TCheck::Numbers),
                             QStringLiteral(" V\u00e9rifier avec l'\u00e9quipe\n\n\u00ablines\u00bb, \"quoted\" ")});
    fixture.Marks.Set(0x16, {std::nullopt, false, 0, QStringLiteral("Too long to translate?")});
    return fixture;
}

TTranslationFixture ConsistentTranslation()
{
    TTranslationFixture fixture = MakeTranslation(
        {0x14000001, 0x14000002, 0x14000003, 0x14000004, 0x14000005, 0x14000006, 0x14000007, 0x14000008, 0x14000009},
        {"Table %s not found", "Line one\nline two", "Say \"hello\", then go", "Untranslated", "Review @1", "",
         "%d of %d rows", "Ends with a line feed\n", "Accented: caf\xE9"},
        {"Tabelle %s nicht gefunden", "Zeile eins\nZeile zwei", "Sag \"hallo\", dann geh", "Untranslated",
         "Pr\xFC" "fe @1", "", "%d von %d Zeilen", "Endet mit einem Zeilenvorschub\n", "Akzent: Caf\xE9"});
    // Marked with a text that differs from its original "Review @1", this is the one message
    // export writes as to review.
    fixture.Marks.Mark(0x14000005, "Old @1");
    fixture.Marks.Set(0x14000001, {std::nullopt, false, 1u << unsigned(TCheck::EndPunctuation),
                                   QStringLiteral("Term: Tabelle (Glossar)")});
    return fixture;
}

QByteArray BytesWritten(const std::function<void(QIODevice &)> &write)
{
    QBuffer buffer;
    // Opened before write runs so it can write at once; data() then holds everything written,
    // wherever the position ends.
    buffer.open(QIODevice::ReadWrite);
    write(buffer);
    return buffer.data();
}

void SaveTranslationFiles(const TTranslationFixture &fixture, const QString &fileName)
{
    SaveMsgData(fileName, fixture.Messages);
    // The originals go under the initial-backup name derived from fileName, the current texts
    // under fileName itself.
    SaveMsgData(InitialBackupName(fileName), fixture.Originals);
    SaveMessageNotes(fileName, fixture.Marks);
}

QString FindExternalTool(const QString &program, const QString &package, QString &problem)
{
    // The PATH is searched first; Qt's binaries folder and a fixed Qt 6 folder are tried only if
    // that fails, so a tool on the PATH wins.
    QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(program, {QLibraryInfo::path(QLibraryInfo::BinariesPath),
                                                        QStringLiteral("/usr/lib/qt6/bin")});
    // problem is written only on failure, so a string reused across calls keeps the last failure's
    // text after a later success.
    if (path.isEmpty())
        problem = QStringLiteral("%1 is not installed: tools/install-deps installs it (Debian package %2)")
                      .arg(program, package);
    return path;
}

int RunExternalTool(const QString &program, const QStringList &arguments, QString &output)
{
    QProcess process;
    // Merged channels bring what the tool prints on standard error into output too.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits at most 120000 ms (two minutes). A timeout, a failed start or a crash all give -1,
    // with Qt's error string in place of the tool's output.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        output = process.errorString();
        return -1;
    }
    // Read once, after the process has ended, so everything it printed is available.
    output = QString::fromUtf8(process.readAll());
    return process.exitCode();
}
