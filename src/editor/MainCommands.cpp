/*
 * Builds the window's menus, its menu-less keys and its toolbar in one pass, keeping each QAction
 * in a TMainCommands field for the window to connect and enable. Small helpers make an action
 * owned by the window with an object name and help context, then chain setters (checkable,
 * shortcuts, toolbar picture) before adding it to a menu. Filter and code-page items go into
 * QActionGroups, which are exclusive by default, and each carries its choice as the action's data.
 * The toolbar comes last and reuses menu actions, so the fields its table reads must already be
 * set.
 */
#include "editor/MainCommands.h"

#include "editor/ToolbarButton.h"
#include "editor/ToolbarIcons.h"
#include "help/HelpUtils.h"
#include "settings/CodePageChoice.h"
#include "translation/MessageFilter.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// A command named Name with its built-in caption, owned by Window; its own
// help topic unless HelpContext says otherwise.
QAction *NewCommand(QMainWindow &window, const char *name, const char *builtInCaption,
                    int helpContext = OwnHelpTopic)
{
    // Parented to the window, so the window deletes it. The caption is read as UTF-8.
    auto *command = new QAction(QString::fromUtf8(builtInCaption), &window);
    command->setObjectName(QLatin1String(name));
    SetHelpContext(command, helpContext);
    return command;
}

QAction *AddItem(QMenu *menu, QAction *command)
{
    // Returning the command lets one expression build, add and store an action.
    menu->addAction(command);
    return command;
}

void AddSeparator(QMenu *menu, const char *name)
{
    // The separator gets an object name of its own, as the items do.
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

QMenu *AddSubmenu(QMainWindow &window, QMenu *parent, const char *name, const char *builtInCaption,
                  int helpContext = OwnHelpTopic)
{
    const QString caption = QString::fromUtf8(builtInCaption);
    // A null parent puts the submenu on the menu bar; otherwise it nests inside Parent.
    QMenu *submenu = parent ? parent->addMenu(caption) : window.menuBar()->addMenu(caption);
    // The name and help context go on menuAction, the entry that opens this submenu in its parent.
    submenu->menuAction()->setObjectName(QLatin1String(name));
    SetHelpContext(submenu->menuAction(), helpContext);
    return submenu;
}

QAction *Checkable(QAction *command)
{
    command->setCheckable(true);
    return command;
}

QAction *WithKeys(QAction *command, const QList<QKeySequence> &keys)
{
    // setShortcuts takes the whole list, and its first key is the primary one that the menu shows;
    // Undo passes Alt+Backspace first, then Ctrl+Z.
    command->setShortcuts(keys);
    return command;
}

// The toolbar shows the picture; the menu keeps its plain captions.
QAction *WithPicture(QAction *command, TToolbarPicture picture)
{
    command->setIcon(ToolbarIcon(picture));
    command->setIconVisibleInMenu(false);
    return command;
}

} // namespace

