// The translation memory over its database: learning, suggestions (best
// first, by language, the closest found among all pairs), removal, and the
// databases it refuses; two programs using one memory at once.
//
// One suite for every back end: built once per back end, the one it runs
// on named by LEXIVANE_TEST_MEMORY_BACKEND ("sqlite", "postgres"; see
// tests/support/MemoryPlaces.h).

#include "memory/MemoryLocation.h"
#include "memory/PostgresMemoryStore.h"
#include "memory/SqliteMemoryStore.h"
#include "memory/TranslationMemory.h"
#include "support/EnglishTable.h"
#include "support/MemoryPlaces.h"
#include "support/TestEnvironment.h"

#include <QRandomGenerator>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

namespace {

TMemoryPair Pair(const QString &language, const QString &original, const QString &translation,
                 const QString &origin = QStringLiteral("x.msg"), std::optional<quint32> code = 1)
{
    TMemoryPair pair;
    pair.Language = language;
    pair.Original = original;
    pair.Translation = translation;
    pair.OriginFile = origin;
    pair.OriginCode = code;
    return pair;
}

const QString Backend = QStringLiteral(LEXIVANE_TEST_MEMORY_BACKEND);

std::unique_ptr<TTranslationMemory> Open(const QString &location)
{
    return OpenMemory(location);
}

// The store under the memory, for what only the store tells.
std::unique_ptr<TMemoryStore> OpenStore(const QString &location)
{
    if (IsServerMemory(location))
        return std::make_unique<TPostgresMemoryStore>(location);
    return std::make_unique<TSqliteMemoryStore>(location);
}

// A fresh place for a memory on the suite's back end; fails the test when
// there is none.
#define MEMORY_PLACE(place, environment)                                                                              \
    TestMemoryPlace place(Backend, environment);                                                                      \
    QVERIFY2(place.Failure().isEmpty(), qPrintable(place.Failure()))

QStringList Translations(const std::vector<TSuggestion> &suggestions)
{
    QStringList texts;
    for (const TSuggestion &suggestion : suggestions)
        texts.append(QStringLiteral("%1 %2").arg(suggestion.Score).arg(suggestion.Translation));
    return texts;
}

} // namespace

class TestMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { UseEnglishTable(); }

    void suggestions()
    {
        TestEnvironment environment;
        MEMORY_PLACE(place, environment);
        auto memory = Open(place.Location());
        QCOMPARE(memory->Learn({Pair("fr", "table @1 is not defined", "la table @1 n'est pas définie"),
                                Pair("fr", "column @1 is not defined", "la colonne @1 n'est pas définie"),
                                Pair("fr", "index @1 is not defined", "l'index @1 n'est pas défini"),
                                Pair("fr", "arithmetic overflow", "dépassement arithmétique"),
                                Pair("de", "table @1 is not defined", "Tabelle @1 ist nicht definiert")}),
                 5);
        // Exact first, then the closest; only the language asked for.
        QCOMPARE(Translations(memory->Suggest(QStringLiteral("table @1 is not defined"), QStringLiteral("fr"), 5)),
                 (QStringList{"100 la table @1 n'est pas définie", "80 la colonne @1 n'est pas définie",
                              "80 l'index @1 n'est pas défini"}));
        // Only placeholders differ: the translation takes ours.
        QCOMPARE(Translations(memory->Suggest(QStringLiteral("table @2 is not defined"), QStringLiteral("fr"), 1)),
                 QStringList{"80 la table @2 n'est pas définie"});
        QVERIFY(memory->Suggest(QStringLiteral("lock conflict"), QStringLiteral("fr"), 5).empty());
        QVERIFY(memory->Suggest(QStringLiteral("arithmetic overflow"), QStringLiteral("it"), 5).empty());
        // Learned again: one pair, seen later.
        QCOMPARE(memory->Learn({Pair("fr", "arithmetic overflow", "dépassement arithmétique")}), 0);
        QCOMPARE(memory->Stats().Pairs, 5);
    }

    // Whatever the pairs, the suggestions are the best of all of them: the
    // candidates the index finds miss none that scores enough.
    void findsTheBestOfAll()
    {
        TestEnvironment environment;
        MEMORY_PLACE(place, environment);
        auto memory = Open(place.Location());
        QRandomGenerator random(2026);
        const QStringList words{"table", "column", "index", "is",    "not",  "defined", "@1", "@2",
                                "12",    "lock",   "the",   "found", "file", "of",      "%s", "in"};
        const auto text = [&] {
            QStringList chosen;
            const int length = 1 + int(random.bounded(7));
            for (int i = 0; i < length; ++i)
                chosen.append(words.at(int(random.bounded(int(words.size())))));
            return chosen.join(QLatin1Char(' '));
        };
        std::vector<TMemoryPair> pairs;
        for (int i = 0; i < 150; ++i)
            pairs.push_back(Pair("fr", text(), QStringLiteral("t%1").arg(i)));
        memory->Learn(pairs);
        for (int trial = 0; trial < 200; ++trial) {
            const QString original = text();
            QList<int> expected;
            QSet<QString> seenPairs;
            for (const TMemoryPair &pair : pairs) {
                const QString key = pair.Original + QChar(0) + pair.Translation;
                if (seenPairs.contains(key))
                    continue;
                seenPairs.insert(key);
                const int score = MemoryScore(original, pair.Original);
                if (score >= MinimumScore)
                    expected.append(score);
            }
            std::sort(expected.rbegin(), expected.rend());
            expected = expected.mid(0, 5);
            QList<int> found;
            for (const TSuggestion &suggestion : memory->Suggest(original, QStringLiteral("fr"), 5))
                found.append(suggestion.Score);
            QVERIFY2(found == expected, qPrintable(original));
        }
    }

    void removal_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<qint64>("removed");
        QTest::addColumn<qint64>("left");
        QTest::newRow("one pair") << "id" << qint64(1) << qint64(3);
        QTest::newRow("a language") << "language" << qint64(1) << qint64(3);
        QTest::newRow("an origin") << "origin" << qint64(2) << qint64(2);
    }
    void removal()
    {
        QFETCH(QString, what);
        QFETCH(qint64, removed);
        QFETCH(qint64, left);
        TestEnvironment environment;
        MEMORY_PLACE(place, environment);
        auto memory = Open(place.Location());
        memory->Learn({Pair("fr", "table @1 is not defined", "la table @1 n'est pas définie", "a.msg"),
                       Pair("fr", "column @1 is not defined", "la colonne @1 n'est pas définie", "fr.tmx", {}),
                       Pair("fr", "index @1", "l'index @1", "fr.tmx", {}),
                       Pair("de", "index @1", "Index @1", "de.msg")});
        const std::vector<TSuggestion> table = memory->Suggest(QStringLiteral("table @1 is not defined"), "fr", 1);
        qint64 count = 0;
        if (what == QLatin1String("id"))
            count = memory->Remove(table.front().Pair.Id);
        else if (what == QLatin1String("language"))
            count = memory->RemoveLanguage(QStringLiteral("de"));
        else
            count = memory->RemoveOrigin(QStringLiteral("fr.tmx"));
        QCOMPARE(count, removed);
        QCOMPARE(memory->Stats().Pairs, left);
        // What went is not offered; what is left still is, in full.
        qint64 offered = 0;
        memory->ForEachPair([&](const TMemoryPair &pair) {
            offered += memory->Suggest(pair.Original, pair.Language, 5).empty() ? 0 : 1;
        });
        QCOMPARE(offered, left);
    }

    // A database that is not a memory of ours, or one a newer Lexivane
    // made, is refused with a message that names it, and left as it was.
    void refused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        const QStringList kinds = TestMemoryPlace::RefusedKinds(Backend);
        if (kinds.contains(QLatin1String("garbage")))
            QTest::newRow("not a database") << "garbage" << "not a translation memory";
        QTest::newRow("another program's tables") << "foreign" << "not a translation memory";
        QTest::newRow("a newer Lexivane's") << "newer" << "made by a newer Lexivane (tables of version 9";
    }
    void refused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        TestEnvironment environment;
        MEMORY_PLACE(place, environment);
        const QString made = place.Make(kind);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        const QByteArray before = place.Snapshot();
        try {
            Open(place.Location());
            QFAIL("the database was taken for a memory");
        } catch (const EMemoryError &error) {
            QVERIFY2(error.Message().contains(place.Location()) && error.Message().contains(why),
                     qPrintable(error.Message()));
        }
        QCOMPARE(place.Snapshot(), before);
    }

    // Two programs learning into one memory at the same time: both go
    // through, and a pair both learn is kept once.
    void twoProgramsAtOnce()
    {
        TestEnvironment environment;
        MEMORY_PLACE(place, environment);
        const QString file = place.Location();
        Open(file); // the tables, made once
        const auto learn = [&file](int first) {
            try {
                auto memory = Open(file);
                for (int batch = 0; batch < 20; ++batch) {
                    std::vector<TMemoryPair> pairs;
                    for (int i = first + batch * 10; i < first + batch * 10 + 10; ++i)
                        pairs.push_back(Pair("fr", QStringLiteral("message %1 is here").arg(i), QStringLiteral("m %1").arg(i)));
                    memory->Learn(pairs);
                    (void)memory->Suggest(QStringLiteral("message 5 is here"), QStringLiteral("fr"), 5);
                }
                return 0;
            } catch (const std::exception &) {
                return 1;
            }
        };
        std::vector<pid_t> children;
        for (const int first : {0, 100}) {
            const pid_t child = ::fork();
            if (child == 0)
                ::_exit(learn(first));
            children.push_back(child);
        }
        for (const pid_t child : children) {
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
        }
        // 0-199 from the first, 100-299 from the second: 300 pairs.
        QCOMPARE(Open(file)->Stats().Pairs, 300);
        // Each word counted once per pair that holds it, whichever program
        // learned the pair.
        const QStringList terms = MemoryTerms(MemoryTokens(QStringLiteral("message 150 is here")));
        std::vector<qint64> expected(size_t(terms.size()), 0);
        for (int i = 0; i < 300; ++i) {
            const QStringList held = MemoryTerms(MemoryTokens(QStringLiteral("message %1 is here").arg(i)));
            for (qsizetype t = 0; t < terms.size(); ++t)
                expected[size_t(t)] += held.contains(terms.at(t)) ? 1 : 0;
        }
        QCOMPARE(OpenStore(file)->TermPairs(terms), expected);
    }
};

QTEST_GUILESS_MAIN(TestMemory)
#include "tst_memory.moc"
