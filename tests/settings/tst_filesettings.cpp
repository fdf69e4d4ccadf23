// What is kept for each message file: its translation language and its code
// pages, each with the last choice as the default for a file without its
// own; a file saved under another name; a bounded list of files. Every test
// runs in a fresh temporary user folder.

#include "settings/CodePageChoice.h"
#include "settings/ConfigUtils.h"
#include "settings/FileSettings.h"
#include "support/TestEnvironment.h"

#include <QtTest>

#include <memory>

namespace {

// The pair offered with ANSI code page Ansi; empty: the desktop's language.
CodePageNames Pair(const QString &ansi)
{
    for (const TCodePageChoice &choice : CodePageChoices()) {
        if (choice.Pages.Ansi == ansi)
            return choice.Pages;
    }
    return {};
}

} // namespace

class TestFileSettings : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        AppIni().CloseKey();
        AppIni().SetAppKey(LexivaneAppKey);
    }
    void cleanup()
    {
        AppIni().CloseKey();
        m_env.reset();
    }

    // Choices made in turn ("a.msg=fr": file a.msg in the test's folder gets
    // French), then the language of one file.
    void languageOfAFile_data()
    {
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("language");
        QTest::newRow("nothing chosen") << QStringList{} << "a.msg" << "";
        QTest::newRow("its own") << QStringList{"a.msg=fr", "b.msg=ru"} << "a.msg" << "fr";
        QTest::newRow("the last chosen for a file without its own")
            << QStringList{"a.msg=fr", "b.msg=ru"} << "c.msg" << "ru";
        QTest::newRow("chosen again") << QStringList{"a.msg=fr", "a.msg=de"} << "a.msg" << "de";
        QTest::newRow("a name in other letters is another file")
            << QStringList{"A.msg=fr", "b.msg=ru"} << "a.msg" << "ru";
        QTest::newRow("a code in capitals") << QStringList{"a.msg=FR"} << "a.msg" << "fr";
    }
    void languageOfAFile()
    {
        QFETCH(QStringList, choices);
        QFETCH(QString, file);
        QFETCH(QString, language);
        for (const QString &choice : choices)
            SetTranslationLanguage(path(choice.section(QLatin1Char('='), 0, 0)), choice.section(QLatin1Char('='), 1));
        QCOMPARE(TranslationLanguage(path(file)), language);
    }

    // The same for the code pages ("a.msg=windows-1251": the Cyrillic pair;
    // "a.msg=": the desktop's language); "*=..." is the program-wide choice
    // as Options > Code page made it before files had their own.
    void codePagesOfAFile_data()
    {
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("ansi");
        QTest::newRow("nothing chosen") << QStringList{} << "a.msg" << "";
        QTest::newRow("the program-wide choice") << QStringList{"*=windows-1251"} << "a.msg" << "windows-1251";
        QTest::newRow("its own") << QStringList{"a.msg=windows-1252", "b.msg=windows-1251"} << "a.msg"
                                 << "windows-1252";
        QTest::newRow("the last chosen for a file without its own")
            << QStringList{"a.msg=windows-1252", "b.msg=windows-1251"} << "c.msg" << "windows-1251";
        QTest::newRow("the desktop's language as its own")
            << QStringList{"a.msg=", "b.msg=windows-1250"} << "a.msg" << "";
    }
    void codePagesOfAFile()
    {
        QFETCH(QStringList, choices);
        QFETCH(QString, file);
        QFETCH(QString, ansi);
        for (const QString &choice : choices) {
            const QString name = choice.section(QLatin1Char('='), 0, 0);
            const CodePageNames pages = Pair(choice.section(QLatin1Char('='), 1));
            if (name == QLatin1String("*"))
                StoreCodePageChoice(pages);
            else
                SetFileCodePages(path(name), pages);
        }
        const CodePageNames pages = FileCodePages(path(file));
        QCOMPARE(pages.Ansi, ansi);
        QCOMPARE(pages.Oem, Pair(ansi).Oem);
    }

    // lexivane-msg asks too: asking makes no settings.
    void askingWritesNothing()
    {
        QCOMPARE(TranslationLanguage(path(QStringLiteral("a.msg"))), QString());
        QCOMPARE(FileCodePages(path(QStringLiteral("a.msg"))).Ansi, QString());
        QCOMPARE(FilesIn(m_env->userDir()), QStringList());
    }

    // Saved under another name: the new name takes the file's own settings,
    // and loses those it had.
    void copiedToANewName()
    {
        const QString a = path(QStringLiteral("a.msg"));
        const QString b = path(QStringLiteral("b.msg"));
        SetTranslationLanguage(b, QStringLiteral("de"));
        SetFileCodePages(b, Pair(QStringLiteral("windows-1250")));
        SetTranslationLanguage(a, QStringLiteral("fr"));
        CopyFileSettings(a, b);
        SetTranslationLanguage(path(QStringLiteral("c.msg")), QStringLiteral("ru"));
        SetFileCodePages(path(QStringLiteral("c.msg")), Pair(QStringLiteral("windows-1251")));
        QCOMPARE(TranslationLanguage(b), QStringLiteral("fr"));
        QCOMPARE(FileCodePages(b).Ansi, QStringLiteral("windows-1251")); // a had no pair of its own
        QCOMPARE(TranslationLanguage(a), QStringLiteral("fr"));
    }

    // The files set last are kept, the oldest dropped with what it held.
    void boundedList()
    {
        const auto name = [this](int i) { return path(QStringLiteral("f%1.msg").arg(i)); };
        for (int i = 0; i <= MaxRememberedFiles; ++i)
            SetTranslationLanguage(name(i), i <= 2 ? QStringLiteral("fr") : QStringLiteral("de"));
        SetFileCodePages(name(1), Pair(QStringLiteral("windows-1252"))); // f1 set again: now the newest
        SetTranslationLanguage(name(MaxRememberedFiles + 1), QStringLiteral("de"));
        QCOMPARE(TranslationLanguage(name(0)), QStringLiteral("de"));
        QCOMPARE(TranslationLanguage(name(1)), QStringLiteral("fr"));
        QCOMPARE(TranslationLanguage(name(2)), QStringLiteral("de"));
        const QByteArray hive = ReadWholeFile(m_env->userDir() + QStringLiteral("/HKEY_CURRENT_USER.reg"));
        QVERIFY(!hive.contains(QFile::encodeName(name(0))) && !hive.contains(QFile::encodeName(name(2))));
        QCOMPARE(hive.count("\"FileName\"="), qsizetype(MaxRememberedFiles));
    }

private:
    QString path(const QString &name) const { return m_env->path(name); }

    std::unique_ptr<TestEnvironment> m_env;
};

QTEST_GUILESS_MAIN(TestFileSettings)
#include "tst_filesettings.moc"
