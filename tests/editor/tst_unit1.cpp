// The main window: its components as the language table names them, the
// commands' states after the session, the title, the settings it reads and
// writes, the Revert submenu, and the whole editing cycle driven by keys.
// The commands from each way in are tst_commands'.

#include "diagnostics/CommandLine.h"
#include "diagnostics/LogUtils.h"
#include "dialogs/QtDialogs.h"
#include "dialogs/fmAbout.h"
#include "help/HelpUtils.h"
#include "platform/CodePages.h"
#include "session/DialogEntryPoints.h"
#include "support/MainWindowFixture.h"
#include "support/ModalDriver.h"
#include "uitext/EnglishMsg.h"
#include "uitext/LangUtils.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>

namespace {

// editAndSaveWithKeys copies this sample into the test file and later compares both backups byte
// for byte with it.
QString SampleFile()
{
    return QStringLiteral(LEXIVANE_SAMPLE);
}

// Messages 10001, 10002, ... of the texts "message 0", "message 1", ...
QByteArrayList Texts(int count)
{
    QByteArrayList texts;
    // A count of 0 gives an empty list. Texts(3) gives "message 0" to "message 2", and
    // commandsFollowTheSession expects "message 1" back after its undo.
    for (int i = 0; i < count; ++i)
        texts << "message " + QByteArray::number(i);
    return texts;
}

} // namespace

