// lexivane-msg: each command's output, files and exit status.

#include "msgfile/MsgFile.h"
#include "msgtool/MsgTool.h"
#include "platform/OsError.h"
#include "support/MsgFileLayouts.h"
#include "support/MsgTexts.h"
#include "support/RunMsgTool.h"
#include "support/TestEnvironment.h"
#include "translation/MessageNotes.h"
#include "uitext/EnglishMsg.h"
#include "uitext/LangUtils.h"
#include "uitext/MsgRes.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QtEndian>
#include <QtTest>

#include <cerrno>

namespace {

// Builds thirty messages with consecutive codes from 10001, the i-th text ending in the number i
// written i times: 3 gives "message number 333" and 12 gives "1212…" (24 characters). The lengths
// therefore grow unevenly and spread the texts over more than one bucket, which the check and lint
// tests rely on.
TMsgData Sample()
{
    QByteArrayList texts;
    for (int i = 1; i <= 30; ++i)
        texts.append(QByteArray("message number ") + QByteArray::number(i).repeated(i));
    return MakeStore(texts, 10001);
}

// Gives the bytes the writer produces for Data, written into an in-memory buffer. A test can then
// alter single bytes or hand the result to WriteWholeFile without a save in between.
QByteArray Bytes(const TMsgData &data)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    WriteMsgData(buffer, data);
    return buffer.data();
}

// A file the writer never makes: a flat index of 130 full buckets, whose last
// two the server cannot reach.
QByteArray FlatOf130Buckets()
{
    // Each message gets a 1000-byte text, so each of the 130 records fills a bucket of its own.
    // Codes run 0x10000 to 0x10081, and the last two, 00010080 and 00010081, are the ones check
    // reports as unreachable.
    std::vector<LaidOutMessage> messages;
    for (quint32 i = 0; i < 130; ++i)
        messages.push_back({0x10000u + i, QByteArray(1000, 'u')});
    return LayOutFlat(messages, ServerHeader(1024, 0, 2));
}

// 2900 messages laid out as the server's own tools do: 3 levels, full nodes
// among the leaves.
QByteArray ServerToolsFile()
{
    std::vector<LaidOutMessage> messages;
    // Codes follow the server's numbering: i = 0 gives 1, i = 499 gives 500, i = 500 gives 10001
    // and i = 2899 gives 50401. Text lengths cycle through 0 to 149 bytes, so empty texts are
    // included.
    for (quint32 i = 0; i < 2900; ++i)
        messages.push_back({(i / 500) * 10000 + i % 500 + 1, QByteArray(int(i % 150), 's')});
    return LayOutLikeServerTools(messages).Bytes;
}

// A text longer than a bucket can hold, which the reader takes and the
// writer refuses.
QByteArray OverLongText()
{
    // One byte over MsgMaxTextLength is the smallest text the writer refuses, so both resave's
    // error and check's findings can be seen on one file.
    return LayOutFlat({{10001, QByteArray(MsgMaxTextLength + 1, 'o')}}, ServerHeader(1024, 0, 2));
}

// Arguments with "IN" and "OUT" standing for the files given.
QStringList WithFiles(const QStringList &arguments, const QString &in, const QString &out)
{
    // Only arguments that are exactly "IN" or "OUT" are replaced; "--strict", check names and
    // literal paths such as "/no/dir/out" pass through unchanged.
    QStringList replaced;
    for (const QString &argument : arguments)
        replaced << (argument == QLatin1String("IN") ? in : argument == QLatin1String("OUT") ? out : argument);
    return replaced;
}

// The keys of the English table's rows.
QStringList EnglishKeys()
{
    // Takes each row's text before its first '=' as the key; a row with no '=' yields the whole
    // row. Empty rows are skipped, so an empty key never reaches the word search.
    QStringList keys;
    for (const QString &row : EnglishTable().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        keys << row.section(QLatin1Char('='), 0, 0);
    return keys;
}

} // namespace

