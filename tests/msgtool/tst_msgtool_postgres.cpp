// lexivane-msg with a team memory on a PostgreSQL server: a local memory's
// pairs taken to the server (`memory import --memory postgresql://...
// local.sqlite`) and back into another local memory (`memory import
// --memory other.sqlite postgresql://...`), every pair with its language,
// origin and when it was seen.

#include "memory/MemoryLocation.h"
#include "support/EnglishTable.h"
#include "support/MemoryPlaces.h"
#include "support/RunMsgTool.h"
#include "support/TestEnvironment.h"

#include <QtTest>

namespace {

#define RUN_TOOL(result, status, ...)                                                                                  \
    const TToolResult result = RunTool(QStringList{__VA_ARGS__});                                                     \
    QVERIFY2(result.code == (status), qPrintable(result.err + result.out))

TMemoryPair Pair(const QString &language, const QString &original, const QString &translation,
                 const QString &origin, std::optional<quint32> code, qint64 seen)
{
    TMemoryPair pair;
    pair.Language = language;
    pair.Original = original;
    pair.Translation = translation;
    pair.OriginFile = origin;
    pair.OriginCode = code;
    pair.Seen = QDateTime::fromSecsSinceEpoch(seen, Qt::UTC);
    return pair;
}

// Every pair of the memory at Location, one line each, in the order stored.
QStringList PairsAt(const QString &location)
{
    QStringList lines;
    OpenMemory(location)->ForEachPair([&lines](const TMemoryPair &pair) {
        lines.append(QStringList{pair.Language, pair.Original, pair.Translation, pair.OriginFile,
                                 pair.OriginCode ? QString::number(*pair.OriginCode) : QStringLiteral("-"),
                                 QString::number(pair.Seen.toSecsSinceEpoch())}
                         .join(QLatin1Char('|')));
    });
    return lines;
}

} // namespace

class TestMsgToolPostgres : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { UseEnglishTable(); }

    void toTheServerAndBack()
    {
        TestEnvironment environment;
        TestMemoryPlace place(QStringLiteral("postgres"), environment);
        QVERIFY2(place.Failure().isEmpty(), qPrintable(place.Failure()));
        const QString local = environment.path(QStringLiteral("local.sqlite"));
        OpenMemory(local)->Learn({Pair("fr", "table @1 is not defined", "la table @1 n'est pas définie", "/a/fr.msg", 0x2710, 1000),
                                  Pair("de", "table @1 is not defined", "Tabelle @1 ist nicht definiert", "/a/de.msg", 0x2710, 2000),
                                  Pair("fr", "deadlock", "interblocage", "/a/fr.tmx", {}, 3000)});
        const QStringList pairs = PairsAt(local);
        QCOMPARE(pairs.size(), 3);

        RUN_TOOL(up, 0, "memory", "import", "--memory", place.Location(), local);
        QCOMPARE(up.out, local + QStringLiteral(": 3 pairs, 3 new\npairs: 3, new: 3\n"));
        QCOMPARE(PairsAt(place.Location()), pairs);
        RUN_TOOL(again, 0, "memory", "import", "--memory", place.Location(), local);
        QVERIFY2(again.out.endsWith("pairs: 3, new: 0\n"), qPrintable(again.out));

        const QString other = environment.path(QStringLiteral("other.sqlite"));
        RUN_TOOL(down, 0, "memory", "import", "--memory", other, place.Location());
        QCOMPARE(down.out, place.Location() + QStringLiteral(": 3 pairs, 3 new\npairs: 3, new: 3\n"));
        QCOMPARE(PairsAt(other), pairs);
    }

    // A memory file named to be read must be there: it is not made.
    void missingMemoryFile()
    {
        TestEnvironment environment;
        const QString missing = environment.path(QStringLiteral("missing.sqlite"));
        RUN_TOOL(result, 2, "memory", "import", "--memory", environment.path(QStringLiteral("own.sqlite")), missing);
        QVERIFY2(result.err.contains(missing), qPrintable(result.err));
        QVERIFY(!QFileInfo::exists(missing));
    }
};

QTEST_GUILESS_MAIN(TestMsgToolPostgres)
#include "tst_msgtool_postgres.moc"
