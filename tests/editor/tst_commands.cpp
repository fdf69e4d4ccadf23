// The main window's commands from every way in: one table of command by way
// (its menu item, its toolbar button, each of its keys), each command run
// exactly once; the keys that reach nothing; help on the menu items; and the
// commands' own boxes and dialogs.

#include "diagnostics/CommandLine.h"
#include "dialogs/SWUtils.h"
#include "editor/FindDialog.h"
#include "editor/ReplaceDialog.h"
#include "help/HelpUtils.h"
#include "platform/CodePages.h"
#include "support/MainWindowFixture.h"
#include "support/MsgTexts.h"
#include "support/RecordedHelp.h"
#include "uitext/EnglishMsg.h"
#include "uitext/LangUtils.h"
#include "uitext/SupportAddresses.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <functional>

namespace {

// The main window, shown and active, over a file of five messages without
// an initial backup (every message untranslated), the grid on message 0.
struct Fixture : TMainWindowFixture
{
    Fixture()
    {
        // The tests imply the entry numbers start at 0x10: the dump's first line is "00000010
        // alpha" and the Undo caption for message 2 names entry 00000012.
        WriteFile({"alpha", "beta\nsecond line", "Gamma", "delta", "alpha again"}, 0x10);
        // Opening a web address or mail link records the URL in Opened instead of starting a
        // program, and returns ShellWorks so a test can make it fail; the destructor puts back the
        // previous runner for later tests.
        previousRunner = SetShellRunner([this](const QUrl &url) {
            Opened << url.toString();
            return ShellWorks;
        });
        ShowAndOpen();
        // Each test starts on message 0, after the file is open.
        Grid().SetCurrentMessage(0);
    }
    ~Fixture() { SetShellRunner(previousRunner); }

    TFindDialog *FindDialog() const { return Form1->findChild<TFindDialog *>(QStringLiteral("FindDialog1")); }
    // Whether the menu bar reaches Item, through its submenus.
    bool InMenus(const QAction *item) const
    {
        // findChildren searches at any depth, so items in submenus count too; the result is true
        // if any menu lists the item among its actions.
        const QList<QMenu *> menus = Form1->menuBar()->findChildren<QMenu *>();
        return std::any_of(menus.begin(), menus.end(),
                           [item](const QMenu *menu) { return menu->actions().contains(item); });
    }

