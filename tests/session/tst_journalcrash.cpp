// The journal under SIGKILL: a child process makes a run of edits, undos, a
// replace all and an import, and is killed at a random moment, 200 times.
// After each kill the file is opened again and the changes offered back
// accepted: the session must hold exactly what the child had shown before
// the kill (or, killed between the journal's write and the window, the step
// after it), and nothing else.
//
// LEXIVANE_CRASH_SEED=<number> repeats a run's random delays.

#include "msgfile/MsgFile.h"
#include "session/EditSession.h"
#include "support/EnglishTable.h"
#include "support/MsgTexts.h"
#include "support/QuietSessionView.h"
#include "support/RandomKills.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestEnvironment.h"

#include "JournalScript.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

class TestJournalCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { UseEnglishTable(); }

    void killedAtRandomMoments()
    {
        TestEnvironment environment;
        // What each step shows: the texts after step K, K from 0.
        QList<QList<QByteArray>> shown;
        qint64 runTime = 0;
        {
            const QString file = environment.path(QStringLiteral("reference.msg"));
            SaveMsgData(file, JournalScript::File());
            ScriptedMessageBoxes boxes;
            ScriptedDialogs dialogs;
            QuietSessionView view;
            TEditSession session(view);
            QVERIFY(session.OpenDocument(file));
            shown.append(TextsOf(*session.Messages()));
            QElapsedTimer timer;
            timer.start();
            JournalScript::Run(session, dialogs, [&](int) { shown.append(TextsOf(*session.Messages())); });
            runTime = timer.elapsed();
            QCOMPARE(boxes.Count(), 0);
            session.CloseDocument(false);
        }
        const int steps = int(shown.size()) - 1;
        // The kills fall within the child's own run, timed from "ready".
        {
            const QString file = environment.path(QStringLiteral("timed.msg"));
            SaveMsgData(file, JournalScript::File());
            QProcess child;
            child.start(QStringLiteral(LEXIVANE_JOURNALCRASH_CHILD), {file});
            QVERIFY(child.waitForStarted(10000));
            while (!child.canReadLine())
                QVERIFY2(child.waitForReadyRead(20000), "the child never got ready");
            QElapsedTimer timer;
            timer.start();
            QVERIFY(child.waitForFinished(20000));
            runTime = timer.elapsed();
            QCOMPARE(child.exitCode(), 0);
        }

        const quint64 seed = CrashSeed();
        qInfo("seed %llu (LEXIVANE_CRASH_SEED repeats it); the run of %d steps takes %lld ms here", seed, steps,
              runTime);
        QRandomGenerator random(seed);
        QList<int> stepsShown;
        int inFlight = 0;
        for (int round = 1; round <= 200; ++round) {
            const QString file = environment.path(QStringLiteral("round%1.msg").arg(round));
            SaveMsgData(file, JournalScript::File());
            QProcess child;
            StartToBeKilled(child, QStringLiteral(LEXIVANE_JOURNALCRASH_CHILD), {file});
            QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
            while (!child.canReadLine())
                QVERIFY2(child.waitForReadyRead(20000), "the child never got ready");
            QCOMPARE(child.readLine().trimmed(), QByteArray("ready"));
            QElapsedTimer sinceReady;
            sinceReady.start();
            // The kill falls in a step chosen at random, at a random moment of
            // it: wait until the step before it was shown, then a while.
            const int target = int(random.bounded(steps + 1));
            int last = 0;
            while (last < target && child.state() == QProcess::Running) {
                if (!child.canReadLine() && !child.waitForReadyRead(20000))
                    break;
                while (child.canReadLine()) {
                    const QByteArray line = child.readLine().trimmed();
                    if (line.startsWith("shown "))
                        last = line.mid(6).toInt();
                }
            }
            // A while of up to two steps, as long as this round's steps took:
            // the machine's load changes from round to round, and a while
            // measured once would make the kills of a busy round late.
            const quint64 stepMicroseconds = last > 0 ? quint64(sinceReady.nsecsElapsed() / 1000) / quint64(last)
                                                      : quint64(runTime + 1) * 1000 / quint64(steps);
            QThread::usleep(random.bounded(2 * stepMicroseconds + 1));
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
                if (line.startsWith("shown "))
                    last = line.mid(6).toInt();
            }
            stepsShown.append(last);

            // Yes to the question; a box that says a move was cut short is
            // closed as Enter closes it.
            ScriptedMessageBoxes boxes;
            boxes.Answer(TModalResult::mrYes);
            ScriptedDialogs dialogs;
            QuietSessionView view;
            TEditSession session(view);
            QVERIFY(session.OpenDocument(file));
            const QList<QByteArray> found = TextsOf(*session.Messages());
            const QString where = QStringLiteral("round %1, killed after step %2 was shown").arg(round).arg(last);
            if (found == shown.at(last))
                continue;
            QVERIFY2(last < steps && found == shown.at(last + 1),
                     qPrintable(QStringLiteral("%1: the recovered texts are those of no step shown").arg(where)));
            ++inFlight;
        }
        std::sort(stepsShown.begin(), stepsShown.end());
        qInfo("200 kills after 0 to %d steps (median %d); %d found the step in flight written already",
              stepsShown.last(), stepsShown.at(100), inFlight);
        // The kills must have met the run at work.
        QVERIFY(stepsShown.last() > 0);
        QVERIFY(stepsShown.at(100) < steps);
    }
};

QTEST_GUILESS_MAIN(TestJournalCrash)
#include "tst_journalcrash.moc"
