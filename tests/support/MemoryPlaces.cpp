#include "support/MemoryPlaces.h"

#include "memory/PostgresMemoryStore.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>

#include <unistd.h>

namespace {

const char ServerVariable[] = "LEXIVANE_TEST_POSTGRES";

QString ServerLocation()
{
    return qEnvironmentVariable(ServerVariable);
}

QString NoServer()
{
    return QStringLiteral("%1 names no test server: run this test through ctest, whose fixture postgres_server"
                          " starts one (Debian packages postgresql, postgresql-contrib, libqt6sql6-psql;"
                          " tools/install-deps installs them)")
        .arg(QLatin1String(ServerVariable));
}

// The test server's location with another database (and user).
QString WithDatabase(const QString &location, const QString &database, const QString &user = QString())
{
    const TPostgresLocation parts = ParsePostgresLocation(location);
    QString result = QStringLiteral("postgresql://%1@/%2?host=%3")
                         .arg(user.isEmpty() ? parts.User : user, database,
                              QString::fromUtf8(QUrl::toPercentEncoding(parts.Host, "/")));
    if (parts.Port > 0)
        result += QStringLiteral("&port=%1").arg(parts.Port);
    return result;
}

// Runs each statement on a connection of its own to Database; "" or why not.
QString Run(const QString &database, const QStringList &statements, QStringList *rows = nullptr)
{
    const QString server = ServerLocation();
    if (server.isEmpty())
        return NoServer();
    const QString name = QStringLiteral("lexivane-test-server-") + QUuid::createUuid().toString();
    QString failure;
    {
        const TPostgresLocation parts = ParsePostgresLocation(server);
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (!connection.isValid())
            return QStringLiteral("Qt's PostgreSQL driver is not installed (Debian package libqt6sql6-psql)");
        connection.setHostName(parts.Host);
        connection.setPort(parts.Port);
        connection.setUserName(parts.User);
        connection.setDatabaseName(database.isEmpty() ? parts.Database : database);
        connection.setConnectOptions(QStringLiteral("connect_timeout=5"));
        if (!connection.open()) {
            failure = QStringLiteral("the test server (%1) takes no connection: %2")
                          .arg(server, connection.lastError().text());
        } else {
            for (const QString &sql : statements) {
                QSqlQuery query(connection);
                if (!query.exec(sql)) {
                    failure = sql + QStringLiteral(": ") + query.lastError().text();
                    break;
                }
                while (rows && query.next()) {
                    QStringList values;
                    for (int i = 0; i < query.record().count(); ++i)
                        values.append(query.value(i).toString());
                    rows->append(values.join(QLatin1Char('|')));
                }
            }
            connection.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return failure;
}

} // namespace

TestMemoryPlace::TestMemoryPlace(const QString &backend, const TestEnvironment &environment, const QString &owner)
    : m_backend(backend)
{
    if (backend == QLatin1String("sqlite")) {
        m_location = environment.path(QStringLiteral("memory.sqlite"));
        return;
    }
    static int made = 0;
    const QString database = QStringLiteral("lexivane_test_%1_%2").arg(::getpid()).arg(++made);
    m_failure = Run(QString(), {QStringLiteral("CREATE DATABASE %1%2")
                                    .arg(database, owner.isEmpty() ? QString() : QStringLiteral(" OWNER ") + owner)});
    if (!m_failure.isEmpty())
        return;
    m_database = database;
    m_location = WithDatabase(ServerLocation(), database);
}

TestMemoryPlace::~TestMemoryPlace()
{
    if (!m_database.isEmpty())
        (void)Run(QString(), {QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_database)});
}

QString TestMemoryPlace::LocationAs(const QString &user) const
{
    return WithDatabase(ServerLocation(), m_database, user);
}

QStringList TestMemoryPlace::RefusedKinds(const QString &backend)
{
    if (backend == QLatin1String("sqlite"))
        return {QStringLiteral("garbage"), QStringLiteral("foreign"), QStringLiteral("newer")};
    return {QStringLiteral("foreign"), QStringLiteral("newer")};
}

QString TestMemoryPlace::Make(const QString &kind)
{
    if (m_backend == QLatin1String("sqlite")) {
        if (kind == QLatin1String("garbage"))
            return WriteWholeFile(m_location, QByteArray(5000, 'x')) ? QString() : QStringLiteral("cannot write");
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"),
                     {m_location, kind == QLatin1String("foreign")
                                      ? QStringLiteral("CREATE TABLE t(a);")
                                      : QStringLiteral("PRAGMA application_id = 1280857677; PRAGMA user_version = 9;")});
        if (!sqlite.waitForFinished() || sqlite.exitStatus() != QProcess::NormalExit || sqlite.exitCode() != 0)
            return QStringLiteral("sqlite3 is not installed (Debian package sqlite3; tools/install-deps installs it)");
        return QString();
    }
    if (kind == QLatin1String("foreign"))
        return Run(m_database, {QStringLiteral("CREATE TABLE pair(a integer)"), QStringLiteral("INSERT INTO pair VALUES(7)")});
    return Run(m_database, {QStringLiteral("CREATE TABLE lexivane_memory(application text PRIMARY KEY, version integer NOT NULL)"),
                            QStringLiteral("INSERT INTO lexivane_memory VALUES('Lexivane', 9)"),
                            QStringLiteral("CREATE TABLE pair(a integer)")});
}

QByteArray TestMemoryPlace::Snapshot()
{
    if (m_backend == QLatin1String("sqlite"))
        return ReadWholeFile(m_location);
    QStringList rows;
    QString failure = Run(m_database, {QStringLiteral("SELECT relname, relkind FROM pg_class"
                                                      " WHERE relnamespace = 'public'::regnamespace ORDER BY relname"),
                                       QStringLiteral("SELECT extname FROM pg_extension ORDER BY extname")},
                          &rows);
    for (const char *table : {"pair", "lexivane_memory"}) {
        if (failure.isEmpty() && rows.contains(QLatin1String(table) + QStringLiteral("|r")))
            failure = Run(m_database, {QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table))}, &rows);
    }
    return (failure.isEmpty() ? rows.join(QLatin1Char('\n')) : failure).toUtf8();
}

QString RunOnTestServer(const QString &database, const QString &sql)
{
    return Run(database, sql.split(QStringLiteral(";\n")));
}

QString SwitchTestServer(const QString &action)
{
    const QStringList command{qEnvironmentVariable("LEXIVANE_TEST_POSTGRES_SCRIPT"),
                              qEnvironmentVariable("LEXIVANE_TEST_POSTGRES_FOLDER")};
    if (command.contains(QString()))
        return NoServer();
    QProcess server;
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(QStringLiteral("sh"), {command.at(0), action, command.at(1)});
    if (!server.waitForFinished(120000) || server.exitStatus() != QProcess::NormalExit || server.exitCode() != 0)
        return QStringLiteral("postgres_server.sh %1 failed: %2").arg(action, QString::fromLocal8Bit(server.readAll()));
    return QString();
}
