#pragma once
// TForm1, the program's main window: a toolbar, the message grid, the main
// menu and the status bar over the one editing session. The window shows the
// session and turns its commands (TMainCommands) into session operations;
// the session decides.

#include "platform/CodePages.h"
#include "session/DialogEntryPoints.h"
#include "session/EditSession.h"
#include "session/ViewSettings.h"
#include "translation/MessageFilter.h"

#include <QMainWindow>
#include <memory>

class QLabel;
class TContextHelp;
class TForm2;
class TFindDialog;
class TReplaceForm;
class TForm4;
class TMessageGrid;
class TOpenDialog;
class TSaveDialog;
struct TMainCommands;

class TForm1 : public QMainWindow, private TSessionView
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The long-lived dialogs the window works with: the text edit dialog
    // (its fonts) and the font setup dialog (its slots and OnApply). Set by
    // start-up after they are created, before the window is shown.
    void AttachDialogs(TForm2 *textEdit, TForm4 *fontSetup);

    TEditSession &Session() { return *m_session; }
    TMessageGrid &Grid() { return *m_grid; }

    // The view kept in the settings: the four grid fonts (which the font
    // setup dialog changes in place) and, as they were last read or saved,
    // the toolbar, side by side, the filter and the code pages.
    const TViewSettings &View() const { return m_view; }

    void UpdateTitle();
    void ApplyFonts();
    void SetToolbarVisible(bool visible);
    void EditCurrentMessage();
    void ShowFindDialog();
    void FindNext();
    void GoToMessage();
    // Opens the memory the settings choose (at start; Options > Translation
    // memory... opens the one chosen there).
    void ConnectMemory();
    // Edit > Replace...: the Replace window.
    void ShowReplaceForm();
    void DumpMessages();
    // View > Show: the messages Filter picks now.
    void ShowMessages(TMessageFilter filter);
    // View > Side by side.
    void SetSideBySide(bool sideBySide);
    // Ctrl+J and Ctrl+Shift+J: the filter picks again (a message that
    // stopped matching goes), then the grid moves to the next shown message
    // below (Forward) or above the current one that is untranslated or has
    // a placeholder problem; an information box when there is none.
    void GoToUnfinished(bool forward);
    // Options > Code page: Choice's code pages (empty names: the desktop's
    // language) from now on, remembered for the open file and for files
    // without their own.
    void ChooseCodePages(const CodePageNames &choice);
    // Options > Translation language...: the open file's language, and the
    // code pages the session switched to with it.
    void TranslationLanguageItemClick();
    // The messages the filter shows, ascending.
    std::vector<int> ShownMessages() const;
    // The status bar: the counts, the messages shown while a filter is on,
    // the file's language, the code pages; empty without a file.
    void UpdateStatusBar();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // TSessionView
    void RefreshGrid() override;
    void RepaintMessage(int index) override;
    void ShowChanged(const std::vector<int> &indices, bool moveTo) override;
    void ShowMemoryState(const QString &text) override;
    void UpdateCommands() override;

    void FormCreate();
    void FormShow();
    void FormHide();
    void ConnectCommands();
    void CheckCodePageItem();
    // A file just opened, or saved under another name: its code pages in
    // use, its language in the status bar.
    void FollowOpenFile();
    // File > Save as...: the file's language and code pages go with it.
    void SaveAsClick();
    void RevertItemClick();
    void FindDialog1Find();
    void Web1Click();
    void N23Click();
    void OpenStartupFile();

    std::unique_ptr<TEditSession> m_session;
    TViewSettings m_view;
    TMessageGrid *m_grid = nullptr;
    TForm2 *m_textEdit = nullptr;
    TForm4 *m_fontSetup = nullptr;
    TContextHelp *m_contextHelp = nullptr;
    TSaveDialog *m_dumpDialog = nullptr;   // SaveDialog1
    TSaveDialog *m_saveAsDialog = nullptr; // SaveDialog2
    TSaveDialog *m_exportDialog = nullptr;
    TOpenDialog *m_importDialog = nullptr;
    TOpenDialog *m_newServerFileDialog = nullptr;
    TSaveDialog *m_updatedFileDialog = nullptr;
    TFindDialog *m_findDialog = nullptr;
    TReplaceForm *m_replaceForm = nullptr;
    QLabel *m_statusCounts = nullptr;
    QLabel *m_statusLanguage = nullptr;
    QLabel *m_statusMemory = nullptr; // shown while a memory on a server cannot be reached
    QString m_memoryPassword;         // a shared memory's, for this run (null: not asked yet)
    QLabel *m_statusCodePages = nullptr;
    TFillChoice m_fillChoice; // the fill's last answer
    QString m_followedFile;  // the open file whose code pages are in use
    std::unique_ptr<TMainCommands> m_commands;
};
