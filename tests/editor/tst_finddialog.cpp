// The find dialog on the screen: its controls and captions, driven with keys
// and the mouse; help requests reach a recorded help service.

#include "editor/FindDialog.h"
#include "forms/FormTranslation.h"
#include "help/HelpUtils.h"
#include "support/RecordedHelp.h"
#include "support/TestEnvironment.h"
#include "uitext/EnglishMsg.h"
#include "uitext/LangUtils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const TestEnvironment ProcessEnvironment;

// A dialog on the screen with its find text focused, and a spy on its find
// requests.
struct TShownDialog
{
    // The spy is connected to Dialog's FindRequested signal here, so it counts every find request
    // from construction on. Dialog is shown at once, but tests still wait on Ready before they
    // send keys.
    TShownDialog()
        : Requests(&Dialog, &TFindDialog::FindRequested)
    {
        Dialog.Show();
    }

    // Tests wrap this in QVERIFY before typing. Key clicks go to FindWhatEdit, so both the exposed
    // window and the edit's focus are needed, or early keystrokes could be lost.
    bool Ready()
    {
        return QTest::qWaitForWindowExposed(&Dialog) && Dialog.FindWhatEdit->hasFocus();
    }

    // Declared before Requests on purpose: members are built in declaration order, and the spy's
    // constructor takes &Dialog, so the dialog must already exist.
    TFindDialog Dialog;
    QSignalSpy Requests;
};

} // namespace

class TestFindDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Registers the English table once for the whole run. englishCaptions later selects it by
        // the name "ENGLISH".
        AddLanguage(QString::fromLatin1(EnglishLanguageEntry), EnglishTable());
    }

    void controls()
    {
        TFindDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("FindDialog1"));
        QCOMPARE(dialog.isModal(), false);
        QCOMPARE(dialog.windowModality(), Qt::NonModal);
        // Context 1 is the number the help tests expect the recorded service to receive, as the
        // entry "context 1".
        QCOMPARE(HelpContextOf(&dialog), 1);
        QCOMPARE(dialog.font().family(), QStringLiteral("Arial"));
        QCOMPARE(dialog.font().pixelSize(), 13);
        QCOMPARE(dialog.FindWhatLabel->buddy(), dialog.FindWhatEdit);
        // Find Next is the default button. The Return and keypad Enter rows of enterAsksToFind
        // check what this does.
        QVERIFY(dialog.FindNextButton->isDefault());
        // Downward only: no options of the platform's dialog.
        QVERIFY(dialog.findChildren<QCheckBox *>().isEmpty());
        QVERIFY(dialog.findChildren<QRadioButton *>().isEmpty());
        // Three buttons in all: Find Next, Cancel and Help, the same three whose captions
        // englishCaptions checks.
        QCOMPARE(dialog.findChildren<QAbstractButton *>().size(), 3);
        QCOMPARE(dialog.FindText(), QString());
        // An empty find text starts with Find Next disabled. findNextEnabled checks the same rule
        // after real typing, and findNextFollowsTheText checks it after text set from code.
        QVERIFY(!dialog.FindNextButton->isEnabled());
    }

    // The language table has no rows for the dialog: its built-in English
    // captions stay, and applying the table raises nothing.
    void englishCaptions()
    {
        TFindDialog dialog;
        // The language is selected before TranslateForm, which applies the selected table to the
        // dialog's widgets.
        SetLanguage(QStringLiteral("ENGLISH"));
        TranslateForm(&dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Find"));
        // The ampersand marks the mnemonic letter. Because the label's buddy is the find edit,
        // Alt+N moves focus to the edit.
        QCOMPARE(dialog.FindWhatLabel->text(), QStringLiteral("Fi&nd what:"));
        QCOMPARE(dialog.FindNextButton->text(), QStringLiteral("&Find Next"));
        QCOMPARE(dialog.CancelButton->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog.HelpButton->text(), QStringLiteral("&Help"));
    }

    void findNextEnabled_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("nothing typed") << "" << 0 << false;
        QTest::newRow("a letter") << "a" << 0 << true;
        // A lone blank enables the button, so the rule is about an empty text, not a trimmed one.
        QTest::newRow("a blank is a find text") << " " << 0 << true;
        // "ab" followed by two backspaces leaves "", so the button is disabled. The next row uses
        // one backspace, which leaves "a", so it stays enabled.
        QTest::newRow("typed and erased") << "ab" << 2 << false;
        QTest::newRow("partly erased") << "ab" << 1 << true;
    }
    void findNextEnabled()
    {
        QFETCH(QString, typed);
        QFETCH(int, backspaces);
        QFETCH(bool, enabled);
        TShownDialog shown;
        QVERIFY(shown.Ready());
        // keyClicks with an empty string sends no keys. The "nothing typed" row therefore checks
        // the starting state of a dialog that is really on the screen.
        QTest::keyClicks(shown.Dialog.FindWhatEdit, typed);
        for (int i = 0; i < backspaces; ++i)
            QTest::keyClick(shown.Dialog.FindWhatEdit, Qt::Key_Backspace);
        QCOMPARE(shown.Dialog.FindNextButton->isEnabled(), enabled);
    }

    void enterAsksToFind_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("requests");
        QTest::newRow("Return with a text") << "abc" << int(Qt::Key_Return) << 1;
        QTest::newRow("Enter with a text") << "abc" << int(Qt::Key_Enter) << 1;
        // Without a text, Find Next is disabled, and Return produces no request at all.
        QTest::newRow("Return without a text") << "" << int(Qt::Key_Return) << 0;
    }
    void enterAsksToFind()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(int, requests);
        TShownDialog shown;
        QVERIFY(shown.Ready());
        QTest::keyClicks(shown.Dialog.FindWhatEdit, typed);
        // The numeric keypad's Enter key carries KeypadModifier. Return is sent with no modifier,
        // so both physical keys are covered.
        QTest::keyClick(shown.Dialog.FindWhatEdit, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(shown.Requests.size(), requests);
        // FindText returns exactly what was typed, including the empty text in the row that has no
        // text.
        QCOMPARE(shown.Dialog.FindText(), typed);
        // The dialog stays open for the next search.
        QVERIFY(shown.Dialog.isVisible());
    }

    void findNextButtonAsksToFind()
    {
        TShownDialog shown;
        QVERIFY(shown.Ready());
        QTest::keyClicks(shown.Dialog.FindWhatEdit, QStringLiteral("needle"));
        QTest::mouseClick(shown.Dialog.FindNextButton, Qt::LeftButton);
        // Two clicks give two requests, because a find does not close the dialog and each click
        // emits once.
        QTest::mouseClick(shown.Dialog.FindNextButton, Qt::LeftButton);
        QCOMPARE(shown.Requests.size(), 2);
        QVERIFY(shown.Dialog.isVisible());
        QCOMPARE(shown.Dialog.FindText(), QStringLiteral("needle"));
    }

    void closesWithoutFinding_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel button") << false;
        QTest::newRow("Escape") << true;
    }
    void closesWithoutFinding()
    {
        QFETCH(bool, escape);
        TShownDialog shown;
        QVERIFY(shown.Ready());
        QTest::keyClicks(shown.Dialog.FindWhatEdit, QStringLiteral("abc"));
        // Escape goes to the edit that has focus. Cancel is clicked with the mouse. Both must hide
        // the dialog without a request.
        if (escape)
            QTest::keyClick(shown.Dialog.FindWhatEdit, Qt::Key_Escape);
        else
            QTest::mouseClick(shown.Dialog.CancelButton, Qt::LeftButton);
        QVERIFY(!shown.Dialog.isVisible());
        QCOMPARE(shown.Requests.size(), 0);
    }

    // The text stays for the next showing, selected so that typing replaces
    // it, and Find Next is ready for it.
    void keepsTheText()
    {
        TShownDialog shown;
        QVERIFY(shown.Ready());
        QTest::keyClicks(shown.Dialog.FindWhatEdit, QStringLiteral("kept"));
        // Cancel hides the dialog but does not clear the text, as the next comparison shows.
        QTest::mouseClick(shown.Dialog.CancelButton, Qt::LeftButton);
        QVERIFY(!shown.Dialog.isVisible());
        QCOMPARE(shown.Dialog.FindText(), QStringLiteral("kept"));

        // The next command comes from the event loop.
        QCoreApplication::processEvents();
        // Show on a hidden dialog must select the whole kept text; the check right after it
        // confirms this.
        shown.Dialog.Show();
        QVERIFY(shown.Ready());
        QCOMPARE(shown.Dialog.FindWhatEdit->selectedText(), QStringLiteral("kept"));
        QVERIFY(shown.Dialog.FindNextButton->isEnabled());
        QTest::keyClick(shown.Dialog.FindWhatEdit, Qt::Key_Return);
        QCOMPARE(shown.Requests.size(), 1);
        // The selected "kept" is replaced by "new", not added to, because typing overwrites a
        // selection.
        QTest::keyClicks(shown.Dialog.FindWhatEdit, QStringLiteral("new"));
        QCOMPARE(shown.Dialog.FindText(), QStringLiteral("new"));
    }

    void findNextFollowsTheText()
    {
        TFindDialog dialog;
        // setText from code, with the dialog never shown, still updates Find Next. The button
        // follows the text itself, not key events.
        dialog.FindWhatEdit->setText(QStringLiteral("preset"));
        QCOMPARE(dialog.FindText(), QStringLiteral("preset"));
        QVERIFY(dialog.FindNextButton->isEnabled());
        dialog.FindWhatEdit->setText(QString());
        QVERIFY(!dialog.FindNextButton->isEnabled());
    }

    // Showing it again while it is shown brings the same window forward.
    void showBringsForward()
    {
        TShownDialog shown;
        QVERIFY(shown.Ready());
        QWidget other;
        other.resize(200, 100);
        // A second window takes activation, so the dialog's Show below has to bring its own window
        // forward.
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        shown.Dialog.FindWhatEdit->setText(QStringLiteral("abc"));
        // The selection is cleared on purpose. The check at the end expects "abc" selected again,
        // so Show selects the text even when the dialog is already visible.
        shown.Dialog.FindWhatEdit->deselect();

        shown.Dialog.Show();
        QVERIFY(QTest::qWaitForWindowActive(&shown.Dialog));
        QVERIFY(shown.Dialog.isVisible());
        QCOMPARE(QApplication::activeWindow(), &shown.Dialog);
        QVERIFY(shown.Dialog.FindWhatEdit->hasFocus());
        QCOMPARE(shown.Dialog.FindWhatEdit->selectedText(), QStringLiteral("abc"));
    }

    // Help by the dialog's help context number, not by a topic name.
    void help_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Help button") << "button";
        QTest::newRow("F1 in the text box") << "F1 text";
        QTest::newRow("F1 on Find Next") << "F1 button";
    }
    void help()
    {
        QFETCH(QString, how);
        // Calls records each help request as a string. Exactly one entry, "context 1", means one
        // request carrying the dialog's context from controls.
        TRecordedHelp help;
        TShownDialog shown;
        QVERIFY(shown.Ready());
        // The text makes Find Next enabled. A disabled widget does not take focus, and the
        // F1-on-button row needs focus on that button.
        QTest::keyClicks(shown.Dialog.FindWhatEdit, QStringLiteral("x"));
        if (how == QLatin1String("button")) {
            QTest::mouseClick(shown.Dialog.HelpButton, Qt::LeftButton);
        } else if (how == QLatin1String("F1 text")) {
            QTest::keyClick(shown.Dialog.FindWhatEdit, Qt::Key_F1);
        } else {
            shown.Dialog.FindNextButton->setFocus();
            QTest::keyClick(shown.Dialog.FindNextButton, Qt::Key_F1);
        }
        QCOMPARE(help.Calls, QStringList{QStringLiteral("context 1")});
        QVERIFY(shown.Dialog.isVisible());
        // A help request neither closes the dialog nor raises a find request.
        QCOMPARE(shown.Requests.size(), 0);
    }

    // The help context decides: without one, nothing is asked.
    void helpFollowsTheContext()
    {
        TRecordedHelp help;
        TFindDialog dialog;
        // Context 0 counts as no context: the click that follows asks the help service for
        // nothing.
        SetHelpContext(&dialog, 0);
        QTest::mouseClick(dialog.HelpButton, Qt::LeftButton);
        QVERIFY(help.Calls.isEmpty());
        // The context is changed after construction, and the next click uses 7. The context is
        // read when help is requested, not fixed when the dialog is built.
        SetHelpContext(&dialog, 7);
        QTest::mouseClick(dialog.HelpButton, Qt::LeftButton);
        QCOMPARE(help.Calls, QStringList{QStringLiteral("context 7")});
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test. The moc include
// supplies the meta-object code for the Q_OBJECT class defined in this file.
QTEST_MAIN(TestFindDialog)
#include "tst_finddialog.moc"