    // Receives the window's help requests, checked by the F1, Contents and helpOnMenuItems tests.
    TRecordedHelp Help;
    // URLs handed to the shell runner, in call order.
    QStringList Opened;
    // What the replacement shell runner reports; set false to exercise the error boxes.
    bool ShellWorks = true;
    TShellRunner previousRunner;
};

// A command of the window: the component name of its menu item and of its
// toolbar button (none: null), its keys, what the test sets up before it
// and what must hold after it ran once.
struct TCommand
{
    // Row label and lookup key for CommandNamed, which takes the first match, so names must
    // differ.
    const char *Name;
    // Also used by the toolbar route, which requires the button's default action to be this menu
    // item.
    const char *Item;
    const char *Button;
    // Each key sequence becomes a row of its own.
    QList<QKeySequence> Keys;
    // May be null; it runs on the fresh fixture before the command.
    std::function<void(Fixture &)> Prepare;
    // Called unconditionally after the command, and every entry supplies one.
    std::function<void(Fixture &)> Check;
};

const QList<TCommand> &Commands()
{
    // A function-local static, built once on first call, so the data function and every row share
    // the same entries and CommandNamed can return references into them.
    static const QList<TCommand> commands = {
        {"Open", "N2", "OpenBtn", {QKeySequence(QStringLiteral("Ctrl+O"))}, nullptr,
         [](Fixture &f) { QCOMPARE(f.Dialogs.SelectMessageFileCalls, 2); }},
        {"Save", "SaveItem", "SaveBtn", {QKeySequence(QStringLiteral("Ctrl+S"))},
         [](Fixture &f) {
             // Gives Save something to write; save then asks one question, answered No in advance,
             // and the check reads the file back to find "edited" stored for message 0.
             f.Edit(0, "edited");
             f.Boxes.Answer(TModalResult::mrNo); // no initial backup
         },
         [](Fixture &f) {
             QVERIFY(!f.Form1->Session().Modified());
             QCOMPARE(f.Boxes.Count(), 1);
             QCOMPARE(LoadMsgData(f.File)->Texts(0), QByteArray("edited"));
         }},
        {"Undo", "UndoItem", "UndoBtn",
         {QKeySequence(QStringLiteral("Alt+Backspace")), QKeySequence(QStringLiteral("Ctrl+Z"))},
         [](Fixture &f) {
             // Message 2 is edited and the grid moved back to 0, so undo must also move the grid
             // back to the changed message; the caption names entry 00000012.
             f.Edit(2, "changed");
             f.Grid().SetCurrentMessage(0);
             QCOMPARE(f.Item("UndoItem")->text(), QStringLiteral("&Undo entry 00000012"));
         },
         [](Fixture &f) {
             // After undo the text is "Gamma" again and Redo offers the same entry.
             QCOMPARE(f.Form1->Session().Messages()->Texts(2), QByteArray("Gamma"));
             // The grid shows what changed.
             QCOMPARE(f.Grid().CurrentMessage(), 2);
             QCOMPARE(f.Item("RedoItem")->text(), QStringLiteral("&Redo entry 00000012"));
         }},
        {"Redo", "RedoItem", nullptr, {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))},
         [](Fixture &f) {
             // The undo goes through the session directly, so only the redo under test passes
             // through the window.
             f.Edit(2, "changed");
             f.Form1->Session().UndoLastEntry();
         },
         [](Fixture &f) { QCOMPARE(f.Form1->Session().Messages()->Texts(2), QByteArray("changed")); }},
        {"Replace", "ReplaceItem", nullptr, {QKeySequence(QStringLiteral("Ctrl+H"))}, nullptr,
         [](Fixture &f) {
             auto *form = f.Form1->findChild<TReplaceForm *>(QStringLiteral("ReplaceForm"));
             QVERIFY(form && form->isVisible());
             QCOMPARE(form->windowTitle(), QStringLiteral("Replace"));
             // Its preview and Replace all act on the session, as one step.
             form->FindEdit->setText(QStringLiteral("alpha"));
             form->ReplaceEdit->setText(QStringLiteral("omega"));
             form->Preview();
             // "alpha" occurs in messages 0 and 4 ("alpha again"), so the preview has two rows.
             QCOMPARE(form->PreviewTable->rowCount(), 2);
             // Unchecking row 1 spares message 4, so only message 0 becomes "omega" and the undo
             // name counts 1 text.
             form->PreviewTable->item(1, 0)->setCheckState(Qt::Unchecked);
             form->ReplaceAll();
             QCOMPARE(TextsOf(*f.Form1->Session().Messages()).value(0), QByteArray("omega"));
             QCOMPARE(TextsOf(*f.Form1->Session().Messages()).value(4), QByteArray("alpha again"));
             QCOMPARE(f.Form1->Session().UndoName(), QStringLiteral("replace of 1 text"));
             form->close();
         }},
        {"Edit", nullptr, nullptr, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, nullptr,
         [](Fixture &f) { QCOMPARE(f.Dialogs.EditTextCalls.size(), 1); }},
        {"First message", nullptr, nullptr, {QKeySequence(Qt::Key_Home)},
         [](Fixture &f) { f.Grid().SetCurrentMessage(3); },
         [](Fixture &f) { QCOMPARE(f.Grid().CurrentMessage(), 0); }},
        {"Last message", nullptr, nullptr, {QKeySequence(Qt::Key_End)}, nullptr,
         [](Fixture &f) { QCOMPARE(f.Grid().CurrentMessage(), 4); }},
        {"View original", "ViewOrigItem", "ViewOrigBtn", {QKeySequence(Qt::Key_Left)}, nullptr,
         [](Fixture &f) {
             // Whichever way ran the command, the menu item and the toolbar button must both show
             // the checked state.
             QVERIFY(f.Grid().IsViewingOriginal());
             QVERIFY(f.Item("ViewOrigItem")->isChecked() && f.Button("ViewOrigBtn")->isChecked());
         }},
        {"View the text", nullptr, nullptr, {QKeySequence(Qt::Key_Right)},
         [](Fixture &f) { f.Grid().SetViewingOriginal(true); },
         [](Fixture &f) {
             // Starting from the original view set in Prepare, Right returns to the text and
             // clears both checks.
             QVERIFY(!f.Grid().IsViewingOriginal());
             QVERIFY(!f.Item("ViewOrigItem")->isChecked() && !f.Button("ViewOrigBtn")->isChecked());
         }},
        {"Find", "N8", "FindBtn", {QKeySequence(QStringLiteral("Ctrl+F"))}, nullptr,
         [](Fixture &f) { QVERIFY(f.FindDialog()->isVisible()); }},
        {"Find next", "N9", "FindNextBtn", {QKeySequence(QStringLiteral("Ctrl+L")), QKeySequence(Qt::Key_F3)},
         [](Fixture &f) { f.FindDialog()->FindWhatEdit->setText(QStringLiteral("A")); },
         [](Fixture &f) { QCOMPARE(f.Grid().CurrentMessage(), 1); }},
        {"Go to", "N18", nullptr, {QKeySequence(QStringLiteral("Ctrl+G"))},
         [](Fixture &f) {
             // The answer " 13 " has blanks around it and must land on message 3, the message
             // whose entry is 0x13 when numbering starts at 0x10.
             f.Dialogs.OnEnterString = [](QString &text) {
                 text = QStringLiteral(" 13 ");
                 return true;
             };
         },
         [](Fixture &f) {
             QCOMPARE(f.Dialogs.EnterStringCalls.size(), 1);
             QCOMPARE(f.Grid().CurrentMessage(), 3);
         }},
        {"Next unfinished", "NextUnfinishedItem", nullptr, {QKeySequence(QStringLiteral("Ctrl+J"))}, nullptr,
         [](Fixture &f) { QCOMPARE(f.Grid().CurrentMessage(), 1); }},
        {"Previous unfinished", "PreviousUnfinishedItem", nullptr, {QKeySequence(QStringLiteral("Ctrl+Shift+J"))},
         [](Fixture &f) { f.Grid().SetCurrentMessage(4); },
         [](Fixture &f) { QCOMPARE(f.Grid().CurrentMessage(), 3); }},
        {"Toolbar", "ToolbarItem", nullptr, {}, nullptr,
         [](Fixture &f) {
             // The toolbar is shown at the start, so one toggle hides it and unchecks its item.
             QVERIFY(!f.Form1->findChild<QToolBar *>(QStringLiteral("ToolPanel"))->isVisible());
             QVERIFY(!f.Item("ToolbarItem")->isChecked());
         }},
        {"Maximize", nullptr, nullptr, {QKeySequence(Qt::Key_F5)}, nullptr,
         [](Fixture &f) { QVERIFY(f.Form1->windowState().testFlag(Qt::WindowMaximized)); }},
        {"Dump", nullptr, nullptr, {QKeySequence(QStringLiteral("Ctrl+D"))},
         [](Fixture &f) {
             DebugMode() = true;
             f.Open(); // the commands follow the debug switch as the file opens
             // The save dialog is answered in advance with x.out in the test folder; the check
             // reads that file and expects message 0 as "00000010 alpha" ending in CRLF.
             f.FileDialogs.Answer(f.Environment.path(QStringLiteral("x.out")));
         },
         [](Fixture &f) {
             QCOMPARE(f.FileDialogs.SaveRequests.size(), 1);
             QVERIFY(ReadWholeFile(f.Environment.path(QStringLiteral("x.out"))).startsWith("00000010 alpha\r\n"));
         }},
        {"Help", nullptr, nullptr, {QKeySequence(Qt::Key_F1)}, nullptr,
         [](Fixture &f) { QCOMPARE(f.Help.Calls, QStringList{QStringLiteral("topic Form1")}); }},
        {"Contents", "N19", nullptr, {}, nullptr,
         [](Fixture &f) { QCOMPARE(f.Help.Calls, QStringList{QStringLiteral("contents")}); }},
        {"Translation language", "TranslationLanguageItem", nullptr, {}, nullptr,
         [](Fixture &f) { QCOMPARE(f.Dialogs.SelectTranslationLanguageCalls.size(), 1); }},
        {"Fonts", "N14", nullptr, {}, nullptr, [](Fixture &f) { QCOMPARE(f.Dialogs.FontSetupCalls, 1); }},
        {"About", "N11", "AboutBtn", {QKeySequence(QStringLiteral("Alt+I"))}, nullptr,
         [](Fixture &f) { QCOMPARE(f.Dialogs.AboutBoxCalls, 1); }},
        {"Exit", "N6", nullptr, {QKeySequence(QStringLiteral("Alt+X"))}, nullptr,
         [](Fixture &f) { QVERIFY(!f.Form1->isVisible()); }},
    };
    return commands;
}

