// Units of files written together: stopped at each of their steps, by a
// failure or by a kill, a unit leaves the old files or, once recovered as
// the next run recovers it, the new ones; never a mix, never a leftover.

#include "msgfile/FileUnit.h"
#include "msgfile/FileUtils.h"
#include "support/CrashAtStep.h"
#include "support/EnglishTable.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The files before the unit: a message file with its last backup and a
// review file, and a file that the unit copies as the initial backup.
void MakeOldFiles(const QString &dir)
{
    // QVERIFY inside this void helper records a failure and returns from the helper only, so the
    // calling test goes on with whatever files were made.
    QVERIFY(WriteWholeFile(dir + QStringLiteral("/x.msg"), "main v1"));
    QVERIFY(WriteWholeFile(dir + QStringLiteral("/x.~ms"), "main v0"));
    QVERIFY(WriteWholeFile(dir + QStringLiteral("/x.msg.review"), "review v1"));
    QVERIFY(WriteWholeFile(dir + QStringLiteral("/source"), "the original"));
}

// The unit: the message file replaced keeping its last backup, the initial
// backup made, the review file removed, an exported file added; the
// message file in more than one piece.
bool WriteNewFiles(const QString &dir)
{
    // Any Exception from the unit becomes a false return, so a failed unit reaches the caller as a
    // result and not as an exception leaving the test.
    try {
        const QString main = dir + QStringLiteral("/x.msg");
        TFileUnit unit(main);
        // With KeepLastBackup the file's previous content goes to x.~ms; the reference run's check
        // that x.~ms holds "main v1" confirms this.
        unit.Write(main, [](QIODevice &device) {
            device.write("main ");
            device.write("v2");
        }, TFileUnit::TPlace::KeepLastBackup);
        // CreateNew is used because the initial backup is not among the old files; its content is
        // copied from source.
        unit.Copy(main + QStringLiteral(".OrigBAK"), dir + QStringLiteral("/source"), TFileUnit::TPlace::CreateNew);
        unit.Remove(main + QStringLiteral(".review"));
        unit.Write(dir + QStringLiteral("/out.po"), [](QIODevice &device) { device.write("export v2"); });
        // Commit ends the unit. A unit dropped before it leaves no files, as
        // unitBeingWrittenIsLeftAlone shows.
        unit.Commit();
        return true;
    } catch (const Exception &) {
        return false;
    }
}

} // namespace

// Registers TStop with the meta-type system so it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(TStop)