TMainCommands::TMainCommands(QMainWindow &window)
{
    window.menuBar()->setObjectName(QStringLiteral("MainMenu1"));

    QMenu *file = AddSubmenu(window, nullptr, "N1", "&File");
    Open = AddItem(file, WithKeys(NewCommand(window, "N2", "&Open..."), {Qt::CTRL | Qt::Key_O}));
    Save = AddItem(file, WithKeys(NewCommand(window, "SaveItem", "&Save"), {Qt::CTRL | Qt::Key_S}));
    SaveAs = AddItem(file, NewCommand(window, "N4", "Save &as..."));
    AddSeparator(file, "ExchangeSeparator");
    Export = AddItem(file, NewCommand(window, "ExportItem", "&Export translation..."));
    Import = AddItem(file, NewCommand(window, "ImportItem", "&Import translation..."));
    Update = AddItem(file, NewCommand(window, "UpdateItem", "&Update from server file..."));
    AddSeparator(file, "N12");
    // Revert to passes ParentHelpTopic, as the code-page choices and Maximize do, instead of a
    // topic of its own.
    RevertMenu = AddSubmenu(window, file, "RevertItem", "&Revert to", ParentHelpTopic);
    RevertToSaved = AddItem(RevertMenu, NewCommand(window, "RevertSavedItem", "&Saved..."));
    RevertToBackup = AddItem(RevertMenu, NewCommand(window, "RevertBAKItem", "&Last backup..."));
    RevertToOriginal = AddItem(RevertMenu, NewCommand(window, "RevertOriginalItem", "Initial &backup..."));
    AddSeparator(file, "N5");
    Exit = AddItem(file, WithKeys(NewCommand(window, "N6", "E&xit"), {Qt::ALT | Qt::Key_X}));

    QMenu *edit = AddSubmenu(window, nullptr, "EditItem", "&Edit");
    Undo = AddItem(edit, WithKeys(NewCommand(window, "UndoItem", "&Undo last entry"),
                                  {Qt::ALT | Qt::Key_Backspace, Qt::CTRL | Qt::Key_Z}));
    Redo = AddItem(edit, WithKeys(NewCommand(window, "RedoItem", "&Redo"),
                                  {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}));
    AddSeparator(edit, "EditSeparator");
    Replace = AddItem(edit, WithKeys(NewCommand(window, "ReplaceItem", "R&eplace..."), {Qt::CTRL | Qt::Key_H}));
    Fill = AddItem(edit, NewCommand(window, "FillItem", "&Fill from memory..."));

    QMenu *view = AddSubmenu(window, nullptr, "N7", "&View");
    Toolbar = AddItem(view, Checkable(NewCommand(window, "ToolbarItem", "&Toolbar")));
    ViewOriginal = AddItem(view, Checkable(NewCommand(window, "ViewOrigItem", "&Original")));
    SideBySide = AddItem(view, Checkable(NewCommand(window, "SideBySideItem", "&Side by side")));
    ShowMenu = AddSubmenu(window, view, "ShowItem", "S&how");
    // Exclusive by default, so checking one filter unchecks the one checked before.
    auto *filters = new QActionGroup(&window);
    // The table's order is the menu's order and the order of ShowItems; the first entry is checked
    // at start.
    const struct
    {
        const char *Name;
        const char *Caption;
        TMessageFilter Filter;
    } shows[] = {
        {"ShowAllItem", "&All messages", TMessageFilter::All},
        {"ShowUntranslatedItem", "&Untranslated", TMessageFilter::Untranslated},
        {"ShowTranslatedItem", "&Translated", TMessageFilter::Translated},
        {"ShowProblemsItem", "&Placeholder problems", TMessageFilter::Problems},
        {"ShowReviewItem", "Needs &review", TMessageFilter::NeedsReview},
        {"ShowWarningsItem", "&Warnings", TMessageFilter::Warnings},
    };
    for (const auto &show : shows) {
        QAction *item = AddItem(ShowMenu, Checkable(NewCommand(window, show.Name, show.Caption)));
        item->setActionGroup(filters);
        // The filter is stored as an int, so a handler reading the checked item's data gets the
        // same number back.
        item->setData(int(show.Filter));
        ShowItems.append(item);
    }
    // ShowItems has six entries here, so first() has an item to check.
    ShowItems.first()->setChecked(true);
    AddSeparator(view, "N3");
    GoTo = AddItem(view, WithKeys(NewCommand(window, "N18", "&Go to..."), {Qt::CTRL | Qt::Key_G}));
    AddSeparator(view, "N17");
    Find = AddItem(view, WithKeys(NewCommand(window, "N8", "&Find..."), {Qt::CTRL | Qt::Key_F}));
    FindNext = AddItem(view, WithKeys(NewCommand(window, "N9", "Find &next"), {Qt::CTRL | Qt::Key_L, Qt::Key_F3}));
    AddSeparator(view, "UnfinishedSeparator");
    NextUnfinished = AddItem(
        view, WithKeys(NewCommand(window, "NextUnfinishedItem", "Next &unfinished"), {Qt::CTRL | Qt::Key_J}));
    PreviousUnfinished = AddItem(view, WithKeys(NewCommand(window, "PreviousUnfinishedItem", "&Previous unfinished"),
                                                {Qt::CTRL | Qt::SHIFT | Qt::Key_J}));

    QMenu *options = AddSubmenu(window, nullptr, "N15", "&Options");
    Language = AddItem(options, NewCommand(window, "N16", "Language..."));
    // Kept in the Options menu, both hidden and disabled, so it can neither be seen nor triggered.
    Language->setVisible(false);
    Language->setEnabled(false);
    TranslationLanguage = AddItem(options, NewCommand(window, "TranslationLanguageItem", "&Translation language..."));
    Memory = AddItem(options, NewCommand(window, "MemoryItem", "Translation &memory..."));
    Fonts = AddItem(options, NewCommand(window, "N14", "&Font..."));
    CodePageMenu = AddSubmenu(window, options, "CodePageItem", "&Code page");
    CodePages = new QActionGroup(&window);
    // The choices' captions come from the language table when the submenu
    // opens; their help is the submenu's.
    const auto addChoice = [&](const QString &name, const CodePageNames &pages) {
        // The built-in caption is empty, and setText then puts the object name there until the
        // language table supplies a caption. The buffer from qPrintable lasts to the end of this
        // statement, after NewCommand has copied the name.
        QAction *item = AddItem(CodePageMenu, Checkable(NewCommand(window, qPrintable(name), "", ParentHelpTopic)));
        item->setText(name);
        item->setActionGroup(CodePages);
        // The data is a two-item list: the Ansi page name first, then the Oem one.
        item->setData(QStringList{pages.Ansi, pages.Oem});
    };
    // The desktop choice comes first, with a default-constructed CodePageNames as its pair.
    addChoice(QStringLiteral("CodePageDesktopItem"), {});
    for (const TCodePageChoice &choice : CodePageChoices())
        addChoice(choice.TitleKey + QStringLiteral("Item"), choice.Pages);

    QMenu *help = AddSubmenu(window, nullptr, "N10", "&Help");
    Contents = AddItem(help, NewCommand(window, "N19", "&Contents..."));
    WebSite = AddItem(help, NewCommand(window, "Web1", "Tessavel &Web-site..."));
    AddSeparator(help, "N22");
    Mail = AddItem(help, NewCommand(window, "N23", "&E-mail to support..."));
    AddSeparator(help, "N21");
    About = AddItem(help, WithKeys(NewCommand(window, "N11", "&About..."), {Qt::ALT | Qt::Key_I}));

    // A hidden menu item takes no key: the dump's key belongs to the window.
    Dump = WithKeys(NewCommand(window, "N13", "&Dump..."), {Qt::CTRL | Qt::Key_D});
    // Maximize has no caption and sits in no menu; only its F5 shortcut reaches it.
    Maximize = WithKeys(NewCommand(window, "MaximizeKey", "", ParentHelpTopic), {Qt::Key_F5});
    // Added to the window and to no menu, so the window's keys still reach these two actions.
    window.addActions({Dump, Maximize});

    ToolBar = new QToolBar(&window);
    ToolBar->setObjectName(QStringLiteral("ToolPanel"));
    // Neither movable nor floatable: the toolbar stays in the top area it is added to below.
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    // View > Toolbar shows and hides it, not a menu of the window's own.
    ToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    // The pictures at the size they are drawn for, as small as the menu's text.
    ToolBar->setIconSize(QSize(TToolbarIconEngine::DesignSize, TToolbarIconEngine::DesignSize));
    window.addToolBar(Qt::TopToolBarArea, ToolBar);
    // One button per row, named for the button; the command is the menu's action, and its picture
    // is set on that action.
    const struct
    {
        const char *Name;
        QAction *Command;
        TToolbarPicture Picture;
        // GroupEnds puts a separator after the button, which gives the groups Open and Save, Undo,
        // Find and Find next, Original, About.
        bool GroupEnds;
    } buttons[] = {
        {"OpenBtn", Open, TToolbarPicture::Open, false},
        {"SaveBtn", Save, TToolbarPicture::Save, true},
        {"UndoBtn", Undo, TToolbarPicture::Undo, true},
        {"FindBtn", Find, TToolbarPicture::Find, false},
        {"FindNextBtn", FindNext, TToolbarPicture::FindNext, true},
        {"ViewOrigBtn", ViewOriginal, TToolbarPicture::ViewOriginal, true},
        {"AboutBtn", About, TToolbarPicture::About, false},
    };
    for (const auto &button : buttons) {
        // WithPicture sets the icon on the shared action and hides it in the menu before the
        // button is built around that action; the button is parented to the toolbar.
        ToolBar->addWidget(new TToolbarButton(button.Name, WithPicture(button.Command, button.Picture), ToolBar));
        if (button.GroupEnds)
            ToolBar->addSeparator();
    }
}