// Drives lexivane-msg through RunTool and compares exit status, stdout, stderr and the files it
// leaves. Every test works inside its own TestEnvironment folder, so no file survives from one
// test to the next.
class TestMsgTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dumpWritesTheDump()
    {
        TestEnvironment environment;
        // The input and output paths both live in the temporary folder, so the output never exists
        // before the run.
        const QString in = environment.path(QStringLiteral("in.msg"));
        const QString out = environment.path(QStringLiteral("out.txt"));
        SaveMsgData(in, Sample());
        // dump takes IN and OUT; on success nothing may go to stderr.
        const TToolResult result = RunTool({QStringLiteral("dump"), in, out});
        QCOMPARE(result.code, 0);
        QVERIFY(result.err.isEmpty());
        const QByteArray dump = ReadWholeFile(out);
        // 00002711 is code 10001 in eight hex digits, followed by the text and a CR LF line end.
        // The thirty CR LF pairs counted next mean one line per message and nothing else.
        QVERIFY(dump.startsWith("00002711 message number 1\r\n"));
        QCOMPARE(dump.count("\r\n"), 30);
    }

    void resaveGivesBackTheWritersFile()
    {
        TestEnvironment environment;
        const QString in = environment.path(QStringLiteral("in.msg"));
        const QString out = environment.path(QStringLiteral("out.msg"));
        SaveMsgData(in, Sample());
        QCOMPARE(RunTool({QStringLiteral("resave"), in, out}).code, 0);
        // Resaving a file the writer made must give back the same bytes, since the index is
        // rebuilt the same way from the same messages.
        QCOMPARE(ReadWholeFile(out), ReadWholeFile(in));
    }

    void checkSoundFile()
    {
        TestEnvironment environment;
        const QString in = environment.path(QStringLiteral("in.msg"));
        SaveMsgData(in, Sample());
        const TToolResult result = RunTool({QStringLiteral("check"), in});
        QCOMPARE(result.code, 0);
        // The expected bucket count is taken from the layout the writer computes rather than
        // fixed. With two levels, each entry of node 0 stands for one bucket.
        const qsizetype buckets = ComputeMsgLayout(Sample()).Nodes.at(0).Entries.size();
        // The byte count is the saved file's size, so the summary line must report the real file
        // length.
        QVERIFY2(result.out.contains(QStringLiteral("30 messages, %1 buckets, 2 levels, %2 bytes").arg(buckets).arg(QFileInfo(in).size())),
                 qPrintable(result.out));
        // The verdict is the last line of stdout.
        QVERIFY(result.out.endsWith(QLatin1String("\nsound\n")));
    }

    // Without --strict the codes' order and the server's lookup decide, and
    // an index other than the writer's is only reported; with --strict, put
    // before or after the file, it makes the file unsound as well.
    void checkVerdicts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("finding");
        // The three argument lists differ only in whether --strict is given and where it stands;
        // checkVerdicts swaps IN for the written file.
        const QStringList check{QStringLiteral("check"), QStringLiteral("IN")};
        const QStringList strict{QStringLiteral("check"), QStringLiteral("--strict"), QStringLiteral("IN")};
        const QStringList strictAfter{QStringLiteral("check"), QStringLiteral("IN"), QStringLiteral("--strict")};
        // The suffix check adds after an index finding when --strict is absent; in those rows the
        // finding does not change the exit status.
        const QString information = QStringLiteral(" (for information: only --strict requires the writer's index)\n");

        const QByteArray writers = Bytes(Sample());
        // The writer's own file is sound with or without --strict and is reported as having the
        // writer's index.
        QTest::newRow("writer's file") << writers << check << 0 << QStringLiteral("index: as the writer makes it\n");
        QTest::newRow("writer's file, strict") << writers << strict << 0 << QStringLiteral("index: as the writer makes it\n");

        const QByteArray server = ServerToolsFile();
        QTest::newRow("server tools' index") << server << check << 0 << information;
        // The same file fails under --strict. The expected piece shows the index finding's line
        // ends before the "codes" line, so the index is reported ahead of the codes' order.
        QTest::newRow("server tools' index, strict") << server << strict << 1 << QStringLiteral("in the writer's index\ncodes: ascending\n");
        QTest::newRow("server tools' index, strict after the file") << server << strictAfter << 1
                                                                    << QStringLiteral("in the writer's index\ncodes: ascending\n");

        TMsgData unordered = Sample();
        // Appended after the thirty messages with codes 10001 to 10030, code 10003 follows 10030.
        // That is why the finding reads message 30 (counted from 0) with 00002713 after 0000272E.
        unordered.AddMessage(10003, "out of order");
        const QString order = QStringLiteral("codes: message 30 has code 00002713 after 0000272E\n");
        // Order failures decide the verdict with or without --strict, so both rows exit 1 with the
        // same line.
        QTest::newRow("codes out of order") << Bytes(unordered) << check << 1 << order;
        QTest::newRow("codes out of order, strict") << Bytes(unordered) << strict << 1 << order;

        const QString unreachable = QStringLiteral("lookup: the server cannot find 2 messages\n"
                                                   "unreachable: 00010080\n"
                                                   "unreachable: 00010081\n");
        // Both unreachable codes are listed one per line after the count, whatever --strict says.
        QTest::newRow("unreachable codes") << FlatOf130Buckets() << check << 1 << unreachable;
        QTest::newRow("unreachable codes, strict") << FlatOf130Buckets() << strict << 1 << unreachable;

        // The first bucket's key above every code: the second bucket's codes
        // are out of the server's reach.
        QByteArray wrongKey = Bytes(Sample());
        // The header's 32-bit little-endian value at byte 4 is used as the offset of the index
        // node. The first four bytes there are its first entry's key.
        const qint32 indexOffset = qFromLittleEndian<qint32>(wrongKey.constData() + 4);
        // 0x12345678 exceeds every code from 10001 to 10030, so the first entry's key is larger
        // than every code in the file.
        qToLittleEndian(quint32(0x12345678), wrongKey.data() + indexOffset);
        // The expected text names the node by the same offset read above, so the row does not
        // depend on where the writer put the index.
        const QString entry = QStringLiteral("index entry 0 of the node at offset %1 is (key 12345678").arg(indexOffset);
        QTest::newRow("wrong key") << wrongKey << check << 1 << entry;
        QTest::newRow("wrong key, strict") << wrongKey << strict << 1 << entry;
    }
    void checkVerdicts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, finding);
        TestEnvironment environment;
        const QString in = environment.path(QStringLiteral("in.msg"));
        QVERIFY(WriteWholeFile(in, bytes));
        // check takes no output file, so the empty string stands for OUT and is never used.
        const TToolResult result = RunTool(WithFiles(arguments, in, QString()));
        QCOMPARE(result.code, code);
        QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
        QVERIFY2(result.out.contains(finding), qPrintable(result.out));
        // The final line must agree with the exit status: 0 ends in "sound", anything else in "not
        // sound".
        QVERIFY2(result.out.endsWith(code == 0 ? QLatin1String("\nsound\n") : QLatin1String("\nnot sound\n")), qPrintable(result.out));
    }

    // A flat index of more than 128 buckets hides the later buckets from
    // the server; resave gives it a tree that reaches them.
    void resaveMakesUnreachableCodesReachable()
    {
        TestEnvironment environment;
        const QString in = environment.path(QStringLiteral("flat.msg"));
        // The flat layout is written as raw bytes because the writer never produces it.
        QVERIFY(WriteWholeFile(in, FlatOf130Buckets()));
        const QString resaved = environment.path(QStringLiteral("resaved.msg"));
        // resave must read the flat file and write it out again with exit status 0.
        QCOMPARE(RunTool({QStringLiteral("resave"), in, resaved}).code, 0);
        const TToolResult again = RunTool({QStringLiteral("check"), QStringLiteral("--strict"), resaved});
        QCOMPARE(again.code, 0);
        // The 130 one-bucket messages now sit under a 3-level tree. The strict check passes, so
        // this is also the writer's own index.
        QVERIFY2(again.out.contains(QLatin1String("130 messages, 130 buckets, 3 levels")), qPrintable(again.out));
        QVERIFY(again.out.contains(QLatin1String("lookup: the server finds every message\n")));
    }

    // The server tools' index (its full nodes among the leaves) becomes the
    // writer's.
    void resaveGivesServerToolsFileTheWritersIndex()
    {
        TestEnvironment environment;
        const QString in = environment.path(QStringLiteral("server.msg"));
        // The server-tools layout is written byte for byte, then resaved and checked strictly.
        QVERIFY(WriteWholeFile(in, ServerToolsFile()));
        const QString resaved = environment.path(QStringLiteral("resaved.msg"));
        QCOMPARE(RunTool({QStringLiteral("resave"), in, resaved}).code, 0);
        const TToolResult result = RunTool({QStringLiteral("check"), QStringLiteral("--strict"), resaved});
        QCOMPARE(result.code, 0);
        // All 2900 messages survive the resave, and the strict check finds the writer's index.
        QVERIFY2(result.out.contains(QLatin1String(": 2900 messages, ")), qPrintable(result.out));
        QVERIFY2(result.out.contains(QLatin1String("index: as the writer makes it\n")), qPrintable(result.out));
    }

    void unreadableInput_data()
    {
        // Each row is run on the same unreadable input.
        QTest::addColumn<QString>("command");
        QTest::newRow("check") << QStringLiteral("check");
        QTest::newRow("dump") << QStringLiteral("dump");
        QTest::newRow("resave") << QStringLiteral("resave");
    }
    void unreadableInput()
    {
        QFETCH(QString, command);
        TestEnvironment environment;
        const QString in = environment.path(QStringLiteral("bad.msg"));
        const QString out = environment.path(QStringLiteral("out"));
        // Forty copies of one byte value: a file every command must refuse with exit status 2.
        QVERIFY(WriteWholeFile(in, QByteArray(40, '\x7F')));
        QStringList arguments{command, in};
        // check takes only IN; dump and resave also need OUT.
        if (command != QLatin1String("check"))
            arguments << out;
        const TToolResult result = RunTool(arguments);
        QCOMPARE(result.code, 2);
        // The single error line names the tool and then the input path.
        QVERIFY(result.err.startsWith(QLatin1String("lexivane-msg: ") + in));
        QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
        // A failed read must leave no output file behind, not even an empty one.
        QVERIFY(!QFile::exists(out));
    }

    void unwritableOutput()
    {
        TestEnvironment environment;
        const QString in = environment.path(QStringLiteral("in.msg"));
        SaveMsgData(in, Sample());
        // The folder "no/dir" does not exist, so opening the output fails even though the input
        // reads.
        const QString out = environment.path(QStringLiteral("no/dir/out.msg"));
        const TToolResult result = RunTool({QStringLiteral("resave"), in, out});
        QCOMPARE(result.code, 1);
        // The message is the tool's prefix, the path and the system's own text for ENOENT, on one
        // line, with exit status 1.
        QCOMPARE(result.err, QStringLiteral("lexivane-msg: %1: %2\n").arg(out, SystemErrorText(ENOENT)));
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        // Every malformed command line exits 64. --help and --version exit 0.
        QTest::newRow("nothing") << QStringList{} << 64;
        QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate")} << 64;
        QTest::newRow("dump without output") << QStringList{QStringLiteral("dump"), QStringLiteral("in.msg")} << 64;
        QTest::newRow("check with two files") << QStringList{QStringLiteral("check"), QStringLiteral("a"), QStringLiteral("b")} << 64;
        // --strict does not count as a file, so "check --strict" alone still lacks its input.
        QTest::newRow("check --strict without a file") << QStringList{QStringLiteral("check"), QStringLiteral("--strict")} << 64;
        QTest::newRow("check --strict with two files")
            << QStringList{QStringLiteral("check"), QStringLiteral("a"), QStringLiteral("--strict"), QStringLiteral("b")} << 64;
        // A second --strict is refused rather than ignored.
        QTest::newRow("check --strict twice")
            << QStringList{QStringLiteral("check"), QStringLiteral("--strict"), QStringLiteral("a"), QStringLiteral("--strict")} << 64;
        QTest::newRow("lint without a file") << QStringList{QStringLiteral("lint")} << 64;
        // lint accepts FILE and an optional ORIGINAL, so three files are too many.
        QTest::newRow("lint with three files")
            << QStringList{QStringLiteral("lint"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")} << 64;
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0;
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0;
    }
    void usage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        const TToolResult result = RunTool(arguments);
        QCOMPARE(result.code, code);
        // A run that succeeds writes only to stdout; a refused one writes only to stderr, as the
        // else branch checks.
        if (code == 0) {
            QVERIFY(result.err.isEmpty());
            QVERIFY(result.out.contains(QLatin1String("lexivane-msg")));
            // The table breaks lines with CR; the terminal gets LF.
            QVERIFY(!result.out.contains(QChar(13)));
            // Output ends in a line break, so a shell prompt starts on a new line.
            QVERIFY(result.out.endsWith(QLatin1Char('\n')));
            if (arguments.first() == QLatin1String("--help")) {
                // The help text must list every command with its argument pattern exactly as
                // written here.
                for (const char *command : {"dump IN OUT", "resave IN OUT", "check [--strict] IN", "lint FILE [ORIGINAL]",
                                            "export FILE OUT [--original ORIGINAL]", "import FILE IN OUT [--fuzzy]",
                                            "update TRANSLATED NEW OUT [--original ORIGINAL]"})
                    QVERIFY2(result.out.contains(QLatin1String(command)), command);
            }
        } else {
            QVERIFY(result.out.isEmpty());
            // A usage error is a single line on stderr.
            QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
        }
    }

    // The writer refuses a text longer than a bucket can hold; the reader
    // takes it, and the server gives back only what its bucket holds.
    void overLongText_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // resave refuses the text and names the output path. OUT in the expected text is replaced
        // by the real path in overLongText.
        QTest::newRow("resave") << QStringList{QStringLiteral("resave"), QStringLiteral("IN"), QStringLiteral("OUT")} << QString()
                                << QStringLiteral("lexivane-msg: OUT: Text item is too large\n");
        // Without --strict the size finding appears on the index line, marked for information.
        QTest::newRow("check") << QStringList{QStringLiteral("check"), QStringLiteral("IN")}
                               << QStringLiteral("\nindex: Text item is too large (for information") << QString();
        // With --strict the same finding comes first, then the ascending codes and the lookup's
        // single unreachable message, 00002711, code 10001.
        QTest::newRow("check --strict") << QStringList{QStringLiteral("check"), QStringLiteral("--strict"), QStringLiteral("IN")}
                                        << QStringLiteral("\nindex: Text item is too large\ncodes: ascending\n"
                                                          "lookup: the server cannot find 1 message\nunreachable: 00002711\n")
                                        << QString();
    }
    void overLongText()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, out);
        QFETCH(QString, err);
        TestEnvironment environment;
        const QString in = environment.path(QStringLiteral("in.msg"));
        const QString written = environment.path(QStringLiteral("out.msg"));
        QVERIFY(WriteWholeFile(in, OverLongText()));
        const TToolResult result = RunTool(WithFiles(arguments, in, written));
        // Every row exits 1: resave fails to write, and both check rows come from the same file,
        // on which the server cannot find the message.
        QCOMPARE(result.code, 1);
        QVERIFY2(result.out.contains(out), qPrintable(result.out));
        // For the check rows the expected stderr is empty and the replacement changes nothing; for
        // resave, OUT becomes the real output path.
        QCOMPARE(result.err, err.replace(QLatin1String("OUT"), written));
    }

    // Run makes the English table current however often it runs.
    void englishTableMadeCurrentOnce()
    {
        // The first run makes the table current, and the language count is read only after it.
        QCOMPARE(RunTool({QStringLiteral("--version")}).code, 0);
        const qsizetype languages = LanguageNames().size();
        QCOMPARE(RunTool({QStringLiteral("--version")}).code, 0);
        // A second run must not register the table again: the number of languages stays the same
        // and exactly one ENGLISH entry exists.
        QCOMPARE(LanguageNames().size(), languages);
        QCOMPARE(LanguageNames().filter(QStringLiteral("ENGLISH="), Qt::CaseInsensitive).size(), 1);
        // The key's text shows the English table is the one in use after the runs.
        QCOMPARE(GetMsg(QStringLiteral("TooLargeItem")), QStringLiteral("Text item is too large"));
    }

    // Every command's every way out speaks in the table's texts: no output
    // holds one of its keys.
    void lint_data()
    {
        QTest::addColumn<QByteArrayList>("texts");     // FILE's, codes 10001, 10002, ...
        QTest::addColumn<QByteArrayList>("originals"); // empty: none written
        QTest::addColumn<QString>("originalAs");      // "backup": FILE.OrigBAK; "given": ORIGINAL; "none"; "review", "notes": with notes
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");             // a piece of it; empty: nothing
        QTest::addColumn<QString>("checks");          // given to --checks; empty: no --checks

        // The originals hold an @ placeholder, two printf-style ones and a bare percent sign, so
        // placeholder checks see each kind.
        const QByteArrayList originals{"file @1 not found", "%s of %d", "plain", "100% sure"};
        // Texts equal to their originals count as untranslated, and an untranslated file passes
        // with exit status 0.
        QTest::newRow("nothing translated") << originals << originals << "backup" << 0
                                            << "messages: 4, translated: 0, untranslated: 4, placeholder problems: 0, needs review: 0, warnings: 0\n" << "" << "";
        // Translations that keep every placeholder pass, including "100%" followed by a word.
        QTest::newRow("translated, placeholders kept")
            << QByteArrayList{"fichier @1 introuvable", "%s de %d", "simple", "100% sûr"} << originals << "backup" << 0
            << "messages: 4, translated: 4, untranslated: 0, placeholder problems: 0, needs review: 0, warnings: 0\n" << "" << "";
        // A dropped @1 and swapped %s/%d give one line each, sorted by code. Text 4 equals its
        // original, so it counts as untranslated: 3 of 4 are translated.
        QTest::newRow("two problems, one line each")
            << QByteArrayList{"fichier introuvable", "%d de %s", "simple", "100% sure"} << originals << "given" << 1
            << "00002711: Missing @1\n00002712: Placeholders %s %d became %d %s\n"
               "messages: 4, translated: 3, untranslated: 1, placeholder problems: 2, needs review: 0, warnings: 0\n"
            << "" << "";
        // Texts are paired with originals by position, so the fifth, code 10005 (00002715), has no
        // original. It is the only translated text, and its @2 is reported as extra. stderr also
        // notes the differing message counts.
        QTest::newRow("paired by position, counts differ")
            << QByteArrayList{"file @1 not found", "%s of %d", "plain", "100% sure", "new @2"} << originals << "backup" << 1
            << "00002715: Extra @2\nmessages: 5, translated: 1, untranslated: 4, placeholder problems: 1, needs review: 0, warnings: 0\n"
            << "holds 5 messages, its original" << "";
        // The two marks, on 10001 and 10003, are counted as needing review without failing the
        // run.
        QTest::newRow("marks for review counted")
            << QByteArrayList{"fichier @1 introuvable", "%s de %d", "simple", "100% sur"} << originals << "review" << 0
            << "messages: 4, translated: 4, untranslated: 0, placeholder problems: 0, needs review: 2, warnings: 0\n" << "" << "";
        // With no .OrigBAK and no ORIGINAL, lint cannot compare and exits 2 with a hint on stderr.
        QTest::newRow("no initial backup") << originals << QByteArrayList{} << "none" << 2 << "" << "give the original file as ORIGINAL" << "";
        // A named ORIGINAL that was never written also exits 2, and the error names that file.
        QTest::newRow("the original given is missing") << originals << QByteArrayList{} << "given" << 2 << "" << "original.msg" << "";

        // Text 1 loses @1 and gains a final period, and text 3 gains a leading space. This yields
        // one placeholder problem and two warnings.
        const QByteArrayList warned{"fichier introuvable.", "%s de %d", " simple", "100% s\xFBr"};
        const QString warning1 = "00002711: end-punctuation: ends in \".\", the original without punctuation\n";
        const QString warning3 = "00002713: whitespace: begins with \" \", the original with nothing\n";
        // For each code, the problem line comes before its warnings, and the summary counts both.
        QTest::newRow("warnings, one line each, after the problem")
            << warned << originals << "backup" << 1
            << "00002711: Missing @1\n" + warning1 + warning3
                   + "messages: 4, translated: 4, untranslated: 0, placeholder problems: 1, needs review: 0, warnings: 2\n"
            << "" << "";
        // The notes file: 00002711 silences end-punctuation, 00002712 is kept
        // as is, 00002713 has a note (never printed).
        QTest::newRow("silenced checks not said, kept as is translated")
            << QByteArrayList{"fichier introuvable.", "%s of %d", " simple", "100% sure"} << originals << "notes" << 1
            << "00002711: Missing @1\n" + warning3
                   + "messages: 4, translated: 3, untranslated: 1, placeholder problems: 1, needs review: 0, warnings: 1\n"
            << "" << "";
        // Only whitespace is selected, so the Missing @1 line is not printed but the summary still
        // counts it. The exit status is 1 with just the one warning line printed.
        QTest::newRow("--checks one check")
            << warned << originals << "backup" << 1
            << warning3 + "messages: 4, translated: 4, untranslated: 0, placeholder problems: 1, needs review: 0, warnings: 1\n"
            << "" << "whitespace";
        // With placeholders unselected, the counted problem neither prints nor fails the run, so
        // the exit status is 0.
        QTest::newRow("--checks without the placeholders: a problem fails nothing")
            << warned << originals << "backup" << 0
            << "messages: 4, translated: 4, untranslated: 0, placeholder problems: 1, needs review: 0, warnings: 0\n"
            << "" << "numbers,brackets";
        // With placeholders alone, only the problem line prints and no warning is counted.
        QTest::newRow("--checks placeholders only")
            << warned << originals << "backup" << 1
            << "00002711: Missing @1\nmessages: 4, translated: 4, untranslated: 0, placeholder problems: 1, needs review: 0, warnings: 0\n"
            << "" << "placeholders";
        // An unknown name among valid ones rejects the whole list with status 64, naming it and
        // listing every check.
        QTest::newRow("--checks an unknown check")
            << warned << originals << "backup" << 64 << ""
            << "there is no check \"spell\"; the checks are placeholders, whitespace, line-breaks, end-punctuation, "
               "double-space, numbers, brackets, spelling"
            << "whitespace,spell";
        // The list "," holds only empty names, and the first of them is rejected as the unknown
        // check "".
        QTest::newRow("--checks empty") << warned << originals << "backup" << 64 << "" << "there is no check \"\"" << ",";
    }
    void lint()
    {
        QFETCH(QByteArrayList, texts);
        QFETCH(QByteArrayList, originals);
        QFETCH(QString, originalAs);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QString, checks);
        TestEnvironment environment;
        const QString file = environment.path(QStringLiteral("x.msg"));
        SaveMsgData(file, MakeStore(texts, 10001));
        // Any mode but "given" puts the original at FILE.OrigBAK. For "none" that file is simply
        // never written.
        const QString original = originalAs == QLatin1String("given") ? environment.path(QStringLiteral("original.msg"))
                                                                      : file + QStringLiteral(".OrigBAK");
        if (originalAs == QLatin1String("review")) {
            TMessageNotes marks;
            marks.Mark(10001, "file not found");
            marks.Mark(10003, "simple text");
            // The notes are saved beside FILE, where lint looks for them without any argument.
            SaveMessageNotes(file, marks);
        }
        if (originalAs == QLatin1String("notes")) {
            TMessageNotes notes;
            notes.SetIgnored(10001, TCheck::EndPunctuation, true);
            notes.SetKeptAsIs(10002);
            // The note text must never appear in the output, which the exact comparison of stdout
            // checks.
            notes.Set(10003, {std::nullopt, false, 0, QStringLiteral("a note lint does not print")});
            SaveMessageNotes(file, notes);
        }
        // An empty list of originals writes no original file; the "none" and missing-original rows
        // rely on this.
        if (!originals.isEmpty())
            SaveMsgData(original, MakeStore(originals, 10001));
        QStringList arguments{QStringLiteral("lint"), file};
        if (originalAs == QLatin1String("given"))
            arguments << original;
        // Before FILE: a name list is no file.
        if (!checks.isEmpty()) {
            // Inserting at 1 and then 2 gives "lint --checks NAMES FILE ...", so the list sits
            // directly after the command.
            arguments.insert(1, QStringLiteral("--checks"));
            arguments.insert(2, checks);
        }
        const TToolResult result = RunTool(arguments);
        QCOMPARE(result.code, code);
        // stdout must match exactly, while stderr only has to contain the expected piece and be
        // empty exactly when it is.
        QCOMPARE(result.out, out);
        QCOMPARE(result.err.isEmpty(), err.isEmpty());
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
    }

    // lint --checks spelling: the words of the translation against the
    // dictionary of --language (hunspell-fr installed), or a line that says
    // spelling is off and why.
    void lintSpelling_data()
    {
        QTest::addColumn<QByteArrayList>("texts"); // codes 10001, 10002, ...
        QTest::addColumn<QString>("language");     // empty: no --language
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");          // a piece of it
        QTest::addColumn<QString>("err");          // a piece of it; empty: nothing

        const QString none = "warnings: 0\n";
        // French texts that keep an identifier and an all-capital word still give no warning.
        QTest::newRow("correct French") << QByteArrayList{"fichier @1 introuvable", "impossible d'ouvrir isc_dpb_user", "BLOB"}
                                        << "fr" << 0 << none << "";
        // The unknown word is reported by code with the start of its suggestions, and the warning
        // makes the exit status 1.
        QTest::newRow("a misspelling")
            << QByteArrayList{"fichjer @1 introuvable", "impossible d'ouvrir isc_dpb_user", "BLOB"} << "fr" << 1
            << "00002711: spelling: \"fichjer\" unknown (fichier" << "";
        // Without a dictionary for the language, spelling is switched off with a note on stderr,
        // and the exit status stays 0.
        QTest::newRow("no dictionary for the language")
            << QByteArrayList{"fichjer @1 introuvable", "x", "y"} << "kl" << 0 << none
            << "spelling is off: no dictionary for kl (Debian package hunspell-kl)";
        // Without --language, the same kind of note gives the reason as no language.
        QTest::newRow("no language") << QByteArrayList{"fichjer @1 introuvable", "x", "y"} << "" << 0 << none
                                     << "spelling is off: no language";
    }
    void lintSpelling()
    {
        QFETCH(QByteArrayList, texts);
        QFETCH(QString, language);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        TestEnvironment environment;
        const QString file = environment.path(QStringLiteral("x.msg"));
        SaveMsgData(file, MakeStore(texts, 10001));
        // The original goes to FILE.OrigBAK, so lint finds it without an ORIGINAL argument.
        SaveMsgData(file + QStringLiteral(".OrigBAK"),
                    MakeStore({"file @1 not found", "cannot open isc_dpb_user", "BLOB not allowed"}, 10001));
        // --checks spelling comes before FILE; --language, when given, follows it.
        QStringList arguments{QStringLiteral("lint"), QStringLiteral("--checks"), QStringLiteral("spelling"), file};
        if (!language.isEmpty())
            arguments << QStringLiteral("--language") << language;
        const TToolResult result = RunTool(arguments);
        // stdout is checked before the exit status, so a failure shows the output.
        QVERIFY2(result.out.contains(out), qPrintable(result.out));
        QCOMPARE(result.code, code);
        QCOMPARE(result.err.isEmpty(), err.isEmpty());
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
    }

    void noOutputIsATableKey_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("arguments");
        const QStringList dump{QStringLiteral("dump"), QStringLiteral("IN"), QStringLiteral("OUT")};
        const QStringList resave{QStringLiteral("resave"), QStringLiteral("IN"), QStringLiteral("OUT")};
        const QStringList check{QStringLiteral("check"), QStringLiteral("IN")};
        const QStringList strict{QStringLiteral("check"), QStringLiteral("--strict"), QStringLiteral("IN")};
        const QByteArray sound = Bytes(Sample());
        // Forty copies of one byte value, the input every command refuses.
        const QByteArray unreadable(40, '\x7F');
        TMsgData unordered = Sample();
        unordered.AddMessage(10003, "out of order");
        QByteArray plainHeader = Bytes(Sample());
        // Only byte 0 of the writer's header changes, so the file stops having a server header
        // while the rest stays intact.
        plainHeader[0] = 0;

        QTest::newRow("help") << QByteArray() << QStringList{QStringLiteral("--help")};
        QTest::newRow("version") << QByteArray() << QStringList{QStringLiteral("--version")};
        QTest::newRow("no command") << QByteArray() << QStringList{};
        QTest::newRow("wrong command") << QByteArray() << QStringList{QStringLiteral("frobnicate")};
        QTest::newRow("dump") << sound << dump;
        QTest::newRow("dump of an unreadable file") << unreadable << dump;
        // The absolute path is not "OUT", so WithFiles leaves it, and the write fails because the
        // folder does not exist.
        QTest::newRow("dump into no folder") << sound << QStringList{QStringLiteral("dump"), QStringLiteral("IN"), QStringLiteral("/no/dir/out")};
        QTest::newRow("resave") << sound << resave;
        QTest::newRow("resave of an over-long text") << OverLongText() << resave;
        QTest::newRow("resave into no folder") << sound << QStringList{QStringLiteral("resave"), QStringLiteral("IN"), QStringLiteral("/no/dir/out")};
        QTest::newRow("check, sound") << sound << strict;
        QTest::newRow("check, not a server header") << plainHeader << check;
        QTest::newRow("check, server tools' index") << ServerToolsFile() << check;
        QTest::newRow("check --strict, server tools' index") << ServerToolsFile() << strict;
        QTest::newRow("check, codes out of order") << Bytes(unordered) << strict;
        QTest::newRow("check, unreachable codes") << FlatOf130Buckets() << strict;
        QTest::newRow("check, over-long text") << OverLongText() << strict;
        QTest::newRow("check of an unreadable file") << unreadable << check;
        // Empty bytes mean no file is written, so check is run on a path that does not exist.
        QTest::newRow("check of a missing file") << QByteArray() << check;
    }
    void noOutputIsATableKey()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, arguments);
        TestEnvironment environment;
        const QString in = environment.path(QStringLiteral("in.msg"));
        // Rows with no bytes either read no file or expect it to be missing.
        if (!bytes.isEmpty())
            QVERIFY(WriteWholeFile(in, bytes));
        const TToolResult result = RunTool(WithFiles(arguments, in, environment.path(QStringLiteral("out"))));
        const QString output = result.out + result.err;
        // check must always print something; for the other commands an empty output is allowed.
        QVERIFY(!output.isEmpty() || arguments.first() != QLatin1String("check"));
        for (const QString &key : EnglishKeys()) {
            // Word boundaries keep a key that appears only inside a longer word from matching.
            // Escaping lets a key hold regex characters.
            const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(key)));
            QVERIFY2(!output.contains(word), qPrintable(key + QStringLiteral(" in: ") + output));
        }
    }
};

// The tool tests need no widgets, so the test runs on a core application.
QTEST_GUILESS_MAIN(TestMsgTool)
#include "tst_msgtool.moc"
