// The input prompt: when OK may be pressed, what the caller gets back on OK
// and on Cancel, Escape or the close box, its help topic, and its texts from
// the language table.

#include "dialogs/Unit6.h"
#include "forms/Components.h"
#include "forms/FormTranslation.h"
#include "help/HelpUtils.h"
#include "support/ModalDriver.h"
#include "support/RecordedHelp.h"
#include "support/TestEnvironment.h"
#include "uitext/EnglishMsg.h"
#include "uitext/LangUtils.h"
#include "uitext/MsgRes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

void PressKey(TStringEnterForm *form, Qt::Key key)
{
    QTest::keyClick(form->Edit1, key);
}

} // namespace

class TestUnit6 : public QObject
{
    Q_OBJECT

private:
    TestEnvironment m_environment;
    // Each help request from the dialog is expected to appear in Calls as one string, such as
    // "topic Form1.GotoDialog"; init empties it before every test, so counts start at zero.
    TRecordedHelp m_help;

private Q_SLOTS:
    void initTestCase()
    {
        // The English table is added first so that GetMsg and the form translation have the texts
        // compared in callerSetsCaptionPromptAndHelpKey and englishTable.
        AddLanguage(QLatin1String(EnglishLanguageEntry), EnglishTable());
        // The TEST language overrides just the Cancel and Help captions;
        // theEntryPointTranslatesTheDialog switches to it to show that EnterString applies the
        // current table while the caption passed in stays as given.
        AddLanguage(QStringLiteral("TEST=Test"),
                    QStringLiteral("StringEnterForm.CancelBtn.Caption=Abbrechen\n"
                                   "StringEnterForm.HelpBtn.Caption=&Hilfe\n"));
    }

    void init()
    {
        // Every test starts in English, because theEntryPointTranslatesTheDialog leaves TEST
        // selected.
        SetLanguage(QStringLiteral("ENGLISH"));
        // Emptied so withoutHelpKeyHelpDoesNothing cannot see calls left over from an earlier
        // test.
        m_help.Calls.clear();
    }

    void design()
    {
        // A form straight from its constructor, before Prepare: each named component must exist as
        // a child, and OwnerForm must report this form as its owner.
        TStringEnterForm form;
        QCOMPARE(form.objectName(), QStringLiteral("StringEnterForm"));
        for (const char *name : {"Label1", "Edit1", "OKBtn", "CancelBtn", "HelpBtn", "ContextHelp1"}) {
            QObject *component = form.findChild<QObject *>(QLatin1String(name));
            QVERIFY2(component, name);
            QCOMPARE(OwnerForm(component), &form);
        }
        // OK must be the default button, which is what lets Return in the edit box press it in the
        // later tests.
        QCOMPARE(form.OKBtn->text(), QStringLiteral("OK"));
        QVERIFY(form.OKBtn->isDefault());
        // The form carries no help context of its own; help for the dialog goes through
        // ContextHelp1's default context, which the caller sets.
        QCOMPARE(HelpContextOf(&form), 0);
        QCOMPARE(form.font().family(), QStringLiteral("Arial"));
        QCOMPARE(form.font().pixelSize(), 13);
        // Fixed border, at least the design size.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        // Only lower bounds, so a larger font or style may grow the form, but the test fails below
        // the design size of 347 by 106.
        QVERIFY(form.width() >= 347);
        QVERIFY(form.height() >= 106);
    }

