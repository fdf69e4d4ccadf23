// Where a memory is: a location string read as a file or as a database on a
// PostgreSQL server, with the parts libpq is given and what the user is
// told (never the password).

#include "memory/MemoryLocation.h"
#include "memory/PostgresMemoryStore.h"
#include "memory/SqliteMemoryStore.h"
#include "support/EnglishTable.h"
#include "support/TestEnvironment.h"

#include <QtTest>

// Each data function below defines named columns and one row per case, and the test of the same
// name without "_data" runs once per row, fetching those columns by name.
class TestMemoryLocation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so the message compared word for word in badServerLocations
    // comes out under the table set here.
    void initTestCase() { UseEnglishTable(); }

    // A port of -1 means the location gives none, and empty strings mean the part is left to
    // libpq's defaults. Options holds each query item other than host, port and password as
    // keyword='value'. Shown is the location as the user sees it, with the password removed.
    void serverLocations_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("options");
        // Shown keeps the location as written, percent-encoding and query order included, and only
        // drops the password.
        QTest::addColumn<QString>("shown");
        QTest::newRow("user, host, port, database")
            << "postgresql://ann@db.example.org:5433/memory" << "db.example.org" << 5433 << "memory" << "ann" << ""
            << QStringList() << "postgresql://ann@db.example.org:5433/memory";
        QTest::newRow("short scheme, no port") << "postgres://ann@db/memory" << "db" << -1 << "memory" << "ann" << ""
                                               << QStringList() << "postgres://ann@db/memory";
        // The percent-encoded host is decoded into a socket folder, while the shown text keeps the
        // encoded form.
        QTest::newRow("socket folder, percent-encoded")
            << "postgresql://ann@%2Frun%2Fpostgresql/memory" << "/run/postgresql" << -1 << "memory" << "ann" << ""
            << QStringList() << "postgresql://ann@%2Frun%2Fpostgresql/memory";
        // An empty host part leaves host and port to the query, which fills Host and Port rather
        // than Options.
        QTest::newRow("socket folder in the query")
            << "postgresql://ann@/memory?host=/tmp/pg&port=5440" << "/tmp/pg" << 5440 << "memory" << "ann" << ""
            << QStringList() << "postgresql://ann@/memory?host=/tmp/pg&port=5440";
        // The brackets of an IPv6 address are stripped from Host but stay in the shown text.
        QTest::newRow("IPv6 address") << "postgresql://ann@[::1]:5432/m" << "::1" << 5432 << "m" << "ann" << ""
                                      << QStringList() << "postgresql://ann@[::1]:5432/m";
        // The password is percent-decoded (%40 gives "@"), and ":s%40cret" disappears from the
        // shown text.
        QTest::newRow("password in the user part, not shown")
            << "postgresql://ann:s%40cret@db/m" << "db" << -1 << "m" << "ann" << "s@cret" << QStringList()
            << "postgresql://ann@db/m";
        // The password item goes to Password and leaves both Options and the shown query, while
        // sslmode is kept in each.
        QTest::newRow("password in the query, not shown")
            << "postgresql://ann@db/m?password=x&sslmode=require" << "db" << -1 << "m" << "ann" << "x"
            << QStringList{"sslmode='require'"} << "postgresql://ann@db/m?sslmode=require";
        // With nothing but a host, the port stays -1 and database, user and password are all
        // empty.
        QTest::newRow("nothing but the host: libpq's defaults")
            << "postgresql://db" << "db" << -1 << "" << "" << "" << QStringList() << "postgresql://db";
        // A quote inside a value is escaped as \' within the quoted option, while the shown text
        // keeps it raw.
        QTest::newRow("a quote in an option's value") << "postgresql://db/m?application_name=it's"
                                                      << "db" << -1 << "m" << "" << "" << QStringList{"application_name='it\\'s'"}
                                                      << "postgresql://db/m?application_name=it's";
    }
    void serverLocations()
    {
        QFETCH(QString, location);
        // Checked first, so a location that parses but is not taken for a server would still fail.
        QVERIFY(IsServerMemory(location));
        const TPostgresLocation parsed = ParsePostgresLocation(location);
        QTEST(parsed.Host, "host");
        QTEST(parsed.Port, "port");
        QTEST(parsed.Database, "database");
        QTEST(parsed.User, "user");
        QTEST(parsed.Password, "password");
        QTEST(parsed.Options, "options");
        QTEST(parsed.Shown, "shown");
    }

    void badServerLocations_data()
    {
        QTest::addColumn<QString>("location");
        // For the last two rows, named differs from the location: the password is dropped from the
        // user part, or its value is replaced by "..." in the query.
        QTest::addColumn<QString>("named"); // how the message names it
        QTest::newRow("port not a number") << "postgresql://db:five/m" << "postgresql://db:five/m";
        QTest::newRow("port out of range") << "postgresql://db:70000/m" << "postgresql://db:70000/m";
        QTest::newRow("unclosed IPv6 address") << "postgresql://[::1/m" << "postgresql://[::1/m";
        QTest::newRow("query item without a value") << "postgresql://db/m?sslmode" << "postgresql://db/m?sslmode";
        QTest::newRow("keyword libpq has no such shape") << "postgresql://db/m?ssl-mode=x" << "postgresql://db/m?ssl-mode=x";
        // The failure is the port "x", yet the message must not carry ":secret".
        QTest::newRow("a password in the user part") << "postgresql://ann:secret@db:x/m" << "postgresql://ann@db:x/m";
        QTest::newRow("a password in the query")
            << "postgresql://ann@db:x/m?password=secret&sslmode=require"
            << "postgresql://ann@db:x/m?password=...&sslmode=require";
    }
    // Anything other than EMemoryError escapes the catch and fails the test, as does a parse that
    // returns at all.
    void badServerLocations()
    {
        QFETCH(QString, location);
        QFETCH(QString, named);
        try {
            (void)ParsePostgresLocation(location);
            QFAIL("the location was read");
        } catch (const EMemoryError &error) {
            // Every malformed shape in the data gets this same message, with only the named
            // location differing.
            QCOMPARE(error.Message(),
                     QStringLiteral("The translation memory %1 cannot be used: the location is not of the form"
                                    " postgresql://user@host:port/database")
                         .arg(named));
        }
    }

    // Anything else is a file: the memory is made there.
    void fileLocations_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a file") << "team.sqlite";
        // Beginning with "postgresql" without "://" is not enough to be taken for a server.
        QTest::newRow("a name that only starts like a scheme") << "postgresql-memory.sqlite";
    }
    // The file does not exist beforehand; opening it makes a memory with no pairs there, and the
    // file then exists.
    void fileLocations()
    {
        QFETCH(QString, name);
        TestEnvironment environment;
        const QString file = environment.path(name);
        QVERIFY(!IsServerMemory(file));
        QCOMPARE(OpenMemory(file)->Stats().Pairs, 0);
        QVERIFY(QFileInfo::exists(file));
    }

    // No location: the user's own memory, in the data folder.
    void noLocation()
    {
        // Made before DefaultMemoryFile is called, so the default path falls under this
        // environment's root, as checked below.
        TestEnvironment environment;
        QVERIFY(!QFileInfo::exists(DefaultMemoryFile()));
        QVERIFY(DefaultMemoryFile().startsWith(environment.root()));
        // An empty location opens the default file, creating it, since it was checked not to exist
        // just before.
        QCOMPARE(OpenMemory(QString())->Stats().Pairs, 0);
        QVERIFY(QFileInfo::exists(DefaultMemoryFile()));
    }
};

// A test main without a GUI application; the moc include is needed because the Q_OBJECT class
// lives in this .cpp file.
QTEST_GUILESS_MAIN(TestMemoryLocation)
#include "tst_memorylocation.moc"
