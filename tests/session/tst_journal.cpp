// The journal's format: what is written reads back; a journal cut short at
// any byte or damaged anywhere gives back every move written whole before
// it and nothing else; one that names no file is refused.

#include "session/Journal.h"
#include "support/EnglishTable.h"
#include "support/TestEnvironment.h"

#include <QtTest>

namespace {

TJournalIdentity Identity()
{
    return {QStringLiteral("/work/fr/interbase.msg"), 245760, 1765600000000, QByteArray(20, '\x5A')};
}

// Three moves: an entry with a mark cleared and the other notes set (kept as
// is, a silenced check, a note), an import of two messages
// (one OEM), and an undo of it.
std::vector<TJournalMove> Moves()
{
    TJournalMove entry;
    entry.Step.Kind = TStepKind::Entry;
    entry.Step.Changes.push_back({4, 0x272A, {"Table @1", false, TMessageNote{QByteArray("Old @1"), false, 0, {}}},
                                  {"Tabelle @1", false, {std::nullopt, true, 1u << 3, QStringLiteral("Notiz \u00fc\n")}}});
    TJournalMove import;
    import.Step.Kind = TStepKind::Import;
    import.Step.Subject = QStringLiteral("fr – neu.po");
    import.Step.Changes.push_back({0, 1, {"", false, {}}, {QByteArray("\x00\xFF\n", 3), true, {}}});
    import.Step.Changes.push_back({9, 0xFFFFFFFF, {"a", true, {}}, {"b", false, TMessageNote{QByteArray(""), false, 0, {}}}});
    TJournalMove undo = import;
    undo.Kind = TJournalMove::TKind::Undo;
    return {entry, import, undo};
}

QByteArray Journal(const std::vector<TJournalMove> &moves)
{
    QByteArray bytes = EncodeJournalStart(Identity());
    for (const TJournalMove &move : moves)
        bytes += EncodeJournalMove(move);
    return bytes;
}

bool SameMove(const TJournalMove &a, const TJournalMove &b)
{
    if (a.Kind != b.Kind || a.Step.Kind != b.Step.Kind || a.Step.Subject != b.Step.Subject
        || a.Step.Changes.size() != b.Step.Changes.size())
        return false;
    for (size_t i = 0; i < a.Step.Changes.size(); ++i) {
        const TMessageChange &x = a.Step.Changes[i];
        const TMessageChange &y = b.Step.Changes[i];
        if (x.Index != y.Index || x.Code != y.Code || x.Before != y.Before || x.After != y.After)
            return false;
    }
    return true;
}

} // namespace

class TestJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { UseEnglishTable(); }

    void readsBackWhatIsWritten()
    {
        const std::vector<TJournalMove> moves = Moves();
        const TJournalContents read = ParseJournal(Journal(moves));
        QCOMPARE(read.Identity, Identity());
        QVERIFY(!read.CutShort);
        QCOMPARE(read.Moves.size(), moves.size());
        for (size_t i = 0; i < moves.size(); ++i)
            QVERIFY(SameMove(read.Moves[i], moves[i]));
    }

    // Cut at every byte: the moves wholly before the cut, no more.
    void cutShortAnywhere()
    {
        const std::vector<TJournalMove> moves = Moves();
        const QByteArray whole = Journal(moves);
        std::vector<qsizetype> ends{EncodeJournalStart(Identity()).size()};
        for (const TJournalMove &move : moves)
            ends.push_back(ends.back() + EncodeJournalMove(move).size());
        for (qsizetype cut = ends.front(); cut < whole.size(); ++cut) {
            const TJournalContents read = ParseJournal(whole.first(cut));
            const auto wholeMoves = size_t(std::upper_bound(ends.begin(), ends.end(), cut) - ends.begin() - 1);
            QCOMPARE(read.Moves.size(), wholeMoves);
            QCOMPARE(read.CutShort, cut != ends[wholeMoves]);
        }
    }

    // A byte changed anywhere in a move: that move and every later one are
    // not given back; the earlier ones are.
    void damagedAnywhere()
    {
        const std::vector<TJournalMove> moves = Moves();
        const QByteArray whole = Journal(moves);
        std::vector<qsizetype> ends{EncodeJournalStart(Identity()).size()};
        for (const TJournalMove &move : moves)
            ends.push_back(ends.back() + EncodeJournalMove(move).size());
        for (qsizetype at = ends.front(); at < whole.size(); ++at) {
            QByteArray damaged = whole;
            damaged[at] = char(damaged[at] ^ 0x41);
            const TJournalContents read = ParseJournal(damaged);
            QVERIFY(read.CutShort);
            QCOMPARE(read.Moves.size(), size_t(std::upper_bound(ends.begin(), ends.end(), at) - ends.begin() - 1));
        }
    }

    void notAJournal_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another file") << QByteArray("# Lexivane review marks\n");
        QTest::newRow("the line alone") << QByteArray("Lexivane journal 1\n");
        QTest::newRow("the file's record cut short") << EncodeJournalStart(Identity()).chopped(3);
    }
    void notAJournal()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY_THROWS_EXCEPTION(EJournalError, (void)ParseJournal(bytes));
    }

    void fileWrittenMoveByMoveAndRemoved()
    {
        TestEnvironment environment;
        const QString msgFile = environment.path(QStringLiteral("x.msg"));
        TJournalFile journal;
        journal.Begin(Identity().FileName, Identity());
        QVERIFY(!QFile::exists(JournalFileName(Identity().FileName)));
        for (const TJournalMove &move : Moves())
            journal.Append(move);
        QVERIFY(JournalFileName(Identity().FileName).startsWith(environment.stateDir()));
        QCOMPARE(ReadWholeFile(JournalFileName(Identity().FileName)), Journal(Moves()));
        journal.Remove();
        QVERIFY(!QFile::exists(JournalFileName(Identity().FileName)));
        QVERIFY(JournalFileName(msgFile) != JournalFileName(environment.path(QStringLiteral("other/x.msg"))));
    }
};

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
