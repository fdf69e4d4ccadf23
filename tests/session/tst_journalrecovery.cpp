// Opening a file that has a journal of unsaved changes: the question, and
// what Yes and No leave; a journal whose file changed since, or one that is
// damaged at its end; what a save, a revert and closing without saving do
// with it.

#include "msgfile/FileUtils.h"
#include "msgfile/MsgFile.h"
#include "session/EditSession.h"
#include "support/EnglishTable.h"
#include "support/MsgTexts.h"
#include "support/QuietSessionView.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestEnvironment.h"

#include <QtTest>

Q_DECLARE_METATYPE(TModalResult)

namespace {

QList<QByteArray> Texts()
{
    return {"one", "two", "three"};
}

// A session that left two entries and an undo of the second unsaved: what
// a crash would have left.
struct Fixture
{
    Fixture()
    {
        TMsgData data;
        for (int i = 0; i < 3; ++i)
            data.AddMessage(0x10u + quint32(i), Texts().at(i));
        SaveMsgData(File, data);
        QuietSessionView view;
        TEditSession crashed(view);
        QVERIFY(crashed.OpenDocument(File));
        Enter(crashed, 0, "eins");
        Enter(crashed, 2, "drei");
        crashed.UndoLastEntry();
        Journal = ReadWholeFile(JournalFileName(File));
        // Crashed: the session goes without closing its file.
    }

    void Enter(TEditSession &session, int index, const QByteArray &text)
    {
        Dialogs.OnEditText = [text](QByteArray &edited, const QByteArray &, bool &) {
            edited = text;
            return true;
        };
        session.EditMessage(index);
    }

    TestEnvironment Environment;
    QString File = Environment.path(QStringLiteral("x.msg"));
    ScriptedMessageBoxes Boxes;
    ScriptedDialogs Dialogs;
    QByteArray Journal;
};

} // namespace

class TestJournalRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { UseEnglishTable(); }

    void answered_data()
    {
        QTest::addColumn<TModalResult>("answer");
        QTest::newRow("Yes") << TModalResult::mrYes;
        QTest::newRow("No") << TModalResult::mrNo;
    }
    void answered()
    {
        QFETCH(TModalResult, answer);
        Fixture f;
        QVERIFY(!f.Journal.isEmpty());
        f.Boxes.Answer(answer);
        QuietSessionView view;
        TEditSession session(view);
        QVERIFY(session.OpenDocument(f.File));
        QCOMPARE(f.Boxes.Requests().at(0).Text,
                 QStringLiteral("%1 has 3 changes that were not saved when Lexivane last ended. Recover them?").arg(f.File));
        if (answer == TModalResult::mrYes) {
            QCOMPARE(TextsOf(*session.Messages()), (QList<QByteArray>{"eins", "two", "three"}));
            QVERIFY(session.Modified());
            // Each change can be undone and redone as before.
            QCOMPARE(session.UndoName(), QStringLiteral("entry 00000010"));
            QCOMPARE(session.RedoName(), QStringLiteral("entry 00000012"));
            session.UndoLastEntry();
            QVERIFY(!session.Modified());
            QCOMPARE(TextsOf(*session.Messages()), Texts());
            QVERIFY(QFile::exists(JournalFileName(f.File)));
            QCOMPARE(f.Boxes.Count(), 1);
            return;
        }
        QCOMPARE(TextsOf(*session.Messages()), Texts());
        QVERIFY(!session.Modified());
        // Set aside, and the translator told where.
        QCOMPARE(f.Boxes.Count(), 2);
        QVERIFY(f.Boxes.Last().Text.contains(SetAsideJournalName(f.File)));
        QVERIFY(!QFile::exists(JournalFileName(f.File)));
        QCOMPARE(ReadWholeFile(SetAsideJournalName(f.File)), f.Journal);
        // The next save of the file drops what was set aside.
        f.Enter(session, 1, "zwei");
        QVERIFY(session.SaveDocument());
        QVERIFY(!QFile::exists(SetAsideJournalName(f.File)));
    }

    void fileChangedSince()
    {
        Fixture f;
        TMsgData other;
        other.AddMessage(0x10, "changed by another program");
        SaveMsgData(f.File, other);
        QuietSessionView view;
        TEditSession session(view);
        QVERIFY(session.OpenDocument(f.File));
        QCOMPARE(f.Boxes.Count(), 1);
        QCOMPARE(f.Boxes.Last().Kind, TMsgDlgType::mtWarning);
        QVERIFY(f.Boxes.Last().Text.contains(SetAsideJournalName(f.File)));
        QCOMPARE(TextsOf(*session.Messages()), QList<QByteArray>{"changed by another program"});
        QCOMPARE(ReadWholeFile(SetAsideJournalName(f.File)), f.Journal);
    }

    void damagedAtTheEnd()
    {
        Fixture f;
        // The last move cut short: the two before it come back.
        QVERIFY(WriteWholeFile(JournalFileName(f.File), f.Journal.chopped(5)));
        f.Boxes.Answer(TModalResult::mrYes);
        QuietSessionView view;
        TEditSession session(view);
        QVERIFY(session.OpenDocument(f.File));
        QCOMPARE(TextsOf(*session.Messages()), (QList<QByteArray>{"eins", "two", "drei"}));
        QCOMPARE(f.Boxes.Count(), 2);
        QVERIFY(f.Boxes.Last().Text.contains(QStringLiteral("2 changes were recovered")));
        // The journal holds what was recovered, whole.
        QVERIFY(f.Journal.startsWith(ReadWholeFile(JournalFileName(f.File))));
    }

    void notAJournal()
    {
        Fixture f;
        QVERIFY(WriteWholeFile(JournalFileName(f.File), "garbage"));
        QuietSessionView view;
        TEditSession session(view);
        QVERIFY(session.OpenDocument(f.File));
        QCOMPARE(f.Boxes.Count(), 1);
        QCOMPARE(f.Boxes.Last().Kind, TMsgDlgType::mtWarning);
        QCOMPARE(TextsOf(*session.Messages()), Texts());
    }

    // A save, a revert and closing without saving leave no journal.
    void journalGoes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("save") << "save";
        QTest::newRow("revert") << "revert";
        QTest::newRow("close without saving") << "close";
    }
    void journalGoes()
    {
        QFETCH(QString, how);
        Fixture f;
        f.Boxes.Answer(TModalResult::mrYes);
        QuietSessionView view;
        TEditSession session(view);
        QVERIFY(session.OpenDocument(f.File));
        QVERIFY(QFile::exists(JournalFileName(f.File)));
        if (how == QLatin1String("save")) {
            QVERIFY(session.SaveDocument());
        } else if (how == QLatin1String("revert")) {
            f.Boxes.Answer(TModalResult::mrYes);
            session.RevertToSaved();
            QVERIFY(!session.Modified());
        } else {
            f.Boxes.Answer(TModalResult::mrNo);
            QVERIFY(session.CloseQuery());
        }
        QVERIFY(!QFile::exists(JournalFileName(f.File)));
    }
};

QTEST_GUILESS_MAIN(TestJournalRecovery)
#include "tst_journalrecovery.moc"
