// lexivane-msg export, import and update: their reports, exit status and
// files, on files the tests make.

#include "msgfile/FileUtils.h"
#include "msgfile/MsgFile.h"
#include "msgtool/MsgTool.h"
#include "platform/CodePages.h"
#include "support/MsgTexts.h"
#include "support/RunMsgTool.h"
#include "support/TestEnvironment.h"
#include "support/TranslationFixtures.h"

#include <QDir>
#include <QtTest>

namespace {

// Returns the final line of a tool report, which holds the totals. Trailing whitespace is trimmed
// first, so "a\nb\n" gives "b" and not an empty string; text without a newline comes back whole,
// trimmed.
QString LastLine(const QString &text)
{
    return text.trimmed().section(QLatin1Char('\n'), -1);
}

} // namespace

// Each test starts the tool as a separate process through RunTool, with a fresh TestEnvironment
// per test or data row. It then checks the exit status, the text on standard output and standard
// error, and the bytes the tool left on disk.
class TestMsgToolExchange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this once before the first test function, so every test and data row runs with
    // the same pair of code pages.
    void initTestCase() { SetCodePages(QStringLiteral("windows-1252"), QStringLiteral("IBM437")); }

    // A translation exported and imported again without a change gives the
    // file resave writes, and keeps its review marks.
    void exportThenImportIsResave_data()
    {
        // The extension picks the export format from the output file name; summary is the exact
        // report the import must print.
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("summary");
        // The message to review is exported fuzzy, and skipped without --fuzzy.
        QTest::newRow("PO") << "po" << "applied: 0, unchanged: 11, skipped: 1, refused: 0, unknown: 0";
        QTest::newRow("XLIFF") << "xlf" << "applied: 0, unchanged: 11, skipped: 1, refused: 0, unknown: 0";
        QTest::newRow("XLIFF, long extension") << "xliff" << "applied: 0, unchanged: 11, skipped: 1, refused: 0, unknown: 0";
        // The CSV row reports no skipped message and counts all 12 as unchanged, where PO and
        // XLIFF skip the one to review. Either way the counts add up to the 12 messages the export
        // reports.
        QTest::newRow("CSV") << "csv" << "applied: 0, unchanged: 12, skipped: 0, refused: 0, unknown: 0";
    }
    // The round trip goes export, then import of that export, then a separate resave of FILE as
    // the reference. An import that changed nothing must match the resave byte for byte, both in
    // the message file and in its notes file.
    void exportThenImportIsResave()
    {
        QFETCH(QString, extension);
        QFETCH(QString, summary);
        TestEnvironment environment;
        const QString file = environment.path("x.msg");
        const QString exported = environment.path("x." + extension);
        const QString out = environment.path("out.msg");
        const QString resaved = environment.path("resaved.msg");
        // SaveTranslationFiles writes FILE with its companion files. The notes file compared at
        // the end is one of them, and importGivesOutTheOriginal deletes the initial backup it
        // writes.
        SaveTranslationFiles(HardTranslation(), file);

        const TToolResult exportResult = RunTool({"export", file, exported});
        QCOMPARE(exportResult.code, 0);
        QVERIFY2(exportResult.err.isEmpty(), qPrintable(exportResult.err));
        // The totals in the last line are 12 messages, 10 translated and 1 to review, so one
        // message is neither translated nor marked.
        QCOMPARE(LastLine(exportResult.out), exported + ": 12 messages, 10 translated, 1 to review");
        const TToolResult importResult = RunTool({"import", file, exported, out});
        QCOMPARE(importResult.code, 0);
        QCOMPARE(importResult.out.trimmed(), summary);
        // The resave is run after the import so both outputs come from the same FILE.
        QCOMPARE(RunTool({"resave", file, resaved}).code, 0);
        QCOMPARE(ReadWholeFile(out), ReadWholeFile(resaved));
        // Comparing OUT's notes with FILE's notes shows that the review marks pass through the
        // import unchanged.
        QCOMPARE(ReadWholeFile(NotesFileName(out)), ReadWholeFile(NotesFileName(file)));
    }

    // Without an initial backup every message is untranslated; --original
    // names the originals instead.
    void exportOriginals()
    {
        TestEnvironment environment;
        const QString file = environment.path("x.msg");
        const QString other = environment.path("other.msg");
        const QString po = environment.path("x.po");
        const TTranslationFixture fixture = ConsistentTranslation();
        // SaveMsgData writes only the message file, so FILE has no initial backup, as the last
        // check confirms.
        SaveMsgData(file, fixture.Messages);
        SaveMsgData(other, fixture.Originals);
        // With nothing to compare against, none of the 9 messages counts as translated, and no
        // German text reaches a msgstr.
        QCOMPARE(LastLine(RunTool({"export", file, po}).out), po + ": 9 messages, 0 translated, 0 to review");
        QVERIFY(!ReadWholeFile(po).contains("msgstr \"Tabelle"));
        // With OTHER given as the originals, 7 of the 9 messages now differ from their original
        // and are exported with their text.
        QCOMPARE(LastLine(RunTool({"export", file, po, "--original", other}).out), po + ": 9 messages, 7 translated, 0 to review");
        QVERIFY(ReadWholeFile(po).contains("msgstr \"Tabelle %s nicht gefunden\""));
        // Export reads the originals but never creates an initial backup for FILE.
        QVERIFY(!FileExists(InitialBackupName(file)));
    }

    // Import's report, exit status and output file for every kind of input.
    void importReports_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("code");
        // The report goes to standard output when the import writes OUT, and to standard error
        // when it fails and writes nothing.
        QTest::addColumn<QString>("report"); // standard output, or standard error when nothing is written
        // The expected texts of OUT, in code order; an empty list marks a row whose import must
        // fail.
        QTest::addColumn<QList<QByteArray>>("texts");

        // The texts of ConsistentTranslation in order: index i holds code 0x14000001 + i. So code
        // 14000004 is index 3, and 14000003 is index 2.
        const QList<QByteArray> before{"Tabelle %s nicht gefunden", "Zeile eins\nZeile zwei", "Sag \"hallo\", dann geh",
                                       "Untranslated", "Pr\xFC" "fe @1", "", "%d von %d Zeilen",
                                       "Endet mit einem Zeilenvorschub\n", "Akzent: Caf\xE9"};
        QList<QByteArray> applied = before;
        // Index 3 is the message with code 14000004, the one every CSV row below translates.
        applied[3] = "Nicht mehr";
        const QByteArray csvHead = "code,original,translation\r\n";
        QTest::newRow("applied") << "in.csv" << QByteArray(csvHead + "14000004,Untranslated,Nicht mehr\r\n") << QStringList{}
                                 << 0 << "applied: 1, unchanged: 0, skipped: 0, refused: 0, unknown: 0\n" << applied;
        QTest::newRow("refused and applied")
            << "in.csv" << QByteArray(csvHead + "14000004,Untranslated,Nicht mehr\r\n14000006,," + QByteArray(256, 'z') + "\r\n")
            << QStringList{} << 1
            << "in.csv:3: 14000006: refused: 256 characters in stored form; a message holds at most 255\n"
               "applied: 1, unchanged: 0, skipped: 0, refused: 1, unknown: 0\n"
            << applied;
        // The code is read as hexadecimal and reported padded to eight digits, so ABCDEF appears
        // as 00ABCDEF. The unknown row alone gives status 1, and OUT equals the input.
        QTest::newRow("unknown") << "in.csv" << QByteArray(csvHead + "ABCDEF,x,y\r\n") << QStringList{} << 1
                                 << "in.csv:2: 00ABCDEF: unknown: no message has this code\n"
                                    "applied: 0, unchanged: 0, skipped: 0, refused: 0, unknown: 1\n"
                                 << before;
        // Two PO entries: a plain one for 14000004, and one for 14000003 carrying the fuzzy flag
        // and a previous msgid.
        const QByteArray fuzzy = "msgctxt \"14000004\"\nmsgid \"Untranslated\"\nmsgstr \"Nicht mehr\"\n\n"
                                 "#, fuzzy\n#| msgid \"Shorter\"\nmsgctxt \"14000003\"\nmsgid \"Say \\\"hello\\\", then go\"\nmsgstr \"Sag's\"\n";
        QList<QByteArray> fuzzyApplied = applied;
        fuzzyApplied[2] = "Sag's";
        // Without --fuzzy the fuzzy entry is skipped, so OUT matches the plain applied case.
        QTest::newRow("fuzzy skipped") << "in.po" << fuzzy << QStringList{} << 0
                                       << "applied: 1, unchanged: 0, skipped: 1, refused: 0, unknown: 0\n" << applied;
        QTest::newRow("fuzzy applied") << "in.po" << fuzzy << QStringList{"--fuzzy"} << 0
                                       << "applied: 2, unchanged: 0, skipped: 0, refused: 0, unknown: 0\n" << fuzzyApplied;
        // A translation that drops a placeholder is still applied with a warning and status 0. The
        // location is the line where the entry starts.
        QTest::newRow("placeholder warning") << "in.po" << QByteArray("msgctxt \"14000001\"\nmsgid \"Table %s not found\"\nmsgstr \"Tabelle fehlt\"\n")
                                             << QStringList{} << 0
                                             << "in.po:1: 14000001: warning: Placeholders %s became none; applied\n"
                                                "applied: 1, unchanged: 0, skipped: 0, refused: 0, unknown: 0\n"
                                             << QList<QByteArray>{"Tabelle fehlt"} + before.mid(1);
        // Parse errors give status 2, name the file as line:column and write no OUT. IN stands for
        // the input path and is replaced in importReports.
        QTest::newRow("malformed PO") << "in.po" << QByteArray("msgctxt \"1\"\nmsgid \"a\nmsgstr \"\"\n") << QStringList{} << 2
                                      << "lexivane-msg: IN:2:7: PO syntax: a string without its closing quote\n" << QList<QByteArray>{};
        QTest::newRow("malformed XLIFF") << "in.xlf" << QByteArray("<xliff>\n<file>\n</xliff>\n") << QStringList{} << 2
                                         << "lexivane-msg: IN:3:8: XML: Opening and ending tag mismatch.\n" << QList<QByteArray>{};
        QTest::newRow("CSV quote left open") << "in.csv" << QByteArray(csvHead + "1,\"a,b\r\n") << QStringList{} << 2
                                             << "lexivane-msg: IN:2:3: CSV: a quote opened here is never closed\n"
                                             << QList<QByteArray>{};
        QTest::newRow("CSV without a code column") << "in.csv" << QByteArray("original,translation\r\na,b\r\n") << QStringList{} << 2
                                                   << "lexivane-msg: IN:1: CSV: the header row has no column \"code\"\n"
                                                   << QList<QByteArray>{};
        // An unknown extension gives 64, the status wrongUsage expects for a bad command line,
        // before any reading.
        QTest::newRow("unknown format") << "in.txt" << QByteArray("x") << QStringList{} << 64
                                        << "lexivane-msg: cannot tell the format of IN: its name must end in .po, .xlf, .xliff or .csv\n"
                                        << QList<QByteArray>{};
    }
    // Any options of a row follow the three positional arguments. Failing rows stop after checking
    // standard error and the absence of OUT. The other rows also check the texts and the review
    // marks of OUT.
    void importReports()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, options);
        QFETCH(int, code);
        QFETCH(QString, report);
        QFETCH(QList<QByteArray>, texts);
        TestEnvironment environment;
        const QString file = environment.path("x.msg");
        const QString in = environment.path(name);
        const QString out = environment.path("out.msg");
        SaveTranslationFiles(ConsistentTranslation(), file);
        QVERIFY(WriteWholeFile(in, bytes));

        const TToolResult result = RunTool(QStringList{"import", file, in, out} + options);
        QCOMPARE(result.code, code);
        if (texts.isEmpty()) {
            // The "IN" placeholder becomes the real input path.
            QCOMPARE(result.err, QString(report).replace("IN", in));
            QVERIFY(result.out.isEmpty());
            QVERIFY(!FileExists(out));
            return;
        }
        // The bare "in." file names in the expected report become full paths inside the test
        // directory.
        QCOMPARE(result.out, QString(report).replace("in.", environment.path("in.")));
        QCOMPARE(TextsOnDisk(out), texts);
        QString warning;
        // The notes are loaded from beside OUT. Any warning from loading them is not checked.
        const TMessageNotes marks = LoadMessageNotes(out, warning);
        // Only the "fuzzy applied" row has options. There, the fuzzy entry applied for 0x14000003
        // is marked for review next to 0x14000005, which every other row keeps marked on its own.
        const std::vector<quint32> marked = options.isEmpty() ? std::vector<quint32>{0x14000005}
                                                              : std::vector<quint32>{0x14000003, 0x14000005};
        QCOMPARE(marks.MarkedCodes(), marked);
    }

    // OUT keeps telling what was translated: without an initial backup of its
    // own it gets FILE's original (FILE's initial backup, else FILE as it was
    // before the import, also when OUT is FILE); one it has is kept.
    void importGivesOutTheOriginal_data()
    {
        QTest::addColumn<bool>("fileHasBackup");
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<bool>("outHasBackup");
        // The four rows cover: FILE's backup copied to a new OUT; FILE itself as the original; the
        // in-place case; and an OUT whose own backup must survive.
        QTest::newRow("new OUT, FILE with initial backup") << true << false << false;
        QTest::newRow("new OUT, FILE without one") << false << false << false;
        QTest::newRow("FILE itself, without one") << false << true << false;
        QTest::newRow("OUT with an initial backup of its own") << true << false << true;
    }
    // The test fills the empty translations of an export with "Neu" and imports them into OUT. It
    // then checks which original OUT's initial backup holds. lint then counts OUT's translated
    // messages against that backup.
    void importGivesOutTheOriginal()
    {
        QFETCH(bool, fileHasBackup);
        QFETCH(bool, inPlace);
        QFETCH(bool, outHasBackup);
        TestEnvironment environment;
        const QString file = environment.path("x.msg");
        const QString po = environment.path("x.po");
        // In place, OUT is the same path as FILE, so the import overwrites its own input.
        const QString out = inPlace ? file : environment.path("out.msg");
        SaveTranslationFiles(ConsistentTranslation(), file);
        const TToolResult exportResult = RunTool({"export", file, po});
        QCOMPARE(exportResult.code, 0);
        // The translated count is read from a report such as "x.po: 9 messages, 7 translated, 0 to
        // review". The second ", " section is "7 translated", and its first word is 7.
        const int translatedBefore = LastLine(exportResult.out).section(", ", 1, 1).section(' ', 0, 0).toInt();
        QByteArray exported = ReadWholeFile(po);
        // Counts the empty msgstr lines followed by a blank line; exactly these are then rewritten
        // to "Neu".
        const int newlyTranslated = int(exported.count("msgstr \"\"\n\n"));
        QVERIFY(newlyTranslated > 0);
        exported.replace("msgstr \"\"\n\n", "msgstr \"Neu\"\n\n");
        QVERIFY(WriteWholeFile(po, exported));
        if (!fileHasBackup)
            QVERIFY(DeleteFileQuiet(InitialBackupName(file)));
        // Read before the import, since in place FILE is replaced by it.
        const QByteArray expectedOriginal = ReadWholeFile(fileHasBackup ? InitialBackupName(file) : file);
        // The backup OUT already has is not a message file, so a byte comparison afterwards shows
        // it was left as it was.
        const QByteArray ownBackup = "not a message file, kept as it is";
        if (outHasBackup)
            QVERIFY(WriteWholeFile(InitialBackupName(out), ownBackup));

        // Against FILE alone, what the export called translated is FILE's own text.
        const TToolResult result = RunTool({"import", file, po, out});
        // Status 1 is accepted as well as 0; this test judges the files, not the report.
        QVERIFY2(result.code == 0 || result.code == 1, qPrintable(result.err));
        QVERIFY(ReadWholeFile(out) != expectedOriginal);
        QCOMPARE(ReadWholeFile(InitialBackupName(out)), outHasBackup ? ownBackup : expectedOriginal);
        if (!outHasBackup) {
            const QString lint = RunTool({"lint", out}).out;
            // With FILE's backup as the original, OUT counts the earlier translations plus the new
            // ones, for example 7 + 2 = 9. Against FILE as it was, its own texts count as
            // untranslated, giving 0 + 2.
            QVERIFY2(lint.contains(QStringLiteral("translated: %1,").arg((fileHasBackup ? translatedBefore : 0) + newlyTranslated)),
                     qPrintable(lint));
        }
    }

    void importOfAMissingFile()
    {
        TestEnvironment environment;
        const QString file = environment.path("x.msg");
        SaveTranslationFiles(ConsistentTranslation(), file);
        // A missing input gives status 2, names the file on standard error and creates no OUT.
        const TToolResult result = RunTool({"import", file, environment.path("missing.po"), environment.path("out.msg")});
        QCOMPARE(result.code, 2);
        QVERIFY2(result.err.contains("missing.po"), qPrintable(result.err));
        QVERIFY(!FileExists(environment.path("out.msg")));
    }

    // Update on files: NEW drops code 2, rewrites 3 and adds 7; OUT has NEW
    // as its initial backup and the marks beside it; it is never replaced;
    // without originals there is nothing to update.
    void updateFiles()
    {
        TestEnvironment environment;
        const QString translated = environment.path("x.msg");
        const QString next = environment.path("next.msg");
        const QString out = environment.path("out.msg");
        // Codes, originals and translations in parallel lists. Code 4's translation equals its
        // original, so it counts as untranslated.
        TTranslationFixture fixture = MakeTranslation({1, 2, 3, 4}, {"One", "Two", "Three", "Four"}, {"Eins", "Zwei", "Drei", "Four"});
        SaveTranslationFiles(fixture, translated);
        // The new release drops code 2, changes the original of 3 to "Three!" and adds code 7.
        const TTranslationFixture release = MakeTranslation({1, 3, 4, 7}, {"One", "Three!", "Four", "Seven"}, {"One", "Three!", "Four", "Seven"});
        SaveMsgData(next, release.Messages);

        TToolResult result = RunTool({"update", translated, next, out});
        QCOMPARE(result.code, 0);
        // Code 1 is carried as "Eins". Code 3 keeps "Drei" but needs review, since its original
        // changed. Codes 4 and 7 are untranslated, and code 2 is dropped: 1 + 1 + 2 + 1.
        QCOMPARE(result.out, QStringLiteral("carried: 1, needs review: 1, untranslated: 2, dropped: 1\n"));
        QCOMPARE(TextsOnDisk(out), (QList<QByteArray>{"Eins", "Drei", "Four", "Seven"}));
        QCOMPARE(ReadWholeFile(InitialBackupName(out)), ReadWholeFile(next));
        // The review mark for code 3 records its old original "Three".
        QCOMPARE(ReadWholeFile(NotesFileName(out)), QByteArray("# Lexivane notes\n00000003 review Three\n"));

        const QByteArray written = ReadWholeFile(out);
        // A second run onto an existing OUT fails with status 1 and leaves the written file byte
        // for byte as it was.
        result = RunTool({"update", translated, next, out});
        QCOMPARE(result.code, 1);
        QVERIFY2(result.err.contains("exists already"), qPrintable(result.err));
        QCOMPARE(ReadWholeFile(out), written);

        // The translated file without its initial backup.
        const QString bare = environment.path("bare.msg");
        const QString out2 = environment.path("out2.msg");
        // BARE gets only the messages, without an initial backup, so update has no originals to
        // compare.
        SaveMsgData(bare, fixture.Messages);
        result = RunTool({"update", bare, next, out2});
        QCOMPARE(result.code, 2);
        QVERIFY2(result.err.contains("--original"), qPrintable(result.err));
        // The failed run creates neither OUT nor its initial backup.
        QVERIFY(!FileExists(out2) && !FileExists(InitialBackupName(out2)));
        // Passing the first file's initial backup as the originals gives the same result as the
        // first update.
        result = RunTool({"update", bare, next, out2, "--original", InitialBackupName(translated)});
        QCOMPARE(result.code, 0);
        QCOMPARE(TextsOnDisk(out2), (QList<QByteArray>{"Eins", "Drei", "Four", "Seven"}));
    }

    void wrongUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("export without OUT") << QStringList{"export", "x.msg"};
        QTest::newRow("export, --original without a value") << QStringList{"export", "x.msg", "x.po", "--original"};
        QTest::newRow("import without OUT") << QStringList{"import", "x.msg", "x.po"};
        QTest::newRow("update without OUT") << QStringList{"update", "x.msg", "y.msg"};
        QTest::newRow("export to an unknown format") << QStringList{"export", "x.msg", "x.txt"};
    }
    // Every argument list here must give status 64 with some text on standard error; nothing else
    // is checked.
    void wrongUsage()
    {
        QFETCH(QStringList, arguments);
        const TToolResult result = RunTool(arguments);
        QCOMPARE(result.code, 64);
        QVERIFY(!result.err.isEmpty());
    }
};

// Builds a main without a GUI application object that runs every private slot of the class. The
// moc include below it is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestMsgToolExchange)
#include "tst_msgtool_exchange.moc"
