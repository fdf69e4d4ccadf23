// The undo history's bookkeeping, as sequences of steps, undos, redos,
// saves and resets checked against a model: what can be undone and redone
// and whether the disk holds what the session shows.

#include "session/UndoHistory.h"
#include "support/EnglishTable.h"

#include <QtTest>

namespace {

TEditStep Entry(quint32 code)
{
    TEditStep step;
    step.Kind = TStepKind::Entry;
    step.Changes.push_back({0, code, {"before", false, {}}, {"after", false, {}}});
    return step;
}

} // namespace

class TestUndoHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { UseEnglishTable(); }

    // Operations, one letter each: e an entry (coded by its order), u undo,
    // r redo, s save, c reset clean (a load), d reset not clean (a revert
    // to a backup). Then the history's state: the code the next undo takes
    // back (0: none), the one the next redo does, and whether the disk
    // holds what the session shows.
    void sequences_data()
    {
        QTest::addColumn<QString>("operations");
        QTest::addColumn<uint>("nextUndo");
        QTest::addColumn<uint>("nextRedo");
        QTest::addColumn<bool>("saved");
        QTest::newRow("fresh") << "" << 0u << 0u << true;
        QTest::newRow("one entry") << "e" << 1u << 0u << false;
        QTest::newRow("undone: clean again") << "eu" << 0u << 1u << true;
        QTest::newRow("redone") << "eur" << 1u << 0u << false;
        QTest::newRow("two entries, one undone") << "eeu" << 1u << 2u << false;
        QTest::newRow("more undos than steps") << "eeuuu" << 0u << 1u << true;
        QTest::newRow("a new step drops the redo") << "eeue" << 3u << 0u << false;
        QTest::newRow("saved") << "ees" << 2u << 0u << true;
        QTest::newRow("undone past the save") << "eesu" << 1u << 2u << false;
        QTest::newRow("redone back to the save") << "eesur" << 2u << 0u << true;
        QTest::newRow("saved after an undo") << "eeus" << 1u << 2u << true;
        QTest::newRow("redone past the save") << "eeusr" << 2u << 0u << false;
        QTest::newRow("the save point dropped") << "eeusue" << 3u << 0u << false;
        QTest::newRow("the save point dropped, undone") << "eeusueu" << 0u << 3u << false;
        QTest::newRow("a load starts afresh") << "eesec" << 0u << 0u << true;
        QTest::newRow("a revert starts modified") << "eed" << 0u << 0u << false;
        QTest::newRow("after a revert, a save") << "eeds" << 0u << 0u << true;
    }
    void sequences()
    {
        QFETCH(QString, operations);
        QFETCH(uint, nextUndo);
        QFETCH(uint, nextRedo);
        QFETCH(bool, saved);
        TUndoHistory history;
        history.Reset(true);
        quint32 entries = 0;
        for (const QChar operation : operations) {
            switch (operation.toLatin1()) {
            case 'e':
                history.Add(Entry(++entries));
                break;
            case 'u':
                history.Undone();
                break;
            case 'r':
                history.Redone();
                break;
            case 's':
                history.MarkSaved();
                break;
            case 'c':
            case 'd':
                history.Reset(operation == QLatin1Char('c'));
                break;
            }
        }
        QCOMPARE(history.NextUndo() ? history.NextUndo()->Changes.front().Code : 0u, nextUndo);
        QCOMPARE(history.NextRedo() ? history.NextRedo()->Changes.front().Code : 0u, nextRedo);
        QCOMPARE(history.AtSavedPoint(), saved);
    }

    void stepNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("changes");
        QTest::addColumn<QString>("name");
        QTest::newRow("entry") << int(TStepKind::Entry) << 1 << "entry 0000272A";
        QTest::newRow("import") << int(TStepKind::Import) << 3 << "import of fr.po";
        QTest::newRow("replace of one") << int(TStepKind::Replace) << 1 << "replace of 1 text";
        QTest::newRow("replace of several") << int(TStepKind::Replace) << 37 << "replace of 37 texts";
        QTest::newRow("fill") << int(TStepKind::Fill) << 2 << "fill of 2 texts";
    }
    void stepNames()
    {
        QFETCH(int, kind);
        QFETCH(int, changes);
        QFETCH(QString, name);
        TEditStep step;
        step.Kind = TStepKind(kind);
        step.Subject = QStringLiteral("fr.po");
        for (int i = 0; i < changes; ++i)
            step.Changes.push_back({i, 0x272Au + quint32(i), {}, {}});
        QCOMPARE(StepName(step), name);
    }
};

QTEST_GUILESS_MAIN(TestUndoHistory)
#include "tst_undohistory.moc"