const TCommand &CommandNamed(const QString &name)
{
    // Name must match an entry, since the found iterator is dereferenced as is; the rows built by
    // commandFromEveryWay_data always match.
    const QList<TCommand> &commands = Commands();
    return *std::find_if(commands.begin(), commands.end(),
                         [&name](const TCommand &command) { return name == QLatin1String(command.Name); });
}

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The English table supplies the tooltips and box texts compared below.
        AddLanguage(QLatin1String(EnglishLanguageEntry), EnglishTable());
        SetCodePages(QStringLiteral("windows-1252"), QStringLiteral("IBM437"));
    }

    // The debug switch is global and Dump and fileDialogs turn it on, so it is reset before and
    // after each test.
    void init() { DebugMode() = false; }
    void cleanup() { DebugMode() = false; }

    // Every command from every way in, once: a command run twice would move
    // on twice, toggle back or count two.
    void commandFromEveryWay_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("way"); // "menu", "toolbar" or the keys
        for (const TCommand &command : Commands()) {
            // Each way becomes its own row, named like "Save: Ctrl+S", so a failing way is
            // reported on its own.
            const QString name = QLatin1String(command.Name);
            if (command.Item)
                QTest::addRow("%s: menu", command.Name) << name << QStringLiteral("menu");
            if (command.Button)
                QTest::addRow("%s: toolbar", command.Name) << name << QStringLiteral("toolbar");
            for (const QKeySequence &keys : command.Keys)
                QTest::addRow("%s: %s", command.Name, qPrintable(keys.toString())) << name << keys.toString();
        }
    }
    void commandFromEveryWay()
    {
        QFETCH(QString, command);
        QFETCH(QString, way);
        const TCommand &c = CommandNamed(command);
        // A fresh fixture per row, so one command's effects never carry into the next row.
        Fixture f;
        if (c.Prepare)
            c.Prepare(f);
        if (way == QLatin1String("menu")) {
            QAction *item = f.Item(c.Item);
            // The item must be reachable from the menu bar and enabled, not merely exist as an
            // action.
            QVERIFY(f.InMenus(item));
            QVERIFY(item->isEnabled());
            item->trigger();
        } else if (way == QLatin1String("toolbar")) {
            QToolButton *button = f.Button(c.Button);
            QVERIFY(button->isVisible());
            // The button must act through the menu item's action, so both ways share one command.
            QCOMPARE(button->defaultAction(), f.Item(c.Item));
            button->click();
        } else {
            // The row's text is parsed back into a sequence, such as "Ctrl+Shift+Z", and sent to
            // whatever has focus, which buttonsFollowTheirCommands shows is the grid.
            QTest::keySequence(QApplication::focusWidget(), QKeySequence(way));
        }
        // A second run would show here, for example Find next moving past message 1 or Toolbar
        // coming back on.
        c.Check(f);
    }

    // A command that cannot run takes no key; keys of no command reach none.
    void keysThatReachNothing_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("open"); // a file is open
        // With a file open, Ctrl+S has nothing to save and Ctrl+D lacks the debug switch;
        // Ctrl+Alt+F and Ctrl+F3 belong to no command.
        QTest::newRow("Ctrl+S, nothing to save") << "Ctrl+S" << true;
        QTest::newRow("Ctrl+D without -DEBUG") << "Ctrl+D" << true;
        QTest::newRow("Alt+Ctrl+F") << "Ctrl+Alt+F" << true;
        QTest::newRow("Ctrl+F3") << "Ctrl+F3" << true;
        // Without a file, Find, Find next, Go to and Next unfinished must not react.
        QTest::newRow("Ctrl+F without a file") << "Ctrl+F" << false;
        QTest::newRow("F3 without a file") << "F3" << false;
        QTest::newRow("Ctrl+G without a file") << "Ctrl+G" << false;
        QTest::newRow("Ctrl+J without a file") << "Ctrl+J" << false;
    }
    void keysThatReachNothing()
    {
        QFETCH(QString, keys);
        QFETCH(bool, open);
        Fixture f;
        // The grid is put on message 2 so that any movement would show; with the document closed
        // the grid must report -1.
        f.Grid().SetCurrentMessage(2);
        if (!open)
            QVERIFY(f.Form1->Session().CloseDocument(false));
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(keys));
        // No box, save dialog, input prompt or Find dialog may have appeared.
        QCOMPARE(f.Boxes.Count(), 0);
        QCOMPARE(f.FileDialogs.SaveRequests.size(), 0);
        QCOMPARE(f.Dialogs.EnterStringCalls.size(), 0);
        QVERIFY(!f.FindDialog()->isVisible());
        QCOMPARE(f.Grid().CurrentMessage(), open ? 2 : -1);
    }

    // The button shows its command's state and the hint the language table
    // gives it.
    void buttonsFollowTheirCommands()
    {
        Fixture f;
        // Nothing is edited at the start, so Save and Undo are both disabled; one edit enables
        // both.
        QVERIFY(!f.Button("SaveBtn")->isEnabled() && !f.Button("UndoBtn")->isEnabled());
        f.Edit(1, "changed");
        QVERIFY(f.Button("SaveBtn")->isEnabled() && f.Button("UndoBtn")->isEnabled());
        // The tooltip joins the hint with the key text, such as "Alt+BkSp".
        QCOMPARE(f.Button("UndoBtn")->toolTip(), QStringLiteral("Undo last entry Alt+BkSp"));
        QCOMPARE(f.Button("ViewOrigBtn")->toolTip(), QStringLiteral("View original Left"));
        QVERIFY(QApplication::focusWidget() == &f.Grid());
    }

    // F3 with an empty find text opens the Find dialog.
    void findNextWithoutTextOpensFind()
    {
        Fixture f;
        // The find text starts empty, so F3 must open Find instead of searching, with no box.
        QTest::keyClick(&f.Grid(), Qt::Key_F3);
        QVERIFY(f.FindDialog()->isVisible());
        QCOMPARE(f.Boxes.Count(), 0);
    }

    // F1 on a highlighted menu item names the item; the "Revert to" item,
    // without a help context of its own, names its parent "File".
    void helpOnMenuItems()
    {
        Fixture f;
        // Modifies the document so that the Revert submenu is enabled.
        f.Edit(0, "modified, so that revert to saved is enabled");
        QMenu *revert = f.Item("RevertItem")->menu();
        QMenu *file = f.Item("N1")->menu();
        file->popup(f.Form1->mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(file));
        file->setActiveAction(f.Item("RevertItem"));
        // With Revert highlighted in File, the help name falls back to the File item, "Form1.N1".
        QCOMPARE(MenuHelpName(file), QStringLiteral("Form1.N1"));
        revert->popup(f.Form1->mapToGlobal(QPoint(40, 40)));
        QVERIFY(QTest::qWaitForWindowExposed(revert));
        revert->setActiveAction(f.Item("RevertSavedItem"));
        // Inside the submenu, RevertSavedItem has a help name of its own, and F1 there records
        // that topic.
        QCOMPARE(MenuHelpName(revert), QStringLiteral("Form1.RevertSavedItem"));
        QTest::keyClick(revert, Qt::Key_F1);
        QCOMPARE(f.Help.Calls.last(), QStringLiteral("topic Form1.RevertSavedItem"));
        revert->hide();
        file->hide();
    }

    // Each file dialog of the window: what it asks for, and that it opens in
    // the open file's folder, not wherever the program was started.
    void fileDialogs_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("filter");
        QTest::newRow("save as") << "N4" << true << "MSG" << "Message files (*.MSG)|*.MSG|All files (*.*)|*.*";
        QTest::newRow("dump") << "N13" << true << "OUT" << "Dump files (*.OUT)|*.OUT|All files (*.*)|*.*";
        QTest::newRow("export")
            << "ExportItem" << true << "po"
            << "gettext PO files (*.po)|*.po|XLIFF files (*.xlf;*.xliff)|*.xlf;*.xliff|CSV files (*.csv)|*.csv";
        QTest::newRow("import")
            << "ImportItem" << false << ""
            << "Translation files (*.po;*.xlf;*.xliff;*.csv)|*.po;*.xlf;*.xliff;*.csv|All files (*.*)|*.*";
        QTest::newRow("update") << "UpdateItem" << false << "MSG" << "Message files (*.MSG)|*.MSG|All files (*.*)|*.*";
    }
    void fileDialogs()
    {
        QFETCH(QString, item);
        QFETCH(bool, save);
        QFETCH(QString, extension);
        QFETCH(QString, filter);
        // Set before the fixture opens the file, so the dump item N13 is available.
        DebugMode() = true;
        Fixture f;
        // The file dialog stub has no answer queued, so the command stops after recording one
        // request.
        f.Item(qPrintable(item))->trigger(); // cancelled
        const QList<TFileDialogRequest> &requests = save ? f.FileDialogs.SaveRequests : f.FileDialogs.OpenRequests;
        QCOMPARE(requests.size(), 1);
        const TFileDialogRequest &request = requests.first();
        QCOMPARE(request.DefaultExt, extension);
        QCOMPARE(request.Filter, filter);
        // Since the only open-dialog rows have save false, this means an overwrite prompt on every
        // save dialog and none on the open dialogs.
        QCOMPARE(request.Options.testFlag(TOpenOption::ofOverwritePrompt), save && item != QLatin1String("UpdateItem"));
        // Each dialog must start in the fixture's folder, where the open file lies.
        QCOMPARE(request.InitialDir, f.Environment.root());
    }

    void webSiteAndMail()
    {
        Fixture f;
        f.Item("Web1")->trigger();
        f.Item("N23")->trigger();
        // Web1 opens the web site and N23 a mailto address, in that order, with no box on success.
        QCOMPARE(f.Opened, (QStringList{QLatin1String(WebSiteAddress),
                                        QStringLiteral("mailto:") + QLatin1String(SupportMailAddress)}));
        QCOMPARE(f.Boxes.Count(), 0);

        // With the shell failing, each item shows an error box naming its address.
        f.ShellWorks = false;
        f.Item("Web1")->trigger();
        QCOMPARE(f.Boxes.Last().Kind, TMsgDlgType::mtError);
        QCOMPARE(f.Boxes.Last().Text,
                 QStringLiteral("Can't open web-site \"%1\". May be you have no default browser installed!")
                     .arg(QLatin1String(WebSiteAddress)));
        f.Item("N23")->trigger();
        QCOMPARE(f.Boxes.Last().Text,
                 QStringLiteral("Can't write an E-mail to \"mailto:%1\". May be you have no default mail program "
                                "installed!")
                     .arg(QLatin1String(SupportMailAddress)));
    }

    void exitAsksAboutChanges()
    {
        Fixture f;
        f.Edit(1, "unsaved");
        // Cancel on the save question must keep both the window and the document open.
        f.Boxes.Answer(TModalResult::mrCancel);
        QTest::keySequence(&f.Grid(), QKeySequence(QStringLiteral("Alt+X")));
        QCOMPARE(f.Boxes.Last().Text, QStringLiteral("Text has been modified, save?"));
        QVERIFY(f.Form1->isVisible());
        QVERIFY(f.Form1->Session().IsOpen());
        // No discards the changes, and the menu item then closes the window.
        f.Boxes.Answer(TModalResult::mrNo);
        f.Item("N6")->trigger();
        QVERIFY(!f.Form1->isVisible());
    }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
