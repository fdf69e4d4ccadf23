// Context help: jump names of components and menu items, the walk up to the
// first parent with a help context, DefaultContext, and F1 reaching the help
// viewer from a focused control and from an open menu.

#include "base/Exception.h"
#include "help/HelpService.h"
#include "help/HelpUtils.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Writes down every request that reaches the viewer.
class THelpRecorder : public THelpService
{
public:
    // Each request the code under test makes, in order, as one string such as "topic Form1.N2" or
    // "context 1"; the tests compare the whole list, so one extra or missing request fails them.
    QStringList calls;
    // When set, ShowTopic throws before it records anything, so a failed request leaves no entry
    // in calls; init clears it for the next test.
    bool failTopics = false;

    void ShowContents() override { calls << QStringLiteral("contents"); }
    void ShowTopic(const QString &jumpName) override
    {
        if (failTopics)
            throw EInOutError(QStringLiteral("viewer failed"));
        calls << QStringLiteral("topic ") + jumpName;
    }
    // Name and position go into one string, so QPoint(10, 20) for Form1 reads "popup Form1 at
    // 10,20", the form popupOnlyWithCaptionButton expects.
    void ShowPopup(const QString &jumpName, const QPoint &position) override
    {
        calls << QStringLiteral("popup %1 at %2,%3").arg(jumpName).arg(position.x()).arg(position.y());
    }
    void ShowContext(int context) override { calls << QStringLiteral("context ") + QString::number(context); }
};

// Counts the presses of one key that reach a widget.
class TKeyCounter : public QObject
{
public:
    explicit TKeyCounter(int key = Qt::Key_F1) : m_key(key) {}
    int presses = 0;

protected:
    // Returns false so the key still goes on to the widget; the filter only counts. A count of
    // zero after a key click means the press never reached this object.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == m_key)
            ++presses;
        return false;
    }

private:
    // The key that is counted; F1 unless the test passes another, as keyOnFocusedControl does for
    // F2.
    int m_key;
};

// The object name is set to the caption so that TWindows::Find and HelpName see the item by that
// name.
QAction *AddItem(QMenu *menu, const char *name, int context)
{
    QAction *item = menu->addAction(QString::fromLatin1(name));
    item->setObjectName(QString::fromLatin1(name));
    SetHelpContext(item, context);
    return item;
}

// The parent puts the menu in Form1's object tree, where findChild and the jump name's window
// prefix can reach it; it is not added to any bar or menu here, so the caller does that where
// needed.
QMenu *AddSubmenu(QWidget *parent, const char *name, int context)
{
    auto *menu = new QMenu(QString::fromLatin1(name), parent);
    menu->setObjectName(QString::fromLatin1(name));
    SetHelpContext(menu, context);
    return menu;
}

// The main window as the program builds it, cut down to what help needs:
// Form1 (context 1) with a tool panel, a grid, the menu bar (File with the
// "Revert to" submenu, Edit, Help), a pop-up menu of the window and a link
// label with a pop-up menu of its own; and the dialog Form2 on top of it.
// Controls have the context 0, menu items 1, as in the program.
struct TWindows
{
    // Only the main window is owned here; every other object below is its child, directly or
    // through a menu, label or dialog, and goes with it.
    std::unique_ptr<QMainWindow> form1;
    QDialog *form2 = nullptr;
    TContextHelp *help1 = nullptr;
    TContextHelp *help2 = nullptr;