class TestFileUnit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { UseEnglishTable(); }

    void stoppedAtEveryStep_data()
    {
        QTest::addColumn<TStop>("how");
        QTest::newRow("killed") << TStop::Kill;
        QTest::newRow("failing") << TStop::Fail;
    }
    // The folder "after" is the reference: the unit run there without stops gives the set of new
    // files, while "before" keeps the untouched old set. Each further run gets its own folder and
    // is stopped at the next step number, until a run ends without reaching its stop.
    void stoppedAtEveryStep()
    {
        QFETCH(TStop, how);
        TestEnvironment environment;
        const QString before = environment.path(QStringLiteral("before"));
        const QString after = environment.path(QStringLiteral("after"));
        QDir().mkpath(before);
        QDir().mkpath(after);
        MakeOldFiles(before);
        MakeOldFiles(after);
        QVERIFY(WriteNewFiles(after));
        const auto oldFiles = FolderContents(before);
        const auto newFiles = FolderContents(after);
        QCOMPARE(newFiles.value(QStringLiteral("x.~ms")), QByteArray("main v1"));
        QVERIFY(!newFiles.contains(QStringLiteral("x.msg.review")));

        // step is the step number to stop at. endedNew counts the stopped runs that recovery
        // carried forward to the new files instead of back to the old ones.
        int step = 1;
        int endedNew = 0;
        for (;; ++step) {
            const QString dir = environment.path(QStringLiteral("run%1").arg(step));
            QDir().mkpath(dir);
            MakeOldFiles(dir);
            const TStopped stopped = RunStoppedAtStep(step, how, [&dir] { return WriteNewFiles(dir); });
            QVERIFY2(stopped != TStopped::Broken, qPrintable(QStringLiteral("step %1").arg(step)));
            // Finished ends the loop: the unit got through all its steps before the chosen one, so
            // its folder must match the reference exactly.
            if (stopped == TStopped::Finished) {
                QCOMPARE(FolderContents(dir), newFiles);
                break;
            }
            // Recovery runs as the next start would, on the same message file name the unit was
            // created with.
            RecoverFileUnit(dir + QStringLiteral("/x.msg"));
            const auto found = FolderContents(dir);
            QVERIFY2(found == oldFiles || found == newFiles,
                     qPrintable(QStringLiteral("stopped at step %1: %2").arg(step).arg(found.keys().join(' '))));
            // The comparison gives 0 or 1, so this adds one for each run that ended new.
            endedNew += found == newFiles;
            // Nothing stands in the way of the next run.
            if (found == oldFiles) {
                // After a rollback the whole unit runs again in the same folder and must give the
                // new set. The folder already matched the old set, so no plan or temporary file
                // from the stopped run is left to block it.
                QVERIFY(WriteNewFiles(dir));
                QCOMPARE(FolderContents(dir), newFiles);
            }
        }
        // step - 1 is the number of stopped runs, because the run at the final value of step
        // finished.
        qInfo("%d steps; %d stopped runs ended as the new unit once recovered", step - 1, endedNew);
        // More than ten stopped runs show the unit offered many stop points, and at least one of
        // them must have been carried forward by recovery.
        QVERIFY(step > 10);
        QVERIFY(endedNew > 0);
    }

    // Writing through a symbolic link must change the target, keep the link a link, put the backup
    // beside the target and keep the target's mode 0440, which denies its owner write access.
    void linkAndPermissionsKept()
    {
        TestEnvironment environment;
        const QString real = environment.path(QStringLiteral("real.msg"));
        const QString link = environment.path(QStringLiteral("link.msg"));
        QVERIFY(WriteWholeFile(real, "old"));
        QVERIFY(QFile::link(real, link));
        QCOMPARE(::chmod(QFile::encodeName(real).constData(), 0440), 0);

        TFileUnit unit(link);
        unit.Write(link, [](QIODevice &device) { device.write("new"); }, TFileUnit::TPlace::KeepLastBackup);
        unit.Commit();

        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ReadWholeFile(real), QByteArray("new"));
        // The backup is named after the real file, not after the link.
        QCOMPARE(ReadWholeFile(BackupFileName(real)), QByteArray("old"));
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(real).constData(), &status), 0);
        // Masking with 07777 drops the file-type bits of st_mode and keeps the permission, set-id
        // and sticky bits.
        QCOMPARE(status.st_mode & 07777, mode_t(0440));
    }

    // While one unit on x.msg is open, a second unit on the same file and a recovery of it are
    // both refused with EFileUnitError. Dropping the first unit without Commit leaves the folder
    // with no files at all, not even the message file.
    void unitBeingWrittenIsLeftAlone()
    {
        TestEnvironment environment;
        const QString main = environment.path(QStringLiteral("x.msg"));
        auto first = std::make_unique<TFileUnit>(main);
        first->Write(main, [](QIODevice &device) { device.write("first"); });
        QVERIFY_THROWS_EXCEPTION(EFileUnitError, TFileUnit{main});
        QVERIFY_THROWS_EXCEPTION(EFileUnitError, RecoverFileUnit(main));
        first.reset();
        QCOMPARE(QDir(environment.root()).entryList(QDir::Files), QStringList());
    }

    // Rows marked readable are plans cut short, and recovery discards them by deleting the plan.
    // The other rows must make recovery throw, name the plan file in its message and leave the
    // plan byte for byte as it was.
    void planCutShortOrDamaged_data()
    {
        QTest::addColumn<QByteArray>("plan");
        QTest::addColumn<bool>("readable");
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("signature cut short") << QByteArray("Lexivane sa") << true;
        QTest::newRow("a line cut short") << QByteArray("Lexivane save plan 1\nput B /x") << true;
        QTest::newRow("foreign") << QByteArray("something else\n") << false;
        QTest::newRow("unknown step") << QByteArray("Lexivane save plan 1\nmove a b\n") << false;
    }
    void planCutShortOrDamaged()
    {
        QFETCH(QByteArray, plan);
        QFETCH(bool, readable);
        TestEnvironment environment;
        const QString main = environment.path(QStringLiteral("x.msg"));
        QVERIFY(WriteWholeFile(main, "kept"));
        QVERIFY(WriteWholeFile(FileUnitPlanName(main), plan));
        if (readable) {
            RecoverFileUnit(main);
            QVERIFY(!QFileInfo::exists(FileUnitPlanName(main)));
        } else {
            try {
                RecoverFileUnit(main);
                QFAIL("a damaged plan was followed");
            } catch (const EFileUnitError &error) {
                QVERIFY2(error.Message().contains(FileUnitPlanName(main)), qPrintable(error.Message()));
            }
            QCOMPARE(ReadWholeFile(FileUnitPlanName(main)), plan);
        }
        // In every row the message file keeps its content, whether the plan was discarded or
        // refused.
        QCOMPARE(ReadWholeFile(main), QByteArray("kept"));
    }
};

QTEST_GUILESS_MAIN(TestFileUnit)
#include "tst_fileunit.moc"