// QTest runs initTestCase once, then each private slot in turn, calling init before every one, and
// each slot builds its own TMainWindowFixture.
class TestUnit1 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Language and code pages are set once for every slot, so menu texts, tool tips and dialog
    // filters compare against the English table.
    void initTestCase()
    {
        AddLanguage(QLatin1String(EnglishLanguageEntry), EnglishTable());
        SetLanguage(QStringLiteral("ENGLISH"));
        SetCodePages(QStringLiteral("windows-1252"), QStringLiteral("IBM437"));
    }

    // editAndSaveWithKeys sets StartupFileName to its copy; clearing it before each slot keeps a
    // later window from starting with that file.
    void init() { StartupFileName().clear(); }

    void everyTableRowFindsItsComponent()
    {
        TMainWindowFixture w;
        // Translating raises on a row whose component or property is missing.
        TranslateForm(w.Form1.get());
        // These reads only pass if TranslateForm found every row, so they also check the
        // translated captions.
        QCOMPARE(w.Item("N1")->text(), QStringLiteral("&File"));
        QCOMPARE(w.Item("N2")->text(), QStringLiteral("&Open..."));
        QCOMPARE(w.Item("RevertBAKItem")->text(), QStringLiteral("&Last backup..."));
        QCOMPARE(w.Item("Web1")->text(), QStringLiteral("Tessavel &Web-site..."));
        QCOMPARE(w.Item("N13")->text(), QStringLiteral("&Dump..."));
        QCOMPARE(w.Button("OpenBtn")->toolTip(), QStringLiteral("Open... Ctrl+O"));
        // Each filter is in "description|pattern" pairs, one pair per file kind.
        QCOMPARE(w.Form1->findChild<TSaveDialog *>(QStringLiteral("SaveDialog2"))->Filter(),
                 QStringLiteral("Message files (*.MSG)|*.MSG|All files (*.*)|*.*"));
        QCOMPARE(w.Form1->findChild<TSaveDialog *>(QStringLiteral("SaveDialog1"))->Filter(),
                 QStringLiteral("Dump files (*.OUT)|*.OUT|All files (*.*)|*.*"));
    }

    void hiddenItemsAndHelpContexts()
    {
        TMainWindowFixture w;
        // N16 is both hidden and disabled, and the dump item N13 sits in no menu, so it is
        // reachable only by its shortcut.
        QVERIFY(!w.Item("N16")->isVisible());
        for (const QMenu *menu : w.Form1->findChildren<QMenu *>())
            QVERIFY(!menu->actions().contains(w.Item("N13"))); // the dump: a key alone
        QVERIFY(!w.Item("N16")->isEnabled());
        // RevertItem and the separator N22 carry help context 0, while the listed commands and the
        // window itself carry 1.
        QCOMPARE(HelpContextOf(w.Item("RevertItem")), 0);
        QCOMPARE(HelpContextOf(w.Item("N22")), 0);
        for (const char *name : {"N1", "N2", "SaveItem", "RevertSavedItem", "UndoItem", "N18", "N11", "N13"})
            QCOMPARE(HelpContextOf(w.Item(name)), 1);
        QCOMPARE(HelpContextOf(w.Form1.get()), 1);
        // The null check comes first, so a missing name fails the check instead of dereferencing a
        // null action.
        for (const char *separator : {"N12", "N5", "N3", "N17", "N22", "N21"})
            QVERIFY2(w.Item(separator) && w.Item(separator)->isSeparator(), separator);
    }

    void commandsFollowTheSession()
    {
        TMainWindowFixture w;
        w.WriteFile(Texts(3), 10001);
        TEditSession &session = w.Form1->Session();
        // Each call looks the item up again, so it reports the state after the latest session
        // change.
        auto enabled = [&](const char *name) { return w.Item(name)->isEnabled(); };

        // With no document every file command is off; only Open works and the title is the bare
        // application name.
        for (const char *name : {"N4", "N8", "N9", "RevertItem", "N18", "SaveItem", "UndoItem", "N13", "ExportItem"})
            QVERIFY2(!enabled(name), name);
        QVERIFY(enabled("N2"));
        QCOMPARE(w.Form1->windowTitle(), QStringLiteral("Lexivane"));

        w.Open();
        for (const char *name : {"N4", "N8", "N9", "RevertItem", "N18", "ExportItem", "NextUnfinishedItem"})
            QVERIFY2(enabled(name), name);
        QVERIFY(!enabled("SaveItem"));
        // Opening alone leaves Save off, because nothing is modified yet.
        QVERIFY(!enabled("N13")); // the dump: only with -DEBUG
        QCOMPARE(w.Form1->windowTitle(), QStringLiteral("Lexivane - ") + w.File);

        // An edit turns on Save and Undo; undoing it turns both off again, so the modified state
        // follows the undo back to the text on disk.
        w.Edit(1, "changed");
        QVERIFY(enabled("SaveItem") && enabled("UndoItem"));
        w.Item("UndoItem")->trigger();
        QVERIFY(!enabled("SaveItem") && !enabled("UndoItem"));
        QCOMPARE(session.Messages()->Texts(1), QByteArray("message 1"));
    }

    void revertItemsFollowTheDisk()
    {
        TMainWindowFixture w;
        w.WriteFile(Texts(2), 10001);
        w.Open();
        auto *revert = w.Item("RevertItem")->menu();
        // The submenu's items only get their states when it is about to show, so states() emits
        // aboutToShow before reading them.
        auto states = [&] {
            Q_EMIT revert->aboutToShow();
            return QList<bool>{w.Item("RevertSavedItem")->isEnabled(), w.Item("RevertBAKItem")->isEnabled(),
                               w.Item("RevertOriginalItem")->isEnabled()};
        };
        // An unmodified file with no backups: nothing to revert to.
        QCOMPARE(states(), (QList<bool>{false, false, false}));
        w.Edit(0, "new");
        // Only "saved" applies while the edit is unsaved and no backup exists yet.
        QCOMPARE(states(), (QList<bool>{true, false, false}));
        w.Boxes.Answer(TModalResult::mrYes); // make the initial backup
        w.Item("SaveItem")->trigger();
        QVERIFY(!w.Form1->Session().Modified());
        // After the save the file matches the disk, and both the last backup and the initial
        // backup exist.
        QCOMPARE(states(), (QList<bool>{false, true, true}));
    }

    // The window reads its view when it shows and writes it when it hides
    // (TViewSettings), with its placement.
    void showReadsAndHideWritesTheSettings()
    {
        // Both fixtures use one environment, so the second window reads what the first one wrote
        // on hide; the inner scope ends the first window before the second is made.
        TestEnvironment shared;
        {
            TMainWindowFixture w(&shared);
            // Written before Show because the window reads its view settings when it shows.
            AppIni().WriteBool(LastSection, QStringLiteral("Toolbar"), false);
            AppIni().WriteInteger(LastSection, QStringLiteral("NormalFont.Font.Size"), 12);
            AppIni().WriteInteger(LastSection, QStringLiteral("Filter"), int(TMessageFilter::Translated));
            w.Show();
            QVERIFY(!w.Form1->findChild<QToolBar *>(QStringLiteral("ToolPanel"))->isVisible());
            QVERIFY(!w.Item("ToolbarItem")->isChecked());
            QCOMPARE(w.Form1->View().NormalFont.Size, 12);
            QCOMPARE(w.Grid().verticalHeader()->defaultSectionSize(), 24);
            QCOMPARE(w.Form4->SlotCount(), 4);
            QCOMPARE(w.Grid().Filter(), TMessageFilter::Translated);
            QVERIFY(w.Item("ShowTranslatedItem")->isChecked());

            w.Item("ToolbarItem")->trigger();
            w.Item("SideBySideItem")->trigger();
            w.Item("ShowProblemsItem")->trigger();
            w.Form1->move(40, 30);
            w.Form1->hide();
            // The outer bounds, frame included.
            QCOMPARE(AppIni().ReadInteger(LastSection, QStringLiteral("Form1.Left"), -1), w.Form1->frameGeometry().x());
            QCOMPARE(AppIni().ReadInteger(LastSection, QStringLiteral("Form1.Width"), -1),
                     w.Form1->frameGeometry().width());
            // Shown again, the font setup dialog keeps its four slots.
            w.Form1->show();
            QCOMPARE(w.Form4->SlotCount(), 4);
            w.Form1->hide();
        }
        // The second window should come back with the toolbar, side by side and the Problems
        // filter chosen in the first.
        TMainWindowFixture w(&shared);
        w.Show();
        QVERIFY(w.Form1->findChild<QToolBar *>(QStringLiteral("ToolPanel"))->isVisible());
        QVERIFY(w.Grid().IsSideBySide() && w.Item("SideBySideItem")->isChecked());
        QCOMPARE(w.Grid().Filter(), TMessageFilter::Problems);
        QVERIFY(w.Item("ShowProblemsItem")->isChecked());
        QCOMPARE(w.Form1->View().NormalFont.Size, 12);
    }

    // Preferences that cannot be read or written do not stop the window or
    // the text edit dialog: defaults, no box, the failures in the log.
    void unreadableSettingsGiveDefaults()
    {
        TestEnvironment environment;
        // A directory where the settings file would be means that file can be neither read nor
        // written.
        QVERIFY(QDir().mkpath(environment.userDir() + QStringLiteral("/HKEY_CURRENT_USER.reg")));
        TLogFile log(environment.path(QStringLiteral("test.LOG")));
        // SetLogFile returns the log in use, which is put back once the window is gone.
        TLogFile *previousLog = SetLogFile(&log);
        {
            TMainWindowFixture w(&environment);
            w.Show();
            QVERIFY(w.Form1->findChild<QToolBar *>(QStringLiteral("ToolPanel"))->isVisible());
            QCOMPARE(w.Form1->View().NormalFont.Size, 10);
            // Unreadable settings give the defaults: toolbar shown, font size 10, size 580 by 420.
            QCOMPARE(w.Form1->size(), QSize(580, 420));

            // The text edit dialog shows and hides with the same store.
            TAboutBox aboutBox;
            TQtDialogs realDialogs(*w.Form2, *w.Form4, aboutBox);
            // The real Qt dialogs stand in for the test seam here; the earlier presenter is
            // restored right after.
            TDialogPresenter *previous = TSeam<TDialogPresenter>::Set(&realDialogs);
            // The zero timer fires inside the dialog's modal loop and rejects it, so EditText
            // returns false.
            QTimer::singleShot(0, [] {
                if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    dialog->reject();
            });
            QByteArray text("x");
            bool oem = false;
            QVERIFY(!EditText(text, {}, oem));
            TSeam<TDialogPresenter>::Set(previous);
            w.Form1->hide();
            QCOMPARE(w.Boxes.Count(), 0);
        }
        SetLogFile(previousLog);
        // The read and write failures land in the log as exceptions, not as message boxes.
        QVERIFY(ReadWholeFile(log.LogFileName()).contains("Exception"));
    }

    // The whole cycle on a copy of the sample, by keys: End, Enter, typing,
    // Enter in the text edit dialog, Ctrl+S; then the bytes on the disk.
    void editAndSaveWithKeys()
    {
        TMainWindowFixture w;
        QVERIFY(QFile::copy(SampleFile(), w.File));
        // The file is read before the window touches it, to compare every message afterwards.
        const auto before = LoadMsgData(w.File);
        // The window opens the startup file on show, which happens later; hence the QTRY_VERIFY
        // below.
        StartupFileName() = w.File;
        TAboutBox aboutBox;
        TQtDialogs dialogs(*w.Form2, *w.Form4, aboutBox);
        TDialogPresenter *previous = TSeam<TDialogPresenter>::Set(&dialogs);
        // The answer is queued now for the backup question that Ctrl+S raises.
        w.Boxes.Answer(TModalResult::mrYes); // "ConfirmBackup": make the initial backup

        w.Form1->show();
        w.Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.Form1.get()));
        QTRY_VERIFY(w.Form1->Session().IsOpen());
        TMessageGrid &grid = w.Grid();
        grid.setFocus();

        // End moves to the last message, index Count() - 1.
        QTest::keyClick(&grid, Qt::Key_End);
        QCOMPARE(grid.CurrentMessage(), before->Count() - 1);
        // The driver acts on the edit dialog once it opens: select all, type over it, and Return
        // in the memo accepts.
        TModalDriver<TForm2> edit([](TForm2 *dialog) {
            auto *memo = dialog->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
            memo->selectAll();
            QTest::keyClicks(memo, QStringLiteral("Texto traducido: %s, cada %d cambios"));
            QTest::keyClick(memo, Qt::Key_Return);
        });
        QTest::keyClick(&grid, Qt::Key_Return);
        QVERIFY(edit.Clean());
        QVERIFY(w.Form1->Session().Modified());

        // The window system gives the main window back its activation when
        // the dialog closes; the offscreen platform leaves that to us.
        w.Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.Form1.get()));
        QTest::keyClick(&grid, Qt::Key_S, Qt::ControlModifier);
        // The single box is the backup question; no other dialog appears during the save.
        QCOMPARE(w.Boxes.Count(), 1); // "ConfirmBackup"
        QVERIFY(!w.Form1->Session().Modified());
        TSeam<TDialogPresenter>::Set(previous);

        const auto after = LoadMsgData(w.File);
        QCOMPARE(after->Count(), before->Count());
        QCOMPARE(after->Texts(after->Count() - 1), QByteArray("Texto traducido: %s, cada %d cambios"));
        // Only the last text changed; all others keep their bytes, and both backups hold the
        // untouched sample.
        for (int i = 0; i + 1 < after->Count(); ++i)
            QCOMPARE(after->Texts(i), before->Texts(i));
        QCOMPARE(ReadWholeFile(BackupFileName(w.File)), ReadWholeFile(SampleFile()));
        QCOMPARE(ReadWholeFile(InitialBackupName(w.File)), ReadWholeFile(SampleFile()));
        w.Form1->hide();
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(TestUnit1)
#include "tst_unit1.moc"
