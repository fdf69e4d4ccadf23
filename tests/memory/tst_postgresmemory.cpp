// The memory on a PostgreSQL server, beyond what every back end does
// (tst_memory runs on it too): the server going away and coming back, the
// password found where libpq looks for it, the tables made by a database
// owner who is no superuser.

#include "memory/MemoryLocation.h"
#include "memory/PostgresMemoryStore.h"
#include "support/EnglishTable.h"
#include "support/MemoryPlaces.h"
#include "support/TestEnvironment.h"

#include <QtTest>

namespace {

const QString Backend = QStringLiteral("postgres");

TMemoryPair Pair(const QString &original, const QString &translation)
{
    TMemoryPair pair;
    pair.Language = QStringLiteral("fr");
    pair.Original = original;
    pair.Translation = translation;
    pair.OriginFile = QStringLiteral("x.msg");
    return pair;
}

QStringList Translations(const std::vector<TSuggestion> &suggestions)
{
    QStringList texts;
    for (const TSuggestion &suggestion : suggestions)
        texts.append(suggestion.Translation);
    return texts;
}

// Starts the test server again when a test that stopped it ends, however
// it ends.
class TServerBack
{
public:
    ~TServerBack() { (void)SwitchTestServer(QStringLiteral("start")); }
};

} // namespace

class TestPostgresMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { UseEnglishTable(); }

    // The server stopped under an open memory: each use fails with a
    // message that names the memory and says what happened; started again,
    // the same memory works again.
    void serverStoppedAndBack()
    {
        TestEnvironment environment;
        TestMemoryPlace place(Backend, environment);
        QVERIFY2(place.Failure().isEmpty(), qPrintable(place.Failure()));
        auto memory = OpenMemory(place.Location());
        QCOMPARE(memory->Learn({Pair("lock conflict on table @1", "conflit de verrou sur la table @1")}), 1);
        TServerBack back;
        const QString stopped = SwitchTestServer(QStringLiteral("pause"));
        QVERIFY2(stopped.isEmpty(), qPrintable(stopped));
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                (void)memory->Suggest(QStringLiteral("lock conflict on table @1"), QStringLiteral("fr"), 5);
                QFAIL("a memory whose server is stopped answered");
            } catch (const EMemoryError &error) {
                QVERIFY2(error.Message().startsWith(QStringLiteral("The translation memory %1 cannot be used: ")
                                                        .arg(place.Location())),
                         qPrintable(error.Message()));
                QVERIFY2(error.Message().contains(QLatin1String("server")), qPrintable(error.Message()));
            }
        }
        try {
            (void)OpenMemory(place.Location());
            QFAIL("a memory whose server is stopped was opened");
        } catch (const EMemoryError &error) {
            QVERIFY2(error.Message().contains(QLatin1String("connection to server")), qPrintable(error.Message()));
        }
        const QString started = SwitchTestServer(QStringLiteral("start"));
        QVERIFY2(started.isEmpty(), qPrintable(started));
        QCOMPARE(Translations(memory->Suggest(QStringLiteral("lock conflict on table @1"), QStringLiteral("fr"), 5)),
                 QStringList{"conflit de verrou sur la table @1"});
        QCOMPARE(memory->Learn({Pair("deadlock", "interblocage")}), 1);
    }

    // A location without a password: libpq takes it from PGPASSWORD or
    // from ~/.pgpass (only one the user alone may read), as psql does.
    void passwordFound_data()
    {
        QTest::addColumn<QString>("environmentPassword");
        QTest::addColumn<QString>("pgpass"); // %1: the socket folder, %2: the database
        QTest::addColumn<bool>("opens");
        QTest::newRow("PGPASSWORD") << "lexivane" << "" << true;
        QTest::newRow("~/.pgpass, every field") << "" << "%1:5432:%2:lexivane_password:lexivane\n" << true;
        QTest::newRow("~/.pgpass, wildcards") << "" << "*:*:*:someone_else:wrong\n*:*:*:*:lexivane\n" << true;
        QTest::newRow("~/.pgpass, another database") << "" << "*:*:other:*:lexivane\n" << false;
        QTest::newRow("nowhere") << "" << "" << false;
        QTest::newRow("a wrong one") << "wrong" << "" << false;
    }
    void passwordFound()
    {
        QFETCH(QString, environmentPassword);
        QFETCH(QString, pgpass);
        QFETCH(bool, opens);
        TestEnvironment environment;
        TestMemoryPlace place(Backend, environment, QStringLiteral("lexivane_password"));
        QVERIFY2(place.Failure().isEmpty(), qPrintable(place.Failure()));
        const QString location = place.LocationAs(QStringLiteral("lexivane_password"));
        const TPostgresLocation parts = ParsePostgresLocation(location);
        if (!pgpass.isEmpty()) {
            const QString file = environment.path(QStringLiteral("home/.pgpass"));
            QVERIFY(QDir().mkpath(environment.path(QStringLiteral("home"))));
            QVERIFY(WriteWholeFile(file, pgpass.arg(parts.Host, parts.Database).toUtf8()));
            QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        const QByteArray oldPassword = qgetenv("PGPASSWORD");
        const QByteArray oldFile = qgetenv("PGPASSFILE");
        qunsetenv("PGPASSFILE");
        if (environmentPassword.isEmpty())
            qunsetenv("PGPASSWORD");
        else
            qputenv("PGPASSWORD", environmentPassword.toUtf8());
        const auto restore = qScopeGuard([&] {
            oldPassword.isNull() ? qunsetenv("PGPASSWORD") : qputenv("PGPASSWORD", oldPassword);
            oldFile.isNull() ? qunsetenv("PGPASSFILE") : qputenv("PGPASSFILE", oldFile);
        });
        try {
            auto memory = OpenMemory(location);
            QVERIFY2(opens, "opened without the password");
            // The owner, no superuser, made the tables and may use them.
            QCOMPARE(memory->Learn({Pair("deadlock", "interblocage")}), 1);
            QCOMPARE(Translations(memory->Suggest(QStringLiteral("deadlock"), QStringLiteral("fr"), 5)),
                     QStringList{"interblocage"});
        } catch (const EMemoryError &error) {
            QVERIFY2(!opens, qPrintable(error.Message()));
            QVERIFY2(error.Message().contains(QLatin1String("password")), qPrintable(error.Message()));
        }
    }

    // The owner of the database makes the trigram extension (a trusted
    // one) and the trigram index on the originals, for searches in psql.
    void trigramIndex()
    {
        TestEnvironment environment;
        TestMemoryPlace place(Backend, environment, QStringLiteral("lexivane_password"));
        QVERIFY2(place.Failure().isEmpty(), qPrintable(place.Failure()));
        qputenv("PGPASSWORD", "lexivane");
        const auto restore = qScopeGuard([] { qunsetenv("PGPASSWORD"); });
        (void)OpenMemory(place.LocationAs(QStringLiteral("lexivane_password")));
        const QByteArray made = place.Snapshot();
        QVERIFY2(made.contains("\npg_trgm\n") && made.contains("pair_original_trigram|i"), made.constData());
    }
};

QTEST_GUILESS_MAIN(TestPostgresMemory)
#include "tst_postgresmemory.moc"
