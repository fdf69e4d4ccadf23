#include "session/MemoryCommand.h"

#include "session/DialogEntryPoints.h"
#include "session/EditSession.h"
#include "settings/ConfigUtils.h"
#include "settings/MemorySettings.h"

void ConnectChosenMemory(TEditSession &session, QString &runPassword)
{
    TMemoryChoice choice;
    TrySettings([&choice] { choice = ReadMemoryChoice(); });
    QString password = choice.KeepPassword ? choice.Password : runPassword;
    // Cancel leaves the password to the server's own ways (PGPASSWORD,
    // ~/.pgpass), and is not asked again this run.
    if (choice.Shared && !choice.KeepPassword && runPassword.isNull()) {
        const QString where = choice.User + QLatin1Char('@') + choice.Host + QLatin1Char('/') + choice.Database;
        if (!AskMemoryPassword(where, password))
            password.clear();
        runPassword = password.isNull() ? QStringLiteral("") : password;
    }
    session.ConnectMemory(MemoryLocation(choice, password));
}

void ChooseMemory(TEditSession &session, QString &runPassword)
{
    TMemoryChoice choice;
    TrySettings([&choice] { choice = ReadMemoryChoice(); });
    if (!choice.KeepPassword)
        choice.Password = runPassword;
    const TMemoryChoice before = choice;
    if (!AskMemoryChoice(choice))
        return;
    // A password typed but not to be kept serves this run.
    runPassword = choice.Password.isNull() ? QStringLiteral("") : choice.Password;
    TrySettings([&choice] { WriteMemoryChoice(choice); });
    if (choice == before && session.Memory())
        return;
    ConnectChosenMemory(session, runPassword);
}
