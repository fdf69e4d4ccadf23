#pragma once
// Where the translation memory is: on this computer (the SQLite file in the
// user's data folder) or shared on a PostgreSQL server, kept in the user's
// settings in "Last\Memory": "Shared", "Host", "Port", "Database", "User",
// "KeepPassword" and, only while KeepPassword is set, "Password".
//
// Reading raises ERegistryException when the settings cannot be read;
// writing raises what the settings store raises.

#include <QString>

inline constexpr int DefaultPostgresPort = 5432;

struct TMemoryChoice
{
    bool Shared = false;
    QString Host;
    int Port = DefaultPostgresPort;
    QString Database;
    QString User;
    bool KeepPassword = false;
    QString Password; // kept only with KeepPassword; else asked once per run

    friend bool operator==(const TMemoryChoice &a, const TMemoryChoice &b)
    {
        return a.Shared == b.Shared && a.Host == b.Host && a.Port == b.Port && a.Database == b.Database
            && a.User == b.User && a.KeepPassword == b.KeepPassword && a.Password == b.Password;
    }
};

[[nodiscard]] TMemoryChoice ReadMemoryChoice();
void WriteMemoryChoice(const TMemoryChoice &choice);

// The memory's location as lexivane-msg's --memory takes it: empty for the
// one on this computer, else "postgresql://user@host:port/database" (with
// the password, when given, after the user), each part percent-encoded; a
// host that is a folder (the server's socket) as "?host=folder&port=N".
[[nodiscard]] QString MemoryLocation(const TMemoryChoice &choice, const QString &password = QString());
