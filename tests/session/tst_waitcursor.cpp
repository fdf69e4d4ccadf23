// The wait cursor's nesting: the presenter plugged in shows the cursor at
// the outermost wait and restores it when that wait ends; without one (the
// command-line tools, benchmarks) the calls only count.

#include "msgfile/MsgFile.h"
#include "session/EditSession.h"
#include "session/WaitCursor.h"
#include "support/MsgTexts.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestEnvironment.h"

#include <QtTest>

namespace {

// Notes the wait depth while the session has the grid redrawn, that is,
// in the middle of a load.
class DepthRecordingView : public TSessionView
{
public:
    void RefreshGrid() override { DepthsAtRefresh.append(WaitDepth()); }
    void RepaintMessage(int) override {}
    void UpdateCommands() override {}

    QList<int> DepthsAtRefresh;
};

TMsgData ThreeMessages()
{
    return MakeStore({"first", QByteArray(), "third\nof three"}, 0x10001);
}

// Records what the waits ask of the cursor.
class RecordingCursor : public TWaitCursorPresenter
{
public:
    void ShowWaitCursor() override { Calls.append(QStringLiteral("show")); }
    void RestoreCursor() override { Calls.append(QStringLiteral("restore")); }
    QStringList Calls;
};

} // namespace

class TestWaitCursor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void waitsNest_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
        QTest::newRow("five") << 5;
    }

    void waitsNest()
    {
        QFETCH(int, depth);
        RecordingCursor cursor;
        const TSeamScope<TWaitCursorPresenter> plugged(&cursor);
        QCOMPARE(WaitDepth(), 0);
        for (int i = 1; i <= depth; ++i) {
            BeginWait();
            QCOMPARE(WaitDepth(), i);
        }
        for (int i = depth - 1; i >= 0; --i) {
            EndWait();
            QCOMPARE(WaitDepth(), i);
        }
        QCOMPARE(cursor.Calls, (QStringList{QStringLiteral("show"), QStringLiteral("restore")}));
        // One EndWait too many changes nothing, and a later wait counts from 0.
        EndWait();
        QCOMPARE(WaitDepth(), 0);
        BeginWait();
        QCOMPARE(WaitDepth(), 1);
        EndWait();
        QCOMPARE(WaitDepth(), 0);
        QCOMPARE(cursor.Calls.size(), 4);
    }

    // A presenter plugged in while a wait runs restores nothing it did not show.
    void presenterPluggedInDuringAWait()
    {
        RecordingCursor cursor;
        BeginWait();
        {
            const TSeamScope<TWaitCursorPresenter> plugged(&cursor);
            EndWait();
        }
        QCOMPARE(cursor.Calls, QStringList());
        QCOMPARE(WaitDepth(), 0);
    }

    void scopeEndsTheWaitWhenTheWorkRaises()
    {
        bool caught = false;
        try {
            TWaitScope outer;
            TWaitScope inner;
            QCOMPARE(WaitDepth(), 2);
            throw std::runtime_error("work failed");
        } catch (const std::runtime_error &) {
            caught = true;
        }
        QVERIFY(caught);
        QCOMPARE(WaitDepth(), 0);
    }

    // The session's load and save, each inside a wait, with no presenter
    // plugged in, as the find benchmark runs them.
    void sessionLoadsAndSavesInAWait()
    {
        TestEnvironment environment;
        ScriptedMessageBoxes boxes;
        const QString source = environment.path(QStringLiteral("source.msg"));
        const QString copy = environment.path(QStringLiteral("copy.msg"));
        const TMsgData data = ThreeMessages();
        SaveMsgData(source, data);

        DepthRecordingView view;
        TEditSession session(view);
        QVERIFY(session.OpenDocument(source));
        QVERIFY(session.Messages());
        QCOMPARE(TextsOf(*session.Messages()), TextsOf(data));
        QVERIFY(!view.DepthsAtRefresh.isEmpty());
        QVERIFY2(view.DepthsAtRefresh.contains(1), "the load ran outside a wait");
        QCOMPARE(WaitDepth(), 0);

        QVERIFY(session.WriteMessageFile(copy));
        QCOMPARE(WaitDepth(), 0);
        QCOMPARE(TextsOf(*LoadMsgData(copy)), TextsOf(data));
        QCOMPARE(boxes.Count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestWaitCursor)
#include "tst_waitcursor.moc"
