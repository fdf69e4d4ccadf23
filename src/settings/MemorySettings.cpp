#include "settings/MemorySettings.h"

#include "settings/ConfigUtils.h"

#include <QUrl>

namespace {

const QString MemorySection = LastSection + QStringLiteral("\\Memory");

} // namespace

TMemoryChoice ReadMemoryChoice()
{
    TAppIni &store = AppIni();
    TMemoryChoice choice;
    choice.Shared = store.ReadBool(MemorySection, QStringLiteral("Shared"), false);
    choice.Host = store.ReadString(MemorySection, QStringLiteral("Host"), QString());
    choice.Port = store.ReadInteger(MemorySection, QStringLiteral("Port"), DefaultPostgresPort);
    if (choice.Port < 1 || choice.Port > 65535)
        choice.Port = DefaultPostgresPort;
    choice.Database = store.ReadString(MemorySection, QStringLiteral("Database"), QString());
    choice.User = store.ReadString(MemorySection, QStringLiteral("User"), QString());
    choice.KeepPassword = store.ReadBool(MemorySection, QStringLiteral("KeepPassword"), false);
    if (choice.KeepPassword)
        choice.Password = store.ReadString(MemorySection, QStringLiteral("Password"), QString());
    return choice;
}

void WriteMemoryChoice(const TMemoryChoice &choice)
{
    TAppIni &store = AppIni();
    store.WriteBool(MemorySection, QStringLiteral("Shared"), choice.Shared);
    store.WriteString(MemorySection, QStringLiteral("Host"), choice.Host);
    store.WriteInteger(MemorySection, QStringLiteral("Port"), choice.Port);
    store.WriteString(MemorySection, QStringLiteral("Database"), choice.Database);
    store.WriteString(MemorySection, QStringLiteral("User"), choice.User);
    store.WriteBool(MemorySection, QStringLiteral("KeepPassword"), choice.KeepPassword);
    // A password the translator did not ask to keep is not left behind.
    store.WriteString(MemorySection, QStringLiteral("Password"), choice.KeepPassword ? choice.Password : QString());
}

QString MemoryLocation(const TMemoryChoice &choice, const QString &password)
{
    if (!choice.Shared)
        return QString();
    // Every character a URL reserves is percent-encoded, so that a user, a
    // password or a database name may hold any.
    const auto encoded = [](const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    const QString who = encoded(choice.User) + (password.isEmpty() ? QString() : QLatin1Char(':') + encoded(password));
    // A host that is a folder is the server's local socket, which a URL's
    // host cannot hold: it goes in the query, as libpq reads it.
    if (choice.Host.startsWith(QLatin1Char('/')))
        return QStringLiteral("postgresql://%1@/%2?host=%3&port=%4")
            .arg(who, encoded(choice.Database), encoded(choice.Host), QString::number(choice.Port));
    const QString host = choice.Host.contains(QLatin1Char(':')) ? QLatin1Char('[') + choice.Host + QLatin1Char(']')
                                                                 : encoded(choice.Host);
    return QStringLiteral("postgresql://%1@%2:%3/%4").arg(who, host, QString::number(choice.Port), encoded(choice.Database));
}
