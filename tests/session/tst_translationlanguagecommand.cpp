// Options > Translation language... as the session decides it: the language
// chosen is remembered for the file, and the question whether to switch the
// code pages comes only when the language's usual pair is not the one the
// file is shown in.

#include "session/TranslationLanguageCommand.h"
#include "settings/CodePageChoice.h"
#include "settings/ConfigUtils.h"
#include "settings/FileSettings.h"
#include "support/EnglishTable.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestEnvironment.h"

#include <QtTest>

#include <memory>

// Registers TModalResult with the meta-type system so that QFETCH can carry the scripted answer as
// a data column.
Q_DECLARE_METATYPE(TModalResult)

class TestTranslationLanguageCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { UseEnglishTable(); }
    // Each test gets a fresh environment. The global store's key is closed before the program key
    // is set again, so the next access opens it in this test's folder and not in one left from an
    // earlier test.
    void init()
    {
        m_environment = std::make_unique<TestEnvironment>();
        AppIni().CloseKey();
        AppIni().SetAppKey(LexivaneAppKey);
        m_file = m_environment->path(QStringLiteral("x.msg"));
    }
    void cleanup()
    {
        // The "env" row sets this variable. Clearing it keeps it from deciding the code pages of
        // the rows after it.
        qunsetenv("LEXIVANE_ANSI_CODEPAGE");
        AppIni().CloseKey();
        m_environment.reset();
    }

    // Rows are read with the remembered language already "de". A file's own pair takes effect only
    // when shownIn names it exactly. Example: in "Polish on the pair chosen last" the file has no
    // pair of its own and windows-1252 is stored as the last choice. Polish is then asked about,
    // and the answer yes switches to windows-1250.
    void chooseLanguage_data()
    {
        // The file's own ANSI code page; after "*" the one chosen last, which
        // a file without its own is shown in; "env": the environment's.
        QTest::addColumn<QString>("shownIn");
        QTest::addColumn<QString>("chosen");  // empty: the dialog cancelled
        QTest::addColumn<TModalResult>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("switchedTo"); // empty: no switch
        const TModalResult yes = TModalResult::mrYes;
        const TModalResult no = TModalResult::mrNo;
        QTest::newRow("French on a Cyrillic file, yes") << "windows-1251" << "fr" << yes << true << "windows-1252";
        QTest::newRow("French on a Cyrillic file, no") << "windows-1251" << "fr" << no << true << "";
        QTest::newRow("Russian on a Cyrillic file") << "windows-1251" << "ru" << yes << false << "";
        QTest::newRow("Polish on the pair chosen last") << "*windows-1252" << "pl" << yes << true << "windows-1250";
        QTest::newRow("French on the pair chosen last") << "*windows-1252" << "fr" << yes << false << "";
        QTest::newRow("the environment chooses") << "env" << "ru" << yes << false << "";
        QTest::newRow("cancelled") << "windows-1251" << "" << yes << false << "";
    }
    void chooseLanguage()
    {
        QFETCH(QString, shownIn);
        QFETCH(QString, chosen);
        QFETCH(TModalResult, answer);
        QFETCH(bool, asked);
        QFETCH(QString, switchedTo);
        // German is remembered first, so the dialog must be offered "de", and a cancel must leave
        // "de" in place.
        SetTranslationLanguage(m_file, QStringLiteral("de"));
        // A plain ANSI name pins that pair to the file. A name after "*" stores the pair as the
        // last choice, and the file keeps no pair of its own. "env" matches neither branch, so the
        // file and the stored choice both stay empty.
        for (const TCodePageChoice &choice : CodePageChoices()) {
            if (choice.Pages.Ansi == shownIn)
                SetFileCodePages(m_file, choice.Pages);
            if (QLatin1Char('*') + choice.Pages.Ansi == shownIn)
                StoreCodePageChoice(choice.Pages);
        }
        // With no file pair and no stored choice, the pair comes from this variable, and the row
        // expects Russian to be taken with no question.
        if (shownIn == QLatin1String("env"))
            qputenv("LEXIVANE_ANSI_CODEPAGE", "windows-1252");
        ScriptedDialogs dialogs;
        // The scripted dialog hands back the row's code. An empty code stands for a cancel, so it
        // returns false.
        dialogs.OnSelectTranslationLanguage = [&chosen](QString &code) {
            code = chosen;
            return !chosen.isEmpty();
        };
        ScriptedMessageBoxes boxes;
        // Rows that expect no question still set an answer, so only the box count below shows
        // whether the question was put.
        boxes.Answer(answer);

        const TLanguageChoice choice = ChooseTranslationLanguage(m_file);
        // The dialog is opened exactly once, and it is given the language remembered before.
        QCOMPARE(dialogs.SelectTranslationLanguageCalls, QStringList{QStringLiteral("de")});
        QCOMPARE(choice.Language, chosen);
        // A cancel keeps "de", and any chosen language is stored for the file.
        QCOMPARE(TranslationLanguage(m_file), chosen.isEmpty() ? QStringLiteral("de") : chosen);
        QCOMPARE(boxes.Count(), asked ? 1 : 0);
        // A pair comes back only after a yes to the question. A no, no question at all, or a
        // cancel leaves it empty.
        QCOMPARE(choice.CodePages.has_value(), !switchedTo.isEmpty());
        if (choice.CodePages)
            QCOMPARE(choice.CodePages->Ansi, switchedTo);
    }

    void questionNamesBothPairs()
    {
        // The file is pinned to a pair that differs from the one French usually uses, so the
        // question must come.
        SetFileCodePages(m_file, {QStringLiteral("windows-1251"), QStringLiteral("IBM866")});
        ScriptedDialogs dialogs;
        dialogs.OnSelectTranslationLanguage = [](QString &code) {
            code = QStringLiteral("fr");
            return true;
        };
        ScriptedMessageBoxes boxes;
        // The answer is no, so nothing switches, yet the text of the question is still recorded.
        boxes.Answer(TModalResult::mrNo);
        (void)ChooseTranslationLanguage(m_file);
        QCOMPARE(boxes.Last().Kind, TMsgDlgType::mtConfirmation);
        // The text names the language with its code, its usual pair and the file's current pair,
        // in that order.
        QCOMPARE(boxes.Last().Text,
                 QStringLiteral("French (fr) is usually written in the code pages windows-1252 and IBM437, but this "
                                "file is shown in windows-1251 and IBM866. Show it in windows-1252 and IBM437?"));
    }

private:
    // Owned per test: it is created in init and dropped in cleanup, so no file or setting outlives
    // a test.
    std::unique_ptr<TestEnvironment> m_environment;
    QString m_file;
};

QTEST_GUILESS_MAIN(TestTranslationLanguageCommand)
#include "tst_translationlanguagecommand.moc"
