#pragma once
// The main window's commands: one QAction each, which the menu, the
// toolbar and the keys share, so that a command is enabled, checked and
// reached in one place. An action bears the component name of the menu item
// it is (the language table sets its caption by "Form1.N2.Caption", the
// help topic of F1 on the item is "Form1.N2"); a toolbar button bears the
// name of the button (TToolbarButton). Keys reach a command through its
// shortcut alone, so a disabled command takes no key.
//
// Built with the menu's built-in captions; the language table gives the
// real ones. The window connects what each command does.

#include <QList>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QToolBar;

struct TMainCommands
{
    // Builds the menu bar and the toolbar of Window, which owns them.
    explicit TMainCommands(QMainWindow &window);

    // File
    QAction *Open;           // N2, Ctrl+O, toolbar
    QAction *Save;           // SaveItem, Ctrl+S, toolbar
    QAction *SaveAs;         // N4
    QAction *Export;         // ExportItem
    QAction *Import;         // ImportItem
    QAction *Update;         // UpdateItem
    QMenu *RevertMenu;       // RevertItem
    QAction *RevertToSaved;  // RevertSavedItem
    QAction *RevertToBackup; // RevertBAKItem
    QAction *RevertToOriginal; // RevertOriginalItem
    QAction *Exit;           // N6, Alt+X
    // Edit
    QAction *Undo;    // UndoItem, Alt+Backspace and Ctrl+Z, toolbar
    QAction *Redo;    // RedoItem, Ctrl+Y and Ctrl+Shift+Z
    QAction *Replace; // ReplaceItem, Ctrl+H
    QAction *Fill;    // FillItem: fill from the translation memory
    // View
    QAction *Toolbar;      // ToolbarItem, checked while the toolbar shows
    QAction *ViewOriginal; // ViewOrigItem, checked while the Original column is current; toolbar
    QAction *SideBySide;   // SideBySideItem
    QMenu *ShowMenu;       // ShowItem: one checked item per filter, its number as the item's data
    QList<QAction *> ShowItems;
    QAction *GoTo;               // N18, Ctrl+G
    QAction *Find;               // N8, Ctrl+F, toolbar
    QAction *FindNext;           // N9, Ctrl+L and F3, toolbar
    QAction *NextUnfinished;     // NextUnfinishedItem, Ctrl+J
    QAction *PreviousUnfinished; // PreviousUnfinishedItem, Ctrl+Shift+J
    // Options
    QAction *Language;     // N16, never shown, never enabled: the program's own language
    QAction *Memory;              // MemoryItem: where the translation memory is
    QAction *TranslationLanguage; // TranslationLanguageItem: the open file's
    QAction *Fonts;        // N14
    QMenu *CodePageMenu;   // CodePageItem: one checkable item per pair, the pair as its data
    QActionGroup *CodePages;
    // Help
    QAction *Contents; // N19
    QAction *WebSite;  // Web1
    QAction *Mail;     // N23
    QAction *About;    // N11, Alt+I, toolbar
    // Keys of the window, in no menu
    QAction *Dump;     // N13, Ctrl+D (enabled only with -DEBUG)
    QAction *Maximize; // F5

    QToolBar *ToolBar; // ToolPanel
};