    void tabOrder()
    {
        TStringEnterForm form;
        // The initial text "x" enables OK; a disabled OK could not take focus and would drop out
        // of the Tab cycle.
        form.Prepare(QStringLiteral("Caption"), QStringLiteral("Prompt"), QStringLiteral("x"), QString(), false);
        form.show();
        // The form is activated and waited for first, since focus changes and Tab moves only take
        // effect in the active window.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.Edit1->setFocus();
        QCOMPARE(QApplication::focusWidget(), form.Edit1);
        // Tab from the edit box must visit OK, Cancel and Help in that order and then wrap back to
        // the edit box.
        const QList<QWidget *> expected = {form.OKBtn, form.CancelBtn, form.HelpBtn, form.Edit1};
        for (QWidget *next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    // OK starts enabled when the text holds a character that is not blank or control, or when
    // empty text is allowed; tab, \x01, \x1F, \x7F and the no-break space all count as blank,
    // while "." counts as text, and " \t1F  " passes because of "1F".
    void okFollowsTheInitialText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("allowEmpty");
        QTest::addColumn<bool>("enabled");

        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("empty, empty allowed") << "" << true << true;
        QTest::newRow("two blanks") << "  " << false << false;
        QTest::newRow("two blanks, empty allowed") << "  " << true << true;
        QTest::newRow("tab and control characters") << "\t\x01\x1F" << false << false;
        QTest::newRow("delete character") << "\x7F" << false << false;
        QTest::newRow("no-break space") << "\u00A0 " << false << false;
        QTest::newRow("text") << "1F" << false << true;
        QTest::newRow("text between blanks") << " \t1F  " << false << true;
        QTest::newRow("text, empty allowed") << "1F" << true << true;
        QTest::newRow("punctuation") << "." << false << true;
    }

    void okFollowsTheInitialText()
    {
        QFETCH(QString, text);
        QFETCH(bool, allowEmpty);
        QFETCH(bool, enabled);
        TStringEnterForm form;
        // Checked first on a form prepared by hand, then through EnterString, where the callback
        // records OK's state on the shown dialog and leaves with Escape, so EnterString returns
        // false.
        form.Prepare(QStringLiteral("Caption"), QStringLiteral("Prompt"), text, QString(), allowEmpty);
        QCOMPARE(form.OKBtn->isEnabled(), enabled);
        QCOMPARE(form.Edit1->text(), text);
        QCOMPARE(form.AllowEmpty, allowEmpty);

        // Through the entry point: OK's first state as the user sees it.
        bool seen = !enabled;
        // A copy, since EnterString takes the text by reference and writes the answer back on OK.
        QString answer = text;
        TModalDriver<TStringEnterForm> driver([&](TStringEnterForm *shown) {
            seen = shown->OKBtn->isEnabled();
            PressKey(shown, Qt::Key_Escape);
        });
        QVERIFY(!TStringEnterForm::EnterString(QStringLiteral("Caption"), QStringLiteral("Prompt"), answer, QString(),
                                               allowEmpty));
        QVERIFY(driver.Clean());
        QCOMPARE(seen, enabled);
    }

    void okFollowsTyping()
    {
        TStringEnterForm form;
        // OK is re-checked on every edit, not just in Prepare: "1F" enables it, one Backspace
        // leaves "1" and keeps it enabled, the second empties the box and disables it, three
        // blanks keep it disabled, and "x" after them enables it again.
        form.Prepare(QStringLiteral("Caption"), QStringLiteral("Prompt"), QString(), QString(), false);
        form.show();
        QVERIFY(!form.OKBtn->isEnabled());
        QTest::keyClicks(form.Edit1, QStringLiteral("1F"));
        QVERIFY(form.OKBtn->isEnabled());
        QTest::keyClick(form.Edit1, Qt::Key_Backspace);
        QVERIFY(form.OKBtn->isEnabled());
        QTest::keyClick(form.Edit1, Qt::Key_Backspace);
        QVERIFY(!form.OKBtn->isEnabled());
        QTest::keyClicks(form.Edit1, QStringLiteral("   "));
        QVERIFY(!form.OKBtn->isEnabled());
        QTest::keyClicks(form.Edit1, QStringLiteral("x"));
        QVERIFY(form.OKBtn->isEnabled());
        // clear() changes the text without any key press, and OK must still follow it.
        form.Edit1->clear();
        QVERIFY(!form.OKBtn->isEnabled());
    }

    void enterPressesOkOnlyWhileEnabled()
    {
        TStringEnterForm form;
        form.Prepare(QStringLiteral("Caption"), QStringLiteral("Prompt"), QStringLiteral("  "), QString(), false);
        form.show();
        // Return on blanks must leave the dialog open, and so must a direct accept() call, so the
        // rule holds however accept is reached.
        QTest::keyClick(form.Edit1, Qt::Key_Return);
        QVERIFY(form.isVisible());
        form.accept();
        QVERIFY(form.isVisible());
        // The text becomes "  7", which holds a non-blank character, so this Return closes the
        // dialog with Accepted.
        QTest::keyClicks(form.Edit1, QStringLiteral("7"));
        QTest::keyClick(form.Edit1, Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }

    void answers_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("close");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("expected");

        // The switch in answers matches these as the literals 0 to 4, so this order must not
        // change.
        enum { Enter, OkButton, Escape, CancelButton, CloseBox };
        QTest::newRow("typed, Enter") << "" << "1F" << int(Enter) << true << "1F";
        // Leading and trailing blanks come back exactly as typed; the answer is not trimmed.
        QTest::newRow("blanks kept") << "" << "  1F  " << int(Enter) << true << "  1F  ";
        QTest::newRow("initial text, OK button") << "ABC" << "" << int(OkButton) << true << "ABC";
        // Typed text goes after the initial text because the callback moves the cursor to the end
        // first: "AB" plus "C " gives "ABC ".
        QTest::newRow("appended, OK button") << "AB" << "C " << int(OkButton) << true << "ABC ";
        // On any cancel the caller's string keeps its initial value, even though "XYZ" was typed.
        QTest::newRow("Escape") << "orig" << "XYZ" << int(Escape) << false << "orig";
        QTest::newRow("Cancel button") << "orig" << "XYZ" << int(CancelButton) << false << "orig";
        QTest::newRow("close box") << "orig" << "XYZ" << int(CloseBox) << false << "orig";
        // Blanks with empty text not allowed: Return is refused, the callback then presses Escape,
        // so the result is false, the text stays "  " and openAfterEnter ends up true.
        QTest::newRow("blank: Enter ignored, then Escape") << "  " << "" << int(Enter) << false << "  ";
    }

    void answers()
    {
        QFETCH(QString, initial);
        QFETCH(QString, typed);
        QFETCH(int, close);
        QFETCH(bool, confirmed);
        QFETCH(QString, expected);

        QString text = initial;
        bool openAfterEnter = false;
        TModalDriver<TStringEnterForm> driver([&](TStringEnterForm *form) {
            // Focus plus end(false) puts the cursor after the initial text with nothing selected,
            // so keyClicks appends instead of replacing a selection.
            form->Edit1->setFocus();
            form->Edit1->end(false);
            QTest::keyClicks(form->Edit1, typed);
            switch (close) {
            case 0:
                PressKey(form, Qt::Key_Return);
                // Records whether the refused Return left the dialog open; the Escape that follows
                // lets EnterString return in that row.
                openAfterEnter = form->isVisible();
                if (openAfterEnter)
                    PressKey(form, Qt::Key_Escape);
                break;
            case 1:
                QTest::mouseClick(form->OKBtn, Qt::LeftButton);
                break;
            case 2:
                PressKey(form, Qt::Key_Escape);
                break;
            case 3:
                QTest::mouseClick(form->CancelBtn, Qt::LeftButton);
                break;
            default:
                // The close box is simulated with close() and must count as a cancel.
                form->close();
                break;
            }
        });
        const bool result = TStringEnterForm::EnterString(QStringLiteral("Caption"), QStringLiteral("Prompt"), text,
                                                          QStringLiteral("Help.Key"), false);
        QVERIFY(driver.Clean());
        QCOMPARE(result, confirmed);
        QCOMPARE(text, expected);
        // openAfterEnter may be true only in an Enter row that did not confirm.
        QCOMPARE(openAfterEnter, close == 0 && !confirmed);
    }

    void callerSetsCaptionPromptAndHelpKey()
    {
        // As the go-to command asks.
        QString text;
        QString caption, prompt, helpKey, cancel, help;
        bool allowEmpty = true;
        bool promptWhole = false;
        QStringList helpCalls;
        // Everything is read from the live dialog; Help is then clicked and F1 pressed in the edit
        // box, and the help calls are copied before Escape closes the dialog.
        TModalDriver<TStringEnterForm> driver([&](TStringEnterForm *form) {
            caption = form->windowTitle();
            prompt = form->Label1->text();
            // The label must be at least as wide as the prompt's rendered advance, so the prompt
            // is not cut off.
            promptWhole = form->Label1->width() >= form->Label1->fontMetrics().horizontalAdvance(prompt);
            helpKey = form->ContextHelp1->DefaultContext();
            allowEmpty = form->AllowEmpty;
            cancel = form->CancelBtn->text();
            help = form->HelpBtn->text();
            QTest::mouseClick(form->HelpBtn, Qt::LeftButton);
            QTest::keyClick(form->Edit1, Qt::Key_F1);
            helpCalls = m_help.Calls;
            PressKey(form, Qt::Key_Escape);
        });
        // Caption and prompt come from the message table through GetMsg, with "Form1.GotoDialog"
        // as the help key.
        QVERIFY(!TStringEnterForm::EnterString(GetMsg(QStringLiteral("GotoLineCaption")),
                                               GetMsg(QStringLiteral("GotoLinePrompt")), text,
                                               QStringLiteral("Form1.GotoDialog"), false));
        QVERIFY(driver.Clean());
        QCOMPARE(caption, QStringLiteral("Enter a message identifier to go to"));
        QCOMPARE(prompt, QStringLiteral("Message ID (hex) or error number"));
        QVERIFY(promptWhole);
        QCOMPARE(helpKey, QStringLiteral("Form1.GotoDialog"));
        QCOMPARE(allowEmpty, false);
        QCOMPARE(cancel, QStringLiteral("Cancel"));
        QCOMPARE(help, QStringLiteral("&Help"));
        // Two identical entries: one from the Help button and one from F1, each naming the
        // caller's key.
        QCOMPARE(helpCalls, (QStringList{QStringLiteral("topic Form1.GotoDialog"), QStringLiteral("topic Form1.GotoDialog")}));
    }

    void withoutHelpKeyHelpDoesNothing()
    {
        TStringEnterForm form;
        // An empty help key is passed; clicking Help must then record no call and leave the dialog
        // open.
        form.Prepare(QStringLiteral("Caption"), QStringLiteral("Prompt"), QString(), QString(), false);
        form.show();
        QTest::mouseClick(form.HelpBtn, Qt::LeftButton);
        QVERIFY(m_help.Calls.isEmpty());
        QVERIFY(form.isVisible());
    }

    void theEntryPointTranslatesTheDialog()
    {
        // EnterString must show TEST's Cancel and Help captions, while the window title stays the
        // caption passed in.
        SetLanguage(QStringLiteral("TEST"));
        QString cancel, help, caption;
        QString text = QStringLiteral("1");
        TModalDriver<TStringEnterForm> driver([&](TStringEnterForm *form) {
            cancel = form->CancelBtn->text();
            help = form->HelpBtn->text();
            caption = form->windowTitle();
            PressKey(form, Qt::Key_Escape);
        });
        QVERIFY(!TStringEnterForm::EnterString(QStringLiteral("Go"), QStringLiteral("ID"), text, QString(), false));
        QVERIFY(driver.Clean());
        QCOMPARE(cancel, QStringLiteral("Abbrechen"));
        QCOMPARE(help, QStringLiteral("&Hilfe"));
        QCOMPARE(caption, QStringLiteral("Go"));
    }

    void englishTable()
    {
        TStringEnterForm form;
        form.Prepare(QStringLiteral("My caption"), QStringLiteral("My prompt"), QString(), QString(), false);
        // The captions are overwritten with "-" first, so only TranslateForm can bring back
        // "Cancel" and "&Help"; the caption and prompt set by Prepare must survive translation.
        form.CancelBtn->setText(QStringLiteral("-"));
        form.HelpBtn->setText(QStringLiteral("-"));
        QVERIFY_THROWS_NO_EXCEPTION(TranslateForm(&form));
        QCOMPARE(form.CancelBtn->text(), QStringLiteral("Cancel"));
        QCOMPARE(form.HelpBtn->text(), QStringLiteral("&Help"));
        QCOMPARE(form.OKBtn->text(), QStringLiteral("OK"));
        QCOMPARE(form.windowTitle(), QStringLiteral("My caption"));
        QCOMPARE(form.Label1->text(), QStringLiteral("My prompt"));
    }
};

QTEST_MAIN(TestUnit6)
#include "tst_unit6.moc"
