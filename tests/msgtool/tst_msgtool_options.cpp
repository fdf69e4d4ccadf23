// lexivane-msg's option of every command, --language, and the code pages it
// reads a file's texts in: those the editor keeps for the file.

#include "msgfile/MsgFile.h"
#include "msgtool/ToolOptions.h"
#include "settings/CodePageChoice.h"
#include "settings/ConfigUtils.h"
#include "settings/FileSettings.h"
#include "support/MsgTexts.h"
#include "support/RunMsgTool.h"
#include "support/TestEnvironment.h"

#include <QtTest>

#include <memory>

namespace {

// The message file holds the single byte 0xE9, which reads as é in windows-1252 and as й in
// windows-1251, so the text export writes shows which of these two pairs was used.
const CodePageNames Western{QStringLiteral("windows-1252"), QStringLiteral("IBM437")};
const CodePageNames Cyrillic{QStringLiteral("windows-1251"), QStringLiteral("IBM866")};

} // namespace

// Each test function starts with a fresh folder and a closed settings key (init), and cleanup
// undoes all of it, so no code-page choice or environment variable carries over from one row to
// the next.
class TestMsgToolOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Made anew for each row, so every row gets its own x.msg and its own stored settings.
        m_environment = std::make_unique<TestEnvironment>();
        AppIni().CloseKey();
        // The key is closed and opened again before each row, so the rows read and write the
        // tool's own settings from a clean start.
        AppIni().SetAppKey(LexivaneAppKey);
        m_file = m_environment->path(QStringLiteral("x.msg"));
        SaveMsgData(m_file, MakeStore({"arithm\xE9tique"}, 0x10));
    }
    void cleanup()
    {
        // Only some rows of codePagesOfTheFile set this variable; it is unset here so the rows
        // after them see the file's own or chosen code page again.
        qunsetenv("LEXIVANE_ANSI_CODEPAGE");
        AppIni().CloseKey();
        // Reset after the key is closed, so the folder goes only once nothing holds the settings
        // open.
        m_environment.reset();
    }

    // Anywhere on the command line ("FILE": the test's message file), or a
    // refusal as wrong usage.
    void languageOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("err");
        // The option is taken before the command name as well, and --version still ends with 0.
        QTest::newRow("before the command") << QStringList{"--language", "fr", "--version"} << 0 << "fr" << "";
        // "RU" is expected back as "ru", so the code is stored in lower case.
        QTest::newRow("among the files") << QStringList{"check", "--language", "RU", "FILE"} << 0 << "ru" << "";
        QTest::newRow("last") << QStringList{"check", "FILE", "--language", "de"} << 0 << "de" << "";
        QTest::newRow("not given") << QStringList{"--version"} << 0 << "" << "";
        QTest::newRow("a code of no language")
            << QStringList{"--language", "xx", "--version"} << 64 << ""
            << "lexivane-msg: \"xx\" is not the code of a language known here (such as fr, de or ru)\n";
        // An option with no value and an option given twice are both wrong usage: exit 64 with the
        // usage line, not the language message.
        QTest::newRow("without a code") << QStringList{"--version", "--language"} << 64 << ""
                                        << "lexivane-msg: wrong command line \"--version --language\"; try "
                                           "lexivane-msg --help\n";
        QTest::newRow("twice") << QStringList{"--language", "fr", "--language", "de", "--version"} << 64 << ""
                               << "lexivane-msg: wrong command line \"--language fr --language de --version\"; try "
                                  "lexivane-msg --help\n";
    }
    void languageOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, language);
        QFETCH(QString, err);
        // Rows can't know the folder, so the placeholder FILE becomes this row's message file.
        arguments.replaceInStrings(QStringLiteral("FILE"), m_file);
        const TToolResult result = RunTool(arguments);
        QCOMPARE(result.code, code);
        QCOMPARE(result.err, err);
        // Read in this process after the run; the "not given" row expects an empty value even
        // though the row before it set "de".
        QCOMPARE(MsgTool::ToolOptions().Language, language);
    }

    // Export shows the texts as the editor shows the file: in its own code
    // pages, else those chosen last; the environment variables win.
    void codePagesOfTheFile_data()
    {
        // Each row stores a pair for the file and a pair chosen last, and optionally sets the
        // environment variable; the expected text shows which of them won.
        QTest::addColumn<QString>("own");      // the file's own ANSI code page; empty: none
        QTest::addColumn<QString>("chosen");   // the one chosen last
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<QString>("text");
        QTest::newRow("its own") << "windows-1251" << "windows-1252" << QByteArray() << "arithmйtique";
        QTest::newRow("its own, Western") << "windows-1252" << "windows-1251" << QByteArray() << "arithmétique";
        QTest::newRow("the one chosen last") << "" << "windows-1251" << QByteArray() << "arithmйtique";
        // The file's own pair and the one chosen last are both Cyrillic, but the environment's
        // windows-1252 wins and the byte reads as é.
        QTest::newRow("the environment's") << "windows-1251" << "windows-1251" << QByteArray("windows-1252")
                                           << "arithmétique";
    }
    void codePagesOfTheFile()
    {
        QFETCH(QString, own);
        QFETCH(QString, chosen);
        QFETCH(QByteArray, environment);
        QFETCH(QString, text);
        // Any name but windows-1251 maps to the Western pair, so an empty or Western name gives
        // windows-1252 with IBM437.
        const auto pair = [](const QString &ansi) { return ansi == Cyrillic.Ansi ? Cyrillic : Western; };
        // An empty own leaves the file with no code pages of its own, so the choice stored next
        // decides.
        if (!own.isEmpty())
            SetFileCodePages(m_file, pair(own));
        StoreCodePageChoice(pair(chosen));
        if (!environment.isEmpty())
            qputenv("LEXIVANE_ANSI_CODEPAGE", environment);
        const QString csv = m_environment->path(QStringLiteral("x.csv"));
        QCOMPARE(RunTool({QStringLiteral("export"), m_file, csv}).code, 0);
        // The CSV is read back as UTF-8, and its whole content is shown if the expected word is
        // not in it.
        QVERIFY2(QString::fromUtf8(ReadWholeFile(csv)).contains(text), ReadWholeFile(csv).constData());
    }

private:
    std::unique_ptr<TestEnvironment> m_environment;
    QString m_file;
};

QTEST_GUILESS_MAIN(TestMsgToolOptions)
#include "tst_msgtool_options.moc"
