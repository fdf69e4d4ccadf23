// What lexivane-msg's import and update leave when they are stopped: killed
// or failing at each step of writing OUT with its initial backup and its
// review file, the real program killed at random moments, a full disk, a
// file-size limit. Afterwards the files are the old unit or, once the next
// run has recovered them, the new one; the next run goes through. Outputs
// that would replace what the command reads are refused.

#include "msgfile/FileUnit.h"
#include "msgfile/FileUtils.h"
#include "msgfile/MsgFile.h"
#include "platform/OsError.h"
#include "support/CrashAtStep.h"
#include "support/RandomKills.h"
#include "support/RunMsgTool.h"
#include "support/ScriptedFaults.h"
#include "support/TestEnvironment.h"
#include "support/TranslationFixtures.h"
#include "translation/MessageNotes.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The files a command reads, in a folder of their own: a translated FILE
// with its initial backup and review marks, translations for it (IN), and
// a new release of the server's file (NEW). Count messages of Size bytes.
struct TInputs
{
    TInputs(const QString &folder, int count, int size)
        : File(folder + QStringLiteral("/x.msg")), In(folder + QStringLiteral("/x.csv")),
          New(folder + QStringLiteral("/next.msg"))
    {
        QDir().mkpath(folder);
        QList<quint32> codes;
        QList<QByteArray> originals;
        QList<QByteArray> texts;
        QByteArray csv = "code,translation\r\n";
        for (int i = 0; i < count; ++i) {
            const quint32 code = 0x14000000u + quint32(i);
            codes.append(code);
            originals.append(QByteArray("Original ") + QByteArray::number(i) + ' ' + QByteArray(size, 'o'));
            texts.append(i % 2 ? originals.last() : QByteArray("Text ") + QByteArray::number(i) + ' ' + QByteArray(size, 't'));
            if (i % 3 == 0)
                csv += QByteArray::number(code, 16).toUpper().rightJustified(8, '0') + ",Neu " + QByteArray::number(i) + "\r\n";
        }
        TTranslationFixture fixture = MakeTranslation(codes, originals, texts);
        fixture.Marks.Mark(codes.at(2), "Earlier original");
        SaveTranslationFiles(fixture, File);
        QVERIFY(WriteWholeFile(In, csv));
        fixture.Originals.SetTexts(1, "Changed in the new release");
        SaveMsgData(New, fixture.Originals);
    }
    QString File;
    QString In;
    QString New;
};

QStringList Arguments(const QString &command, const TInputs &inputs, const QString &out)
{
    if (command == QLatin1String("update"))
        return {command, inputs.File, inputs.New, out};
    return {command, inputs.File, inputs.In, out};
}

// OUT's folder before the command: empty, OUT from an earlier import, or a
// copy of FILE's unit when OUT is FILE.
void PrepareOut(const QString &folder, const QString &kind, const TInputs &inputs)
{
    QDir().mkpath(folder);
    if (kind == QLatin1String("existing") || kind == QLatin1String("in place")) {
        for (const QString &name : {inputs.File, InitialBackupName(inputs.File), NotesFileName(inputs.File)})
            QVERIFY(QFile::copy(name, folder + QLatin1Char('/') + QFileInfo(name).fileName()));
    }
}

QString MsgToolProgram()
{
    return QStringLiteral(LEXIVANE_MSG);
}

// Runs the real lexivane-msg to its end; its exit code.
int RunProgram(const QStringList &arguments)
{
    QProcess program;
    program.start(MsgToolProgram(), arguments);
    return program.waitForFinished(60000) && program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

// A folder's files but the last backups, which a second run makes anew.
QMap<QString, QByteArray> UnitContents(const QString &folder)
{
    auto contents = FolderContents(folder);
    contents.remove(QStringLiteral("out.~ms"));
    contents.remove(QStringLiteral("x.~ms"));
    return contents;
}

} // namespace

