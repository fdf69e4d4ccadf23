// lexivane-msg replace: its report, its exit status and the file it saves.

#include "msgfile/FileUtils.h"
#include "msgfile/MsgFile.h"
#include "platform/CodePages.h"
#include "support/MsgTexts.h"
#include "support/RunMsgTool.h"
#include "support/TestEnvironment.h"
#include "support/TranslationFixtures.h"

#include <QtTest>

// Each row runs replace on a fresh copy of the consistent translation and checks the exit code,
// the report, one text of OUT and that OUT's initial backup matches FILE's.
class TestMsgToolReplace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetCodePages(QStringLiteral("windows-1252"), QStringLiteral("IBM437")); }

    void replace_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("code");
        // A row need only name part of stdout, such as the final count line or the start of a
        // warning.
        QTest::addColumn<QString>("report"); // what stdout holds (the last line among them)
        QTest::addColumn<QString>("third");  // the third text of OUT after it
        // Matching ignores case unless --case is given: "zeile" finds all three "Zeile" and none
        // with --case.
        QTest::newRow("plain") << QStringList() << "zeile" << "Linie" << 0 << "replaced: 3, refused: 0"
                               << "Linie eins\nLinie zwei";
        QTest::newRow("match case: nothing") << QStringList{"--case"} << "zeile" << "Linie" << 0
                                             << "replaced: 0, refused: 0" << "Zeile eins\nZeile zwei";
        // The two characters \n stand for a line feed, and both of them are replaced, joining the
        // two lines.
        QTest::newRow("a line feed") << QStringList() << "\\n" << " / " << 0 << "replaced: 2, refused: 0"
                                     << "Zeile eins / Zeile zwei";
        QTest::newRow("groups") << QStringList{"--regex"} << "(\\w+) (eins|zwei)" << "\\2 \\1" << 0
                                << "replaced: 1, refused: 0" << "eins Zeile\nzwei Zeile";
        // Deleting a placeholder still counts as applied; the report warns about message 14000001
        // and exit status stays 0.
        QTest::newRow("a placeholder lost: applied, said") << QStringList() << "%s" << "" << 0
                                                           << "14000001: warning:" << "Zeile eins\nZeile zwei";
        // 300 characters make the replacement too long, so it is refused, exit status is 1 and the
        // text is left as it was.
        QTest::newRow("too long: refused") << QStringList{"--regex"} << "^Zeile" << QString(300, QLatin1Char('z')) << 1
                                           << "replaced: 0, refused: 1" << "Zeile eins\nZeile zwei";
    }
    void replace()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(int, code);
        QFETCH(QString, report);
        QFETCH(QString, third);
        TestEnvironment environment;
        const QString file = environment.path(QStringLiteral("x.msg"));
        const QString out = environment.path(QStringLiteral("out.msg"));
        SaveTranslationFiles(ConsistentTranslation(), file);
        const TToolResult result = RunTool(QStringList{QStringLiteral("replace"), file, find, replacement, out} + options);
        QVERIFY2(result.code == code, qPrintable(result.err + result.out));
        QVERIFY2(result.out.contains(report), qPrintable(result.out));
        // value(1) gives an empty array when OUT has fewer texts, so a short OUT fails the
        // comparison rather than the test crashing.
        QCOMPARE(TextsOnDisk(out).value(1), third.toLatin1());
        // OUT tells what is translated, as import's OUT does.
        QCOMPARE(ReadWholeFile(InitialBackupName(out)), ReadWholeFile(InitialBackupName(file)));
    }

    void badPatternOrFile_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("missingFile");
        QTest::addColumn<QString>("message");
        // "(zeile" has 6 characters, so the error is reported at column 7, just past the pattern's
        // end.
        QTest::newRow("an unclosed group") << "(zeile" << false << "at column 7";
        QTest::newRow("a file that is not there") << "zeile" << true << "No such file or directory";
    }
    void badPatternOrFile()
    {
        QFETCH(QString, find);
        QFETCH(bool, missingFile);
        QFETCH(QString, message);
        TestEnvironment environment;
        const QString file = environment.path(QStringLiteral("x.msg"));
        if (!missingFile)
            SaveTranslationFiles(ConsistentTranslation(), file);
        const QString out = environment.path(QStringLiteral("out.msg"));
        // --regex makes "(zeile" a pattern that fails to compile; in the missing-file row the
        // pattern is valid, so only the missing file fails.
        const TToolResult result = RunTool({QStringLiteral("replace"), file, find, QStringLiteral("x"), out,
                                            QStringLiteral("--regex")});
        // Both a bad pattern and a missing file end with 2, and neither leaves an OUT behind.
        QCOMPARE(result.code, 2);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_GUILESS_MAIN(TestMsgToolReplace)
#include "tst_msgtool_replace.moc"