    TWindows()
        : form1(std::make_unique<QMainWindow>())
    {
        // The window's name is the prefix of its controls' jump names, as in "Form1.Grid".
        form1->setObjectName(QStringLiteral("Form1"));
        SetHelpContext(form1.get(), 1);
        // No object name is given here, yet componentOnItsWindow and helpName find the component
        // as "ContextHelp1" directly under Form1.
        help1 = new TContextHelp(form1.get());

        auto *client = new QWidget(form1.get());
        auto *toolPanel = new QWidget(client);
        toolPanel->setObjectName(QStringLiteral("ToolPanel"));
        auto *openBtn = new QToolButton(toolPanel);
        openBtn->setObjectName(QStringLiteral("OpenBtn"));
        // Lets the tool button take keyboard focus, which keyOnFocusedControl needs to send F1 to
        // it.
        openBtn->setFocusPolicy(Qt::StrongFocus);
        auto *grid = new QTableWidget(3, 3, client);
        grid->setObjectName(QStringLiteral("Grid"));
        // A control, not a window: the menu hung on it below asks for its context number instead
        // of a jump name.
        auto *link = new QLabel(QStringLiteral("Tessavel"), client);
        link->setObjectName(QStringLiteral("URLLabel1"));
        auto *layout = new QVBoxLayout(client);
        layout->addWidget(toolPanel);
        layout->addWidget(grid);
        layout->addWidget(link);
        form1->setCentralWidget(client);

        QMenu *file = AddSubmenu(form1.get(), "N1", 1);
        AddItem(file, "N2", 1);
        AddItem(file, "SaveItem", 1);
        // Context 0 on the submenu, so F1 on "Revert to" itself climbs to File (N1) in menuF1.
        QMenu *revert = AddSubmenu(file, "RevertItem", 0);
        AddItem(revert, "RevertSavedItem", 1);
        AddItem(revert, "RevertBAKItem", 1);
        // The submenu's own action goes into File, which is how F1 on that item can find the
        // submenu.
        file->addMenu(revert);
        AddItem(file, "N6", 1);
        form1->menuBar()->addMenu(file);

        // Here the submenu's name and context stand on its item, not on the menu.
        auto *edit = new QMenu(QStringLiteral("Edit"), form1.get());
        // The Edit menu itself stays nameless and without a context; Menu("EditItem") finds it
        // only through this action.
        edit->menuAction()->setObjectName(QStringLiteral("EditItem"));
        SetHelpContext(edit->menuAction(), 1);
        AddItem(edit, "UndoItem", 1);
        form1->menuBar()->addMenu(edit);

        // Parented to the menu bar, which is still inside Form1's tree, so Find and the "Form1."
        // prefix still apply.
        QMenu *help = AddSubmenu(form1->menuBar(), "N10", 1);
        AddItem(help, "N19", 1);
        AddItem(help, "Web1", 1);
        // A named separator with no context, as in the program's Help menu.
        help->addSeparator()->setObjectName(QStringLiteral("N22"));
        AddItem(help, "N23", 1);
        form1->menuBar()->addMenu(help);

        // A pop-up menu of the window with context 0, never added to the bar; of its items only
        // CopyItem has a context.
        QMenu *popup = AddSubmenu(form1.get(), "PopupMenu1", 0);
        AddItem(popup, "CopyItem", 1);
        AddItem(popup, "PlainItem", 0);

        // A control's pop-up menu with context 1; its items keep 0, and menuF1 shows that their
        // contexts do not count.
        QMenu *urlMenu = AddSubmenu(link, "URLMenu", 1);
        AddItem(urlMenu, "OpenLinkItem", 0);
        AddItem(urlMenu, "CopyUrlItem", 0);

        // The dialog is Form1's child, so Find reaches Memo1 and Button3 through it, yet helpName
        // expects it to be named as its own window.
        form2 = new QDialog(form1.get());
        form2->setObjectName(QStringLiteral("Form2"));
        SetHelpContext(form2, 1);
        // The dialog gets a component of its own, as each window of the program does.
        help2 = new TContextHelp(form2);
        auto *memo = new QLineEdit(form2);
        memo->setObjectName(QStringLiteral("Memo1"));
        auto *button = new QToolButton(form2);
        button->setObjectName(QStringLiteral("Button3"));
    }

    // Form1 is checked first because findChild searches only its descendants, never the object
    // itself; an unknown name trips the assert.
    QObject *Find(const QString &name) const
    {
        if (name == form1->objectName())
            return form1.get();
        QObject *object = form1->findChild<QObject *>(name);
        Q_ASSERT_X(object, "TWindows::Find", qPrintable(name));
        return object;
    }