class TestMsgToolWrites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stoppedAtEveryStep_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("outKind"); // new, existing, in place
        QTest::addColumn<bool>("kill");
        for (const bool kill : {true, false}) {
            const char *how = kill ? "killed" : "failing";
            QTest::addRow("import into a new OUT, %s", how) << "import" << "new" << kill;
            QTest::addRow("import over an OUT, %s", how) << "import" << "existing" << kill;
            QTest::addRow("import into FILE itself, %s", how) << "import" << "in place" << kill;
            QTest::addRow("update, %s", how) << "update" << "new" << kill;
        }
    }
    void stoppedAtEveryStep()
    {
        QFETCH(QString, command);
        QFETCH(QString, outKind);
        QFETCH(bool, kill);
        TestEnvironment environment;
        const TInputs inputs(environment.path(QStringLiteral("inputs")), 60, 40);
        const auto outIn = [&](const QString &folder) {
            return outKind == QLatin1String("in place") ? folder + QStringLiteral("/x.msg") : folder + QStringLiteral("/out.msg");
        };
        // The unit before and after, made by a run that nothing stops.
        const QString before = environment.path(QStringLiteral("before"));
        const QString after = environment.path(QStringLiteral("after"));
        PrepareOut(before, outKind, inputs);
        PrepareOut(after, outKind, inputs);
        const TToolResult done = RunTool(Arguments(command, inputs, outIn(after)));
        QVERIFY2(done.code == 0, qPrintable(done.err));
        const auto oldFiles = FolderContents(before);
        const auto newFiles = FolderContents(after);
        QVERIFY(oldFiles != newFiles);

        int step = 1;
        for (;; ++step) {
            const QString folder = environment.path(QStringLiteral("run%1").arg(step));
            PrepareOut(folder, outKind, inputs);
            const QStringList arguments = Arguments(command, inputs, outIn(folder));
            const TStopped stopped = RunStoppedAtStep(step, kill ? TStop::Kill : TStop::Fail,
                                                      [&] { return RunTool(arguments).code == 0; });
            QVERIFY2(stopped != TStopped::Broken, qPrintable(QStringLiteral("step %1").arg(step)));
            if (stopped == TStopped::Finished)
                break;
            // What the next run finds once it has recovered the unit.
            RecoverFileUnit(outIn(folder));
            const auto found = FolderContents(folder);
            QVERIFY2(found == oldFiles || found == newFiles,
                     qPrintable(QStringLiteral("stopped at step %1: %2").arg(step).arg(found.keys().join(' '))));
            // And the next run goes through (update: unless OUT is there).
            const TToolResult next = RunTool(arguments);
            if (found == oldFiles || command != QLatin1String("update")) {
                QVERIFY2(next.code == 0, qPrintable(next.err));
                if (outKind != QLatin1String("in place"))
                    QCOMPARE(UnitContents(folder), UnitContents(after));
            } else {
                QCOMPARE(next.code, 1);
            }
        }
        qInfo("%s stopped at each of %d steps", qPrintable(command), step - 1);
        QVERIFY(step > 10);
    }

    // The real program, killed at random moments: the next run recognises
    // what it left and goes through.
    void killedAtRandomMoments_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("import") << "import";
        QTest::newRow("update") << "update";
    }
    void killedAtRandomMoments()
    {
        QFETCH(QString, command);
        TestEnvironment environment;
        const TInputs inputs(environment.path(QStringLiteral("inputs")), 3000, 60);
        // The kills fall within the time of the fastest of a few runs.
        qint64 runTime = std::numeric_limits<qint64>::max();
        QMap<QString, QByteArray> newFiles;
        for (int run = 0; run < 3; ++run) {
            const QString done = environment.path(QStringLiteral("done%1").arg(run));
            QDir().mkpath(done);
            QElapsedTimer timer;
            timer.start();
            QCOMPARE(RunProgram(Arguments(command, inputs, done + QStringLiteral("/out.msg"))), 0);
            runTime = std::min(runTime, timer.elapsed());
            newFiles = FolderContents(done);
        }

        const quint64 seed = CrashSeed();
        qInfo("seed %llu (LEXIVANE_CRASH_SEED repeats it); an undisturbed run takes %lld ms", seed, runTime);
        QRandomGenerator random(seed);
        int killed = 0;
        for (int round = 1; round <= 100; ++round) {
            const QString folder = environment.path(QStringLiteral("run%1").arg(round));
            QDir().mkpath(folder);
            const QStringList arguments = Arguments(command, inputs, folder + QStringLiteral("/out.msg"));
            QProcess program;
            StartToBeKilled(program, MsgToolProgram(), arguments);
            QVERIFY(program.waitForStarted());
            QThread::usleep(random.bounded(quint64(runTime) * 1000 + 1));
            program.kill();
            QVERIFY(program.waitForFinished());
            killed += program.exitStatus() == QProcess::CrashExit;
            // The next run finds the old unit (nothing) or the new one.
            RecoverFileUnit(folder + QStringLiteral("/out.msg"));
            const auto found = FolderContents(folder);
            QVERIFY2(found.isEmpty() || found == newFiles,
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(found.keys().join(' '))));
            if (found.isEmpty()) {
                QCOMPARE(RunProgram(arguments), 0);
                QCOMPARE(FolderContents(folder), newFiles);
            }
        }
        qInfo("%d of 100 runs killed", killed);
        // The kills must have met the program at work, not only before it began.
        QVERIFY(killed >= 10);
    }

    void refusedOutputs_data()
    {
        QTest::addColumn<QString>("out"); // which file is named as OUT
        QTest::newRow("FILE's initial backup") << "initial backup";
        QTest::newRow("FILE's review file") << "review file";
        QTest::newRow("IN itself") << "in";
        QTest::newRow("a file that is not a message file") << "text";
        QTest::newRow("a link to IN") << "link";
    }
    void refusedOutputs()
    {
        QFETCH(QString, out);
        TestEnvironment environment;
        const TInputs inputs(environment.path(QStringLiteral("inputs")), 10, 10);
        QString target;
        if (out == QLatin1String("initial backup"))
            target = InitialBackupName(inputs.File);
        else if (out == QLatin1String("review file"))
            target = NotesFileName(inputs.File);
        else if (out == QLatin1String("in"))
            target = inputs.In;
        else if (out == QLatin1String("link")) {
            target = environment.path(QStringLiteral("link.msg"));
            QVERIFY(QFile::link(inputs.In, target));
        } else {
            target = environment.path(QStringLiteral("notes.msg"));
            QVERIFY(WriteWholeFile(target, "my notes, not a message file"));
        }
        const auto before = FolderContents(environment.path(QStringLiteral("inputs")));
        const QByteArray targetBefore = ReadWholeFile(target);
        const TToolResult result = RunTool({QStringLiteral("import"), inputs.File, inputs.In, target});
        QCOMPARE(result.code, 1);
        QVERIFY2(result.err.startsWith(QStringLiteral("lexivane-msg: ") + target), qPrintable(result.err));
        QCOMPARE(FolderContents(environment.path(QStringLiteral("inputs"))), before);
        QCOMPARE(ReadWholeFile(target), targetBefore);
    }

    // OUT as a link: the file it leads to is replaced, with its unit beside
    // it, and the link stays a link.
    void outputThroughALink()
    {
        TestEnvironment environment;
        const TInputs inputs(environment.path(QStringLiteral("inputs")), 10, 10);
        const QString real = environment.path(QStringLiteral("real/out.msg"));
        const QString link = environment.path(QStringLiteral("out.msg"));
        QDir().mkpath(environment.path(QStringLiteral("real")));
        QVERIFY(QFile::copy(inputs.File, real));
        QVERIFY(QFile::link(real, link));
        const TToolResult result = RunTool({QStringLiteral("import"), inputs.File, inputs.In, link});
        QVERIFY2(result.code == 0, qPrintable(result.err));
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(ReadWholeFile(real) != ReadWholeFile(inputs.File));
        QVERIFY(FileExists(real + QStringLiteral(".OrigBAK")));
        QVERIFY(FileExists(real + QStringLiteral(".notes")));
        QCOMPARE(QDir(environment.root()).entryList(QDir::Files | QDir::System), QStringList{QStringLiteral("out.msg")});
    }

    // A disk that is full: a small tmpfs where the test may mount one (as
    // root), the fault point of every write otherwise. Nothing of the new
    // unit stays, the old one stands, and the system's reason is given.
    void fullDisk_data()
    {
        QTest::addColumn<bool>("existingOut");
        QTest::newRow("a new OUT") << false;
        QTest::newRow("an OUT that is there") << true;
    }
    void fullDisk()
    {
        QFETCH(bool, existingOut);
        TestEnvironment environment;
        const TInputs inputs(environment.path(QStringLiteral("inputs")), 400, 60);
        const QString folder = environment.path(QStringLiteral("disk"));
        QDir().mkpath(folder);
        // Room for OUT's unit once, not twice; three files at most.
        const QByteArray options = existingOut ? "size=96k,nr_inodes=16,mode=0755" : "size=4m,nr_inodes=3,mode=0755";
        const bool mounted = ::geteuid() == 0
            && ::mount("lexivane-test", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       options.constData()) == 0;
        const auto unmount = qScopeGuard([&] {
            if (mounted)
                ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        });
        const QString out = folder + QStringLiteral("/out.msg");
        if (existingOut) {
            QVERIFY(QFile::copy(inputs.File, out));
            QVERIFY(QFile::copy(InitialBackupName(inputs.File), InitialBackupName(out)));
        }
        const auto before = FolderContents(folder);
        TToolResult result;
        {
            ScriptedFaults faults;
            if (!mounted)
                faults.Fail(TFailPoint::Write, ENOSPC, 1);
            result = RunTool({QStringLiteral("import"), inputs.File, inputs.In, out});
        }
        qInfo("%s", mounted ? "on a full tmpfs" : "a fault point in place of a full disk (not root)");
        QCOMPARE(result.code, 1);
        QCOMPARE(result.err, QStringLiteral("lexivane-msg: %1: %2\n").arg(out, SystemErrorText(ENOSPC)));
        QCOMPARE(FolderContents(folder), before);
    }

    // The file-size limit (ulimit -f): the write fails as any other, and
    // nothing of the new unit stays.
    void fileSizeLimit_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("import") << "import";
        QTest::newRow("update") << "update";
    }
    void fileSizeLimit()
    {
        QFETCH(QString, command);
        TestEnvironment environment;
        const TInputs inputs(environment.path(QStringLiteral("inputs")), 2000, 60);
        QVERIFY(QFileInfo(inputs.File).size() > 60000);
        const QString folder = environment.path(QStringLiteral("out"));
        QDir().mkpath(folder);
        QProcess program;
        program.setChildProcessModifier([] {
            const struct rlimit limit = {60000, 60000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        program.start(MsgToolProgram(), Arguments(command, inputs, folder + QStringLiteral("/out.msg")));
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(err.contains(SystemErrorText(EFBIG)), qPrintable(err));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestMsgToolWrites)
#include "tst_msgtool_writes.moc"
