// The dialog entry points reach whichever dialogs are plugged in, and fail
// clearly when none are.

#include "session/DialogEntryPoints.h"
#include "support/ScriptedDialogs.h"

#include <QtTest>

class TestDialogEntryPoints : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With no ScriptedDialogs alive no dialogs are plugged in, so each entry point throws
    // EDialogError instead of answering.
    void withoutDialogsEveryEntryPointFails()
    {
        QByteArray text("x");
        bool oem = false;
        QString name;
        QVERIFY_THROWS_EXCEPTION(EDialogError, EditText(text, {}, oem));
        QVERIFY_THROWS_EXCEPTION(EDialogError, SelectMessageFile(name));
        QVERIFY_THROWS_EXCEPTION(EDialogError, ExecuteFontSetup());
        QVERIFY_THROWS_EXCEPTION(EDialogError, EnterString({}, {}, name, {}, false));
        QVERIFY_THROWS_EXCEPTION(EDialogError, ShowAboutBox());
        QVERIFY_THROWS_EXCEPTION(EDialogError, SelectTranslationLanguage(name));
        // The throw comes before Text is touched.
        QCOMPARE(text, QByteArray("x"));
    }

    void scriptedAnswersReachTheCaller()
    {
        // Constructing ScriptedDialogs plugs it in; only calls with a handler set get a scripted
        // answer.
        ScriptedDialogs dialogs;
        dialogs.OnEditText = [](QByteArray &text, const QByteArray &, bool &oem) {
            text = "edited";
            oem = true;
            return true;
        };
        dialogs.OnEnterString = [](QString &text) {
            text = QStringLiteral(" 1F ");
            return true;
        };
        QByteArray text("old");
        bool oem = false;
        QVERIFY(EditText(text, "original", oem));
        QCOMPARE(text, QByteArray("edited"));
        QVERIFY(oem);
        QCOMPARE(dialogs.EditTextCalls.size(), 1);
        // The recorded call holds the text as passed in, before the script replaced it.
        QCOMPARE(dialogs.EditTextCalls[0].Text, QByteArray("old"));
        QCOMPARE(dialogs.EditTextCalls[0].Original, QByteArray("original"));

        QString answer = QStringLiteral("7");
        QVERIFY(EnterString(QStringLiteral("Caption"), QStringLiteral("Prompt"), answer, QStringLiteral("Form1.GotoDialog"), false));
        QCOMPARE(answer, QStringLiteral(" 1F "));
        QCOMPARE(dialogs.EnterStringCalls[0].Text, QStringLiteral("7"));
        QCOMPARE(dialogs.EnterStringCalls[0].HelpKey, QStringLiteral("Form1.GotoDialog"));

        // Unscripted questions are cancelled and change nothing.
        QString name = QStringLiteral("kept");
        // With no OnSelectMessageFile handler the script cancels: false, and Name keeps its value.
        QVERIFY(!SelectMessageFile(name));
        QCOMPARE(name, QStringLiteral("kept"));
        QVERIFY(!ExecuteFontSetup());
        ShowAboutBox();
        // Each call is counted whether or not it had a handler.
        QCOMPARE(dialogs.SelectMessageFileCalls, 1);
        QCOMPARE(dialogs.FontSetupCalls, 1);
        QCOMPARE(dialogs.AboutBoxCalls, 1);
    }

    void scriptIsUnpluggedWhenItEnds()
    {
        {
            ScriptedDialogs dialogs;
            QString name;
            // Inside the block the script cancels; once its destructor has run the same call
            // throws again, so the script unplugs itself when it ends.
            QVERIFY(!SelectMessageFile(name));
        }
        QString name;
        QVERIFY_THROWS_EXCEPTION(EDialogError, SelectMessageFile(name));
    }
};

QTEST_GUILESS_MAIN(TestDialogEntryPoints)
#include "tst_dialogentrypoints.moc"