    // Gives null for names of actions, which are not widgets.
    QWidget *Widget(const QString &name) const { return qobject_cast<QWidget *>(Find(name)); }

    // A menu by its own name, or by the name of its submenu item.
    QMenu *Menu(const QString &name) const
    {
        // A submenu made by AddSubmenu carries the name itself; for Edit the name sits on the
        // menu's action, so the fallback asks the action for its menu.
        if (auto *menu = form1->findChild<QMenu *>(name))
            return menu;
        return qobject_cast<QAction *>(Find(name))->menu();
    }

    // "Name=context,Name=context" applied to the components.
    void SetContexts(const QString &assignments) const
    {
        // SkipEmptyParts makes an empty string change nothing. Each part is split at '=', so
        // "ToolPanel=2,Form1=1" sets ToolPanel to 2 and Form1 to 1.
        const QStringList parts = assignments.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &part : parts)
            SetHelpContext(Find(part.section(QLatin1Char('='), 0, 0)), part.section(QLatin1Char('='), 1).toInt());
    }
};

// Shows the window and gives Control the keyboard focus.
bool FocusInShownWindow(QWidget *window, QWidget *control)
{
    // Keys sent through the window handle only reach a control if its window is active and the
    // control really holds focus, so both are waited for.
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    control->setFocus();
    // Returns false on timeout, so the caller's QVERIFY fails before any key goes to the wrong
    // widget.
    return QTest::qWaitFor([control] { return QApplication::focusWidget() == control; });
}

} // namespace

class TestHelpUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Puts the recorder behind TSeam so every help request the code under test makes lands in
    // calls, starting empty each test; cleanup takes it away again.
    void init()
    {
        m_recorder.calls.clear();
        m_recorder.failTopics = false;
        TSeam<THelpService>::Set(&m_recorder);
    }
    void cleanup() { TSeam<THelpService>::Set(nullptr); }

    // Context non-zero gives window name, dot, component name; 0 gives nothing; -1 gives the
    // component's name alone. Grid with -1 gives "Grid".
    void helpName_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("name");
        QTest::newRow("control on the window") << "Grid" << 1 << "Form1.Grid";
        QTest::newRow("any non-zero context") << "Grid" << 7 << "Form1.Grid";
        QTest::newRow("control inside a panel: the window's name") << "OpenBtn" << 1 << "Form1.OpenBtn";
        QTest::newRow("the window") << "Form1" << 1 << "Form1";
        QTest::newRow("context 0: none") << "Grid" << 0 << "";
        QTest::newRow("context 0 on the window: none") << "Form1" << 0 << "";
        QTest::newRow("context -1: the name alone") << "Grid" << -1 << "Grid";
        QTest::newRow("context -1 on the window") << "Form1" << -1 << "Form1";
        QTest::newRow("menu item") << "N2" << 1 << "Form1.N2";
        QTest::newRow("item of a submenu") << "RevertSavedItem" << 1 << "Form1.RevertSavedItem";
        QTest::newRow("submenu") << "RevertItem" << 1 << "Form1.RevertItem";
        QTest::newRow("menu of a control") << "URLMenu" << 1 << "Form1.URLMenu";
        // Form2 is Form1's child but is named as a window of its own, with no "Form1." prefix.
        QTest::newRow("dialog on top of the window: its own name") << "Form2" << 1 << "Form2";
        QTest::newRow("control on the dialog") << "Button3" << 1 << "Form2.Button3";
        QTest::newRow("the help component itself") << "ContextHelp1" << 1 << "Form1.ContextHelp1";
    }
    void helpName()
    {
        QFETCH(QString, component);
        QFETCH(int, context);
        QFETCH(QString, name);
        TWindows windows;
        QCOMPARE(HelpName(windows.Find(component), context), name);
    }

    // An object in no window gets its bare name for a non-zero context; null gets nothing.
    void helpNameOfFreeObject()
    {
        QObject loose;
        loose.setObjectName(QStringLiteral("Loose"));
        QCOMPARE(HelpName(&loose, 1), QStringLiteral("Loose"));
        QCOMPARE(HelpName(&loose, 0), QString());
        QCOMPARE(HelpName(nullptr, 1), QString());
    }

    // The context is the dynamic property "HelpContext": an object without it reads 0, and a value
    // set straight on the property, -1 here, is read back unchanged.
    void helpContextProperty()
    {
        QObject object;
        QCOMPARE(HelpContextOf(&object), 0);
        SetHelpContext(&object, 5);
        QCOMPARE(HelpContextOf(&object), 5);
        QCOMPARE(object.property("HelpContext").toInt(), 5);
        object.setProperty("HelpContext", -1);
        QCOMPARE(HelpContextOf(&object), -1);
        QCOMPARE(HelpContextOf(nullptr), 0);
    }

    // From the control up through its parents, within its own window, to
    // the first with a help context; else DefaultContext; else nothing.
    void showControlHelp_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("contexts");
        QTest::addColumn<QString>("defaultContext");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("grid: its window") << "Grid" << "" << "" << QStringList{"topic Form1"};
        QTest::newRow("control with a context of its own") << "OpenBtn" << "OpenBtn=1" << ""
                                                           << QStringList{"topic Form1.OpenBtn"};
        QTest::newRow("first parent with a context") << "OpenBtn" << "ToolPanel=1" << ""
                                                     << QStringList{"topic Form1.ToolPanel"};
        QTest::newRow("nearest parent wins") << "OpenBtn" << "ToolPanel=2,Form1=1" << ""
                                             << QStringList{"topic Form1.ToolPanel"};
        QTest::newRow("context -1 on the control") << "Grid" << "Grid=-1" << "" << QStringList{"topic Grid"};
        QTest::newRow("no context anywhere: DefaultContext") << "Grid" << "Form1=0" << "Form1.GotoDialog"
                                                             << QStringList{"topic Form1.GotoDialog"};
        QTest::newRow("a context beats DefaultContext") << "Grid" << "" << "Form1.GotoDialog"
                                                        << QStringList{"topic Form1"};
        QTest::newRow("no context, no DefaultContext: nothing") << "Grid" << "Form1=0" << "" << QStringList{};
        // Form1 has context 1, but Button3's walk stops at its own window Form2, whose context is
        // 0; help1 has no DefaultContext, so nothing is shown.
        QTest::newRow("the walk stays in the control's window") << "Button3" << "Form2=0" << "" << QStringList{};
        // Asked through help1, the topic still comes from the control's own window, Form2.
        QTest::newRow("dialog on top: its own topic") << "Button3" << "" << "" << QStringList{"topic Form2"};
    }
    void showControlHelp()
    {
        QFETCH(QString, control);
        QFETCH(QString, contexts);
        QFETCH(QString, defaultContext);
        QFETCH(QStringList, calls);
        TWindows windows;
        windows.SetContexts(contexts);
        windows.help1->SetDefaultContext(defaultContext);
        // A position is given, but Form1 has no context-help caption button here, so the rows
        // expect a topic, never a pop-up.
        windows.help1->ShowControlHelp(windows.Widget(control), QPoint(10, 20));
        QCOMPARE(m_recorder.calls, calls);
    }

    // The pop-up form of a topic needs both the window's context-help caption
    // button and a known position.
    void popupOnlyWithCaptionButton_data()
    {
        QTest::addColumn<bool>("captionButton");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QString>("call");
        QTest::newRow("button and position") << true << QPoint(10, 20) << "popup Form1 at 10,20";
        // A caption button without a position still falls back to the ordinary topic.
        QTest::newRow("button, no position") << true << NoPosition << "topic Form1";
        QTest::newRow("position, no button") << false << QPoint(10, 20) << "topic Form1";
    }
    void popupOnlyWithCaptionButton()
    {
        QFETCH(bool, captionButton);
        QFETCH(QPoint, position);
        QFETCH(QString, call);
        TWindows windows;
        // Turns the caption button on or off for each row.
        windows.form1->setWindowFlag(Qt::WindowContextHelpButtonHint, captionButton);
        windows.help1->ShowControlHelp(windows.Widget(QStringLiteral("Grid")), position);
        QCOMPARE(m_recorder.calls, QStringList{call});
    }

    // The Help buttons: the window's own topic, or DefaultContext for a
    // window without a context (the go-to prompt).
    void showFormHelp_data()
    {
        QTest::addColumn<QString>("formName");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("defaultContext");
        QTest::addColumn<QStringList>("calls");
        // StringEnterForm has context 0, so the Help button uses DefaultContext.
        QTest::newRow("go-to prompt") << "StringEnterForm" << 0 << "Form1.GotoDialog"
                                      << QStringList{"topic Form1.GotoDialog"};
        QTest::newRow("font setup") << "Form4" << 1 << "" << QStringList{"topic Form4"};
        QTest::newRow("context before DefaultContext") << "Form4" << 1 << "Other" << QStringList{"topic Form4"};
        // Neither a context nor a DefaultContext: no request at all.
        QTest::newRow("nothing to show") << "Form9" << 0 << "" << QStringList{};
    }
    void showFormHelp()
    {
        QFETCH(QString, formName);
        QFETCH(int, context);
        QFETCH(QString, defaultContext);
        QFETCH(QStringList, calls);
        QDialog form;
        form.setObjectName(formName);
        SetHelpContext(&form, context);
        auto *help = new TContextHelp(&form);
        // Set through the property system, as a form loader would, not through SetDefaultContext.
        help->setProperty("DefaultContext", defaultContext);
        help->ShowFormHelp(&form);
        QCOMPARE(m_recorder.calls, calls);
    }

    void componentOnItsWindow()
    {
        TWindows windows;
        // FindDirectChildrenOnly: the component must sit directly on its window, not deeper.
        auto *help = windows.form1->findChild<TContextHelp *>(QStringLiteral("ContextHelp1"),
                                                             Qt::FindDirectChildrenOnly);
        QCOMPARE(help, windows.help1);
        QCOMPARE(help->parent(), windows.form1.get());
        QCOMPARE(help->DefaultContext(), QString());
        const QMetaProperty property =
            help->metaObject()->property(help->metaObject()->indexOfProperty("DefaultContext"));
        QVERIFY(property.isValid());
        QVERIFY(property.isWritable());
        QVERIFY(help->setProperty("DefaultContext", QStringLiteral("Form1.GotoDialog")));
        QCOMPARE(help->DefaultContext(), QStringLiteral("Form1.GotoDialog"));
    }

    void contentsAndContextNumbers_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("contents") << "contents" << QStringList{"contents"};
        QTest::newRow("context 1") << "1" << QStringList{"context 1"};
        // Context number 0 asks for nothing rather than passing 0 to the viewer.
        QTest::newRow("context 0: nothing") << "0" << QStringList{};
    }
    void contentsAndContextNumbers()
    {
        QFETCH(QString, request);
        QFETCH(QStringList, calls);
        TWindows windows;
        if (request == QLatin1String("contents"))
            windows.help1->ShowContents();
        else
            ShowHelpContext(request.toInt());
        QCOMPARE(m_recorder.calls, calls);
    }

    // F1 in an open menu, sent to that menu: the highlighted item's topic or
    // its parents'; a control's pop-up menu asks for its context number.
    void menuF1_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("active"); // empty: no item highlighted
        QTest::addColumn<QString>("contexts");
        QTest::addColumn<QStringList>("calls");
        // The menu is the one F1 goes to, active the highlighted item in it. Each row traces a
        // walk: in "up two levels" RevertBAKItem (0) leads to RevertItem (0), then to File N1 (1),
        // giving Form1.N1.
        QTest::newRow("Saved... of Revert to") << "RevertItem" << "RevertSavedItem" << ""
                                               << QStringList{"topic Form1.RevertSavedItem"};
        QTest::newRow("Revert to itself (context 0): File") << "N1" << "RevertItem" << ""
                                                            << QStringList{"topic Form1.N1"};
        QTest::newRow("Revert to opened, nothing highlighted: File") << "RevertItem" << "" << ""
                                                                     << QStringList{"topic Form1.N1"};
        QTest::newRow("Open...") << "N1" << "N2" << "" << QStringList{"topic Form1.N2"};
        QTest::newRow("item of the Help menu") << "N10" << "N19" << "" << QStringList{"topic Form1.N19"};
        QTest::newRow("item without a context: its submenu item") << "EditItem" << "UndoItem" << "UndoItem=0"
                                                                  << QStringList{"topic Form1.EditItem"};
        QTest::newRow("up two levels") << "RevertItem" << "RevertBAKItem" << "RevertBAKItem=0"
                                       << QStringList{"topic Form1.N1"};
        QTest::newRow("no context on the way: nothing") << "N1" << "N2" << "N2=0,N1=0" << QStringList{};
        QTest::newRow("window's pop-up menu") << "PopupMenu1" << "CopyItem" << "" << QStringList{"topic Form1.CopyItem"};
        QTest::newRow("window's pop-up menu, item without a context") << "PopupMenu1" << "PlainItem" << ""
                                                                      << QStringList{};
        QTest::newRow("window's pop-up menu itself") << "PopupMenu1" << "" << "PopupMenu1=1"
                                                     << QStringList{"topic Form1.PopupMenu1"};
        // The menu hangs on a control, so it asks for its own context number with ShowContext,
        // whatever its item's context.
        QTest::newRow("control's pop-up menu: its number") << "URLMenu" << "OpenLinkItem" << ""
                                                           << QStringList{"context 1"};
        QTest::newRow("control's pop-up menu, item context ignored") << "URLMenu" << "CopyUrlItem"
                                                                     << "CopyUrlItem=5" << QStringList{"context 1"};
        QTest::newRow("control's pop-up menu without a context") << "URLMenu" << "OpenLinkItem" << "URLMenu=0"
                                                                 << QStringList{};
    }
    void menuF1()
    {
        QFETCH(QString, menu);
        QFETCH(QString, active);
        QFETCH(QString, contexts);
        QFETCH(QStringList, calls);
        TWindows windows;
        windows.SetContexts(contexts);
        QMenu *shown = windows.Menu(menu);
        // The menu must be open before an item can be made active in it.
        shown->popup(QPoint(0, 0));
        if (!active.isEmpty())
            shown->setActiveAction(qobject_cast<QAction *>(windows.Find(active)));
        TKeyCounter counter;
        // Installed after the menu is built, so it sees the F1 only if the help handling passed it
        // on.
        shown->installEventFilter(&counter);
        QTest::keyClick(shown, Qt::Key_F1);
        QCOMPARE(m_recorder.calls, calls);
        QCOMPARE(counter.presses, 0); // taken by the help, not passed on
    }

    // F1 while a menu bar title is highlighted.
    void menuBarF1()
    {
        TWindows windows;
        windows.form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(windows.form1.get()));
        QMenuBar *bar = windows.form1->menuBar();
        // N10 is the Help menu; its highlighted title gives the topic of its own name.
        bar->setActiveAction(windows.Menu(QStringLiteral("N10"))->menuAction());
        QTest::keyClick(bar, Qt::Key_F1);
        QCOMPARE(m_recorder.calls, QStringList{QStringLiteral("topic Form1.N10")});
    }

    // Keys delivered through the window system to the focused control.
    void keyOnFocusedControl_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("contexts");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("reachesControl");
        // Kept as int because the column is int; it is turned back into Qt::KeyboardModifiers when
        // the key is sent.
        const int none = Qt::NoModifier;
        QTest::newRow("F1 in the grid") << "Form1" << "Grid" << int(Qt::Key_F1) << none << "" << QStringList{"topic Form1"}
                                        << false;
        QTest::newRow("F1 on a button in a panel with a context")
            << "Form1" << "OpenBtn" << int(Qt::Key_F1) << none << "ToolPanel=1" << QStringList{"topic Form1.ToolPanel"}
            << false;
        // No topic is found, yet F1 still does not reach the grid.
        QTest::newRow("F1 in a window without contexts: nothing, still taken")
            << "Form1" << "Grid" << int(Qt::Key_F1) << none << "Form1=0" << QStringList{} << false;
        QTest::newRow("F1 in the dialog on top: its own topic only")
            << "Form2" << "Memo1" << int(Qt::Key_F1) << none << "" << QStringList{"topic Form2"} << false;
        // Only a bare F1 is a help request: with Ctrl or Shift, or for another key, nothing is
        // asked and the key reaches the control.
        QTest::newRow("Ctrl+F1 is no help request") << "Form1" << "Grid" << int(Qt::Key_F1) << int(Qt::ControlModifier)
                                                    << "" << QStringList{} << true;
        QTest::newRow("Shift+F1 is no help request") << "Form1" << "Grid" << int(Qt::Key_F1) << int(Qt::ShiftModifier)
                                                     << "" << QStringList{} << true;
        QTest::newRow("F2 is no help request") << "Form1" << "Grid" << int(Qt::Key_F2) << none << ""
                                               << QStringList{} << true;
    }
    void keyOnFocusedControl()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, contexts);
        QFETCH(QStringList, calls);
        QFETCH(bool, reachesControl);
        TWindows windows;
        windows.SetContexts(contexts);
        // Form1 is shown first so that, in the Form2 row, the dialog opens over a visible parent.
        windows.form1->show();
        QWidget *shownWindow = windows.Widget(window);
        QWidget *focused = windows.Widget(control);
        QVERIFY(FocusInShownWindow(shownWindow, focused));
        TKeyCounter counter(key);
        focused->installEventFilter(&counter);
        // Sent to the window, not the widget, so the key takes the window system's path to the
        // focused control, as a real press does.
        QTest::keyClick(shownWindow->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_recorder.calls, calls);
        QCOMPARE(counter.presses > 0, reachesControl);
    }

    // Once the component is gone, the window's F1 is an ordinary key again.
    void destroyedComponentReleasesWindow()
    {
        TWindows windows;
        QWidget *grid = windows.Widget(QStringLiteral("Grid"));
        QVERIFY(FocusInShownWindow(windows.form1.get(), grid));
        // The pointer is not used again in this test.
        delete windows.help1;
        TKeyCounter counter;
        grid->installEventFilter(&counter);
        QTest::keyClick(windows.form1->windowHandle(), Qt::Key_F1);
        QCOMPARE(m_recorder.calls, QStringList{});
        // Exactly one press reaches the grid: the help no longer takes it.
        QCOMPARE(counter.presses, 1);
    }

    // An exception while serving F1 goes to the handler; the key is taken.
    void exceptionGoesToHandler()
    {
        TWindows windows;
        QStringList handled;
        // The handler captures a local list, so it is reset to an empty function right after the
        // key, before anything can fail.
        SetHelpExceptionHandler([&handled](const std::exception &error) { handled << QString::fromUtf8(error.what()); });
        m_recorder.failTopics = true;
        QWidget *grid = windows.Widget(QStringLiteral("Grid"));
        QVERIFY(FocusInShownWindow(windows.form1.get(), grid));
        TKeyCounter counter;
        grid->installEventFilter(&counter);
        QTest::keyClick(windows.form1->windowHandle(), Qt::Key_F1);
        SetHelpExceptionHandler({});
        QCOMPARE(handled, QStringList{QStringLiteral("viewer failed")});
        // The key is still taken even though serving it threw.
        QCOMPARE(counter.presses, 0);
    }

    // The viewer took the topic inside a macro of at most 255 characters.
    void longJumpNameIsCut()
    {
        TWindows windows;
        QWidget *grid = windows.Widget(QStringLiteral("Grid"));
        // A 300-character name; with "Form1." the jump name has 306 characters, and the request
        // carries only its first 242, "Form1." and 236 g's.
        grid->setObjectName(QString(300, QLatin1Char('g')));
        SetHelpContext(grid, 1);
        // NoPosition, so a topic request is expected and not a pop-up.
        windows.help1->ShowControlHelp(grid, NoPosition);
        QCOMPARE(m_recorder.calls.size(), 1);
        const QString expected = QStringLiteral("Form1.") + QString(300, QLatin1Char('g'));
        QCOMPARE(m_recorder.calls.first(), QStringLiteral("topic ") + expected.left(242));
    }

    void helpFileBesideTheProgram()
    {
        // The name comes from the program's own name and folder: the test binary tst_helputils
        // gets tst_helputils.HLP beside it.
        QCOMPARE(HelpFileName(), QCoreApplication::applicationDirPath() + QStringLiteral("/tst_helputils.HLP"));
    }

    // The help beside the program wins (a build folder); else an installed
    // program's in its data folder, laid out as the package lays it out.
    void helpFileNameFor_data()
    {
        // The program files themselves are never written; only their folders exist, so the lookup
        // works from the path alone.
        QTest::addColumn<QString>("program"); // relative to the temporary folder
        QTest::addColumn<QStringList>("files"); // made there
        QTest::addColumn<QString>("expected");
        QTest::newRow("build folder") << "build/bin/lexivane" << QStringList{"build/bin/lexivane.HLP"}
                                      << "build/bin/lexivane.HLP";
        QTest::newRow("installed") << "usr/bin/lexivane" << QStringList{"usr/share/lexivane/lexivane.HLP"}
                                   << "usr/share/lexivane/lexivane.HLP";
        QTest::newRow("beside wins") << "usr/bin/lexivane"
                                     << QStringList{"usr/bin/lexivane.HLP", "usr/share/lexivane/lexivane.HLP"}
                                     << "usr/bin/lexivane.HLP";
        // The data folder and file are always named lexivane, whatever the program is called, so
        // "editor" still finds lexivane.HLP.
        QTest::newRow("program of another name") << "usr/bin/editor" << QStringList{"usr/share/lexivane/lexivane.HLP"}
                                                 << "usr/share/lexivane/lexivane.HLP";
        // The program's extension is dropped before .HLP is added: lexivane.bin looks for
        // lexivane.HLP.
        QTest::newRow("extension replaced") << "build/bin/lexivane.bin" << QStringList{"build/bin/lexivane.HLP"}
                                            << "build/bin/lexivane.HLP";
        // With no help file anywhere, the name beside the program is returned even though that
        // file does not exist.
        QTest::newRow("none: beside") << "usr/bin/lexivane" << QStringList{} << "usr/bin/lexivane.HLP";
        QTest::newRow("data folder without help: beside") << "usr/bin/lexivane"
                                                          << QStringList{"usr/share/lexivane/other.txt"}
                                                          << "usr/bin/lexivane.HLP";
    }
    void helpFileNameFor()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        // The folder and all it holds go when the test ends, so rows do not see each other's
        // files.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("build/bin")));
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("usr/bin")));
        for (const QString &file : files) {
            QVERIFY(QDir(folder.path()).mkpath(QFileInfo(file).path()));
            // The content does not matter here; only that the file exists at its path.
            QVERIFY(WriteWholeFile(folder.filePath(file), "<html></html>"));
        }
        QCOMPARE(HelpFileNameFor(folder.filePath(program)), folder.filePath(expected));
    }

private:
    TestEnvironment m_environment;
    // One recorder for the whole run; init clears it and puts it back in place before each test.
    THelpRecorder m_recorder;
};

QTEST_MAIN(TestHelpUtils)
#include "tst_helputils.moc"
