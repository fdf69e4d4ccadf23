// Where the translation memory is: the choice kept in the settings (a
// password only when asked to keep it) and the location it names, as
// lexivane-msg's --memory takes it.

#include "settings/ConfigUtils.h"
#include "settings/MemorySettings.h"
#include "support/TestEnvironment.h"

#include <QtTest>

class TestMemorySettings : public QObject
{
    Q_OBJECT

private slots:
    void keptAndReadBack_data()
    {
        QTest::addColumn<bool>("keepPassword");
        QTest::addColumn<QString>("passwordRead");
        QTest::newRow("password kept") << true << "s3cret";
        QTest::newRow("password not kept") << false << "";
    }
    void keptAndReadBack()
    {
        QFETCH(bool, keepPassword);
        QFETCH(QString, passwordRead);
        TestEnvironment environment;
        AppIni().CloseKey();
        AppIni().SetAppKey(LexivaneAppKey);
        QCOMPARE(ReadMemoryChoice(), TMemoryChoice()); // nothing kept: this computer
        TMemoryChoice choice{true, QStringLiteral("tm.example.org"), 5433, QStringLiteral("memory"),
                             QStringLiteral("anne"), keepPassword, QStringLiteral("s3cret")};
        WriteMemoryChoice(choice);
        AppIni().CloseKey();
        AppIni().SetAppKey(LexivaneAppKey);
        choice.Password = passwordRead;
        QCOMPARE(ReadMemoryChoice(), choice);
        QCOMPARE(PeekSetting(LastSection + QStringLiteral("\\Memory"), QStringLiteral("Password")).value_or(QString()),
                 passwordRead);
        AppIni().CloseKey();
    }

    void location_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("location");
        QTest::newRow("this computer") << false << "anne" << "x" << "";
        QTest::newRow("a server") << true << "anne" << "" << "postgresql://anne@tm.example.org:5433/memory";
        QTest::newRow("with a password") << true << "anne" << "s3cret"
                                         << "postgresql://anne:s3cret@tm.example.org:5433/memory";
        QTest::newRow("the server's socket folder") << true << "anne" << "" << "SOCKET";
        QTest::newRow("characters a URL reserves") << true << "a@b" << "p:w/d"
                                                   << "postgresql://a%40b:p%3Aw%2Fd@tm.example.org:5433/memory";
    }
    void location()
    {
        QFETCH(bool, shared);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, location);
        TMemoryChoice choice{shared, QStringLiteral("tm.example.org"), 5433, QStringLiteral("memory"), user, false,
                             QString()};
        if (location == QLatin1String("SOCKET")) {
            choice.Host = QStringLiteral("/run/post gres");
            location = QStringLiteral("postgresql://anne@/memory?host=%2Frun%2Fpost%20gres&port=5433");
        }
        QCOMPARE(MemoryLocation(choice, password), location);
    }
};

QTEST_GUILESS_MAIN(TestMemorySettings)
#include "tst_memorysettings.moc"
