// The entry points reach the program's real dialogs: each runs modally and
// its answer comes back through the entry point.

#include "dialogs/LanguageDialog.h"
#include "dialogs/QtDialogs.h"
#include "dialogs/Unit2.h"
#include "dialogs/Unit4.h"
#include "dialogs/fmAbout.h"
#include "forms/FormTranslation.h"
#include "platform/CodePages.h"
#include "settings/ConfigUtils.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestEnvironment.h"
#include "uitext/EnglishMsg.h"
#include "uitext/LangUtils.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Acts on the modal dialog once it is up; closes it if it is not the one
// expected, so that a test never hangs.
void WhenModal(const QString &formName, std::function<void(QDialog &)> action)
{
    // singleShot with a zero delay queues the lambda, and it runs only once the entry point's
    // exec() is turning the event loop. That is why each test calls WhenModal before the entry
    // point, not after it.
    QTimer::singleShot(0, [formName, action] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // No modal dialog is active when the timer fires: the action is skipped.
        if (!dialog)
            return;
        // Rejecting a dialog with another object name ends its exec(), so the entry point returns
        // a cancelled answer and the test's own checks report the mismatch.
        if (dialog->objectName() != formName) {
            dialog->reject();
            return;
        }
        // The action runs inside the dialog's nested event loop, so its accept() or reject() is
        // what lets the entry point return.
        action(*dialog);
    });
}

} // namespace

class TestQtDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_environment = std::make_unique<TestEnvironment>();
        AppIni().SetAppKey(LexivaneAppKey);
        // The English table is registered under its entry name before SetLanguage selects
        // "ENGLISH" further down.
        AddLanguage(QLatin1String(EnglishLanguageEntry), EnglishTable());
        SetCodePages(QStringLiteral("windows-1251"), QStringLiteral("IBM866"));
        m_textEdit = std::make_unique<TForm2>();
        m_fontSetup = std::make_unique<TForm4>();
        m_aboutBox = std::make_unique<TAboutBox>();
        SetLanguage(QStringLiteral("ENGLISH"));
        // TQtDialogs holds references to the three forms, so they must outlive it. Members are
        // destroyed in reverse order of declaration, which frees m_dialogs before the forms.
        m_dialogs = std::make_unique<TQtDialogs>(*m_textEdit, *m_fontSetup, *m_aboutBox);
        // Set installs m_dialogs as the presenter the free entry points reach and returns the one
        // it replaced, which cleanupTestCase puts back.
        m_previous = TSeam<TDialogPresenter>::Set(m_dialogs.get());
    }

    void cleanupTestCase() { TSeam<TDialogPresenter>::Set(m_previous); }

    void editTextConfirmed()
    {
        WhenModal(QStringLiteral("Form2"), [](QDialog &dialog) {
            auto *memo = dialog.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
            memo->setPlainText(QStringLiteral("Новый текст\nвторая строка"));
            dialog.accept();
        });
        QByteArray text("old");
        bool oem = false;
        // Accepting returns true and writes the memo's text back as bytes. The expected bytes come
        // from UnicodeToAnsi on the same string, so the comparison holds whatever bytes the code
        // page gives. The oem flag stays false.
        QVERIFY(EditText(text, "original", oem));
        QByteArray expected;
        QVERIFY(UnicodeToAnsi(QStringLiteral("Новый текст\nвторая строка"), expected));
        QCOMPARE(text, expected);
        QVERIFY(!oem);
    }

    void editTextCancelledKeepsText()
    {
        WhenModal(QStringLiteral("Form2"), [](QDialog &dialog) { dialog.reject(); });
        QByteArray text("unchanged");
        bool oem = true;
        // Cancelling returns false and leaves both the text and the oem flag as they were.
        QVERIFY(!EditText(text, {}, oem));
        QCOMPARE(text, QByteArray("unchanged"));
        QVERIFY(oem);
    }

    void enterStringReturnsTheAnswer()
    {
        WhenModal(QStringLiteral("StringEnterForm"), [](QDialog &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Caption"));
            dialog.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral(" 1f "));
            dialog.accept();
        });
        QString text;
        QVERIFY(EnterString(QStringLiteral("Caption"), QStringLiteral("Prompt"), text, QStringLiteral("Form1.GotoDialog"), false));
        // The answer comes back exactly as typed, surrounding spaces included.
        QCOMPARE(text, QStringLiteral(" 1f "));
    }

    void selectMessageFileCancelled()
    {
        WhenModal(QStringLiteral("Form3"), [](QDialog &dialog) { dialog.reject(); });
        QString name = QStringLiteral("kept");
        QVERIFY(!SelectMessageFile(name));
        QCOMPARE(name, QStringLiteral("kept"));
    }

    void fontSetupAndAboutBox()
    {
        WhenModal(QStringLiteral("Form4"), [](QDialog &dialog) { dialog.accept(); });
        // ExecuteFontSetup's result follows the dialog: true on accept, false on reject.
        QVERIFY(ExecuteFontSetup());
        WhenModal(QStringLiteral("Form4"), [](QDialog &dialog) { dialog.reject(); });
        QVERIFY(!ExecuteFontSetup());

        bool shown = false;
        WhenModal(QStringLiteral("AboutBox"), [&shown](QDialog &dialog) {
            // ShowAboutBox returns nothing, so the visibility read here is the only proof that the
            // box was shown.
            shown = dialog.isVisible();
            dialog.accept();
        });
        ShowAboutBox();
        QVERIFY(shown);
    }

    // The file's language selected; what is typed keeps the languages whose
    // name or code holds it, the first of them selected; OK needs one.
    void selectTranslationLanguage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected"); // as the list shows it; empty: none
        QTest::addColumn<QString>("code");     // after OK, or the code kept
        // "fren" matching "French" shows that names match regardless of case, and "(de)" matches
        // the code as the list writes it. With "zzz" nothing is selected, OK stays disabled and
        // "ru" is kept.
        QTest::newRow("as it was") << "" << "Russian (ru)" << "ru";
        QTest::newRow("a name") << "fren" << "French (fr)" << "fr";
        QTest::newRow("a code") << "(de)" << "German (de)" << "de";
        QTest::newRow("nothing matches") << "zzz" << "" << "ru";
    }
    void selectTranslationLanguage()
    {
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        QFETCH(QString, code);
        QString shown; // the language selected once typed, as the list shows it
        bool okEnabled = false;
        WhenModal(QStringLiteral("LanguageForm"), [&typed, &shown, &okEnabled](QDialog &dialog) {
            // The static_cast relies on WhenModal having checked the object name. The test drives
            // the form's FilterEdit, LanguageList and OKButton directly.
            auto &form = static_cast<TLanguageForm &>(dialog);
            QTest::keyClicks(form.FilterEdit, typed);
            const QListWidgetItem *current = form.LanguageList->currentItem();
            // A current item that the filter has hidden is reported as no selection.
            shown = current && !current->isHidden() ? current->text() : QString();
            okEnabled = form.OKButton->isEnabled();
            form.accept(); // refused without a language
            // With no language selected, accept() leaves the form open, so reject() is needed to
            // end exec().
            if (form.isVisible())
                form.reject();
        });
        QString answer = QStringLiteral("ru");
        QCOMPARE(SelectTranslationLanguage(answer), !selected.isEmpty());
        QCOMPARE(shown, selected);
        QCOMPARE(okEnabled, !selected.isEmpty());
        QCOMPARE(answer, code);
    }

private:
    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<TForm2> m_textEdit;
    std::unique_ptr<TForm4> m_fontSetup;
    std::unique_ptr<TAboutBox> m_aboutBox;
    std::unique_ptr<TQtDialogs> m_dialogs;
    TDialogPresenter *m_previous = nullptr;
};

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
