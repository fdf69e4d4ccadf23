#pragma once
// Where the tests of the memory keep a memory: a fresh place per test on one
// of the memory's back ends, gone with the object.
//   "sqlite"   a file in the test's temporary folder;
//   "postgres" a database of its own on the test server (the CTest fixture
//              postgres_server, tests/support/postgres_server.sh), named
//              by LEXIVANE_TEST_POSTGRES, dropped afterwards.
// A place that cannot be made (no server) says why in Failure(); the test
// fails with it.

#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QString>

class TestMemoryPlace
{
public:
    // Owner: the role that owns the database ("postgres" only; empty: the
    // location's own user).
    TestMemoryPlace(const QString &backend, const TestEnvironment &environment, const QString &owner = QString());
    ~TestMemoryPlace();
    TestMemoryPlace(const TestMemoryPlace &) = delete;
    TestMemoryPlace &operator=(const TestMemoryPlace &) = delete;

    // The location OpenMemory takes; empty when Failure() says why.
    QString Location() const { return m_location; }
    QString Failure() const { return m_failure; }
    // The location with User signing in instead of the location's own.
    QString LocationAs(const QString &user) const;

    // The kinds of things a memory must refuse that this back end can hold:
    // "garbage" (bytes that are no database: files only), "foreign"
    // (another program's tables of the memory's names), "newer" (a memory a
    // newer Lexivane made).
    [[nodiscard]] static QStringList RefusedKinds(const QString &backend);
    // Puts such a thing in the place; "" when done, else why not.
    [[nodiscard]] QString Make(const QString &kind);
    // What the place holds, to tell whether anything changed.
    [[nodiscard]] QByteArray Snapshot();

private:
    QString m_backend;
    QString m_location;
    QString m_database; // postgres: the database made for the test
    QString m_failure;
};

// Runs SQL (statements separated by ";\n") in Database of the test server
// as its superuser; "" when it went through, else why not.
[[nodiscard]] QString RunOnTestServer(const QString &database, const QString &sql);
// Stops ("pause") or starts ("start") the test server; "" when done.
[[nodiscard]] QString SwitchTestServer(const QString &action);
