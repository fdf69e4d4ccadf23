/*
 * Builds and runs the main window over one TEditSession: the constructor creates the session with
 * this window as its TSessionView, then FormCreate builds the grid, file dialogs, status bar and
 * command connections. A non-spontaneous show restores the saved view (fonts, toolbar, code pages,
 * side by side, filter) and queues the start-up file; a non-spontaneous hide writes that view
 * back. Session operations reach the window through the TSessionView overrides, and UpdateCommands
 * is their hub: it enables the commands, follows a newly opened file's code pages and language,
 * and refreshes the title and status bar. Menu commands mostly forward to session functions, while
 * code page changes all pass through ChooseCodePages or FollowOpenFile, which apply the pages and
 * recheck the texts.
 */
#include "editor/Unit1.h"

#include "base/Format.h"
#include "diagnostics/CommandLine.h"
#include "dialogs/SWUtils.h"
#include "dialogs/Unit2.h"
#include "dialogs/Unit4.h"
#include "editor/ElidedLabel.h"
#include "editor/FindDialog.h"
#include "editor/MainCommands.h"
#include "editor/MessageGrid.h"
#include "editor/MessageMenu.h"
#include "editor/ReplaceDialog.h"
#include "forms/FormPlacement.h"
#include "forms/FormTranslation.h"
#include "help/HelpUtils.h"
#include "platform/CodePages.h"
#include "session/DialogEntryPoints.h"
#include "session/FileDialogs.h"
#include "session/MessageSearch.h"
#include "session/StatusText.h"
#include "session/TranslationCommands.h"
#include "session/FillCommand.h"
#include "session/MemoryCommand.h"
#include "session/TranslationLanguageCommand.h"
#include "settings/CodePageChoice.h"
#include "settings/ConfigUtils.h"
#include "settings/FileSettings.h"
#include "uitext/DlgUtils.h"
#include "uitext/LangUtils.h"
#include "uitext/MsgRes.h"
#include "uitext/SupportAddresses.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

// The window's design: 580 x 420 pixels, Arial 13 pixels high.
constexpr int DesignWidth = 580;
constexpr int DesignHeight = 420;

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
{
    // The object name is the window's prefix in the language table, as in the
    // "Form1.UndoItem.Caption" key read in UpdateCommands.
    setObjectName(QStringLiteral("Form1"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);
    resize(DesignWidth, DesignHeight);
    // The session must exist before FormCreate, which hands *m_session to the grid and the Save As
    // dialog; it gets this window as its view, so its refresh calls land in the overrides below.
    m_session = std::make_unique<TEditSession>(static_cast<TSessionView &>(*this));
    FormCreate();
}

TForm1::~TForm1()
{
    // The grid reads the session while it is hidden and destroyed, which
    // the base class does only after this object's members are gone: take
    // it down first, while the session it shows still exists.
    delete m_grid;
    // Deleting the grid also takes it off this window's child list, so the base class destructor
    // does not delete it a second time.
    m_grid = nullptr;
}

void TForm1::AttachDialogs(TForm2 *textEdit, TForm4 *fontSetup)
{
    // Both are only stored; FormShow and ApplyFonts check each for null, so start-up may leave
    // either unset.
    m_textEdit = textEdit;
    m_fontSetup = fontSetup;
}

// --- Life cycle -----------------------------------------------------------

void TForm1::FormCreate()
{
    SetHelpContext(this, OwnHelpTopic);
    m_contextHelp = new TContextHelp(this);

    // The command set is created before the grid and before ConnectCommands and UpdateCommands,
    // which both dereference it.
    m_commands = std::make_unique<TMainCommands>(*this);
    m_grid = new TMessageGrid(*m_session, this);
    setCentralWidget(m_grid);

    m_dumpDialog = new TSaveDialog(this);
    m_dumpDialog->setObjectName(QStringLiteral("SaveDialog1"));
    m_dumpDialog->SetDefaultExt(QStringLiteral("OUT"));
    // The dump dialog adds ".OUT" and asks before overwriting; unlike Save As it offers no help
    // button.
    m_dumpDialog->SetOptions(TOpenOption::ofHideReadOnly | TOpenOption::ofOverwritePrompt
                             | TOpenOption::ofPathMustExist);
    m_saveAsDialog = new TSaveDialog(this);
    m_saveAsDialog->setObjectName(QStringLiteral("SaveDialog2"));
    m_saveAsDialog->SetDefaultExt(QStringLiteral("MSG"));
    m_saveAsDialog->SetOptions(TOpenOption::ofHideReadOnly | TOpenOption::ofOverwritePrompt
                               | TOpenOption::ofPathMustExist | TOpenOption::ofShowHelp);
    SetHelpContext(m_saveAsDialog, OwnHelpTopic);
    // The session runs this dialog itself during SaveDocumentAs.
    m_session->SetSaveAsDialog(m_saveAsDialog);

    // The translation exchange and the update to a new server file.
    const auto dialog = [this](auto *component, const char *name, const char *defaultExt, TOpenOptions options) {
        component->setObjectName(QLatin1String(name));
        component->SetDefaultExt(QLatin1String(defaultExt));
        component->SetOptions(options);
        return component;
    };
    m_exportDialog = dialog(new TSaveDialog(this), "ExportDialog", "po",
                            TOpenOption::ofHideReadOnly | TOpenOption::ofOverwritePrompt | TOpenOption::ofPathMustExist);
    // An empty default extension adds none, so the import takes files of any extension.
    m_importDialog = dialog(new TOpenDialog(this), "ImportDialog", "",
                            TOpenOption::ofHideReadOnly | TOpenOption::ofFileMustExist);
    m_newServerFileDialog = dialog(new TOpenDialog(this), "NewServerFileDialog", "MSG",
                                   TOpenOption::ofHideReadOnly | TOpenOption::ofFileMustExist);
    // The update never replaces a file: no question before overwriting.
    m_updatedFileDialog = dialog(new TSaveDialog(this), "UpdatedFileDialog", "MSG",
                                 TOpenOption::ofHideReadOnly | TOpenOption::ofPathMustExist);

    m_findDialog = new TFindDialog(this);
    // Every Find pressed in the dialog runs one FindDialog1Find; FindNext reuses that search
    // without the dialog.
    connect(m_findDialog, &TFindDialog::FindRequested, this, &TForm1::FindDialog1Find);

    // The status bar: the counts on the left, whole; the file's language and
    // the code pages on the right, cut short where the window is too narrow.
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    // UpdateStatusBar returns at once while this label is null, so status updates asked for before
    // this point are skipped.
    m_statusCounts = new QLabel(statusBar());
    m_statusCounts->setObjectName(QStringLiteral("StatusCounts"));
    // Stretch 1 lets the counts take all the free width; the permanent widgets that follow sit at
    // the right.
    statusBar()->addWidget(m_statusCounts, 1);
    m_statusLanguage = new TElidedLabel(statusBar());
    m_statusLanguage->setObjectName(QStringLiteral("StatusLanguage"));
    statusBar()->addPermanentWidget(m_statusLanguage);
    m_statusCodePages = new TElidedLabel(statusBar());
    m_statusCodePages->setObjectName(QStringLiteral("StatusCodePages"));
    statusBar()->addPermanentWidget(m_statusCodePages);
    m_statusMemory = new TElidedLabel(statusBar());
    m_statusMemory->setObjectName(QStringLiteral("StatusMemory"));
    // Hidden until ShowMemoryState receives a non-empty text.
    m_statusMemory->hide();
    statusBar()->addPermanentWidget(m_statusMemory);

    ConnectCommands();
    // Sets every command's enabled state, title and status bar for the session as it is at
    // creation.
    UpdateCommands();
}

void TForm1::FormShow()
{
    // A first title; the refresh below goes through UpdateCommands, which replaces it with
    // UpdateTitle's.
    setWindowTitle(ApplicationTitle());
    CenterForm(*this);
    // Cleared before the refresh so Save starts disabled.
    m_session->MarkModified(false);
    RefreshGrid();
    // Centering runs first, so a stored placement overrides it and the centred position stays when
    // none is restored.
    TrySettings([this] { RestoreFormPlacement(*this); });
    // Load must come before everything below, which reads fonts, toolbar, code pages, side by side
    // and filter from m_view.
    m_view.Load();
    // The slots refer to this window's fonts, so they are added once, at the
    // first showing.
    if (m_fontSetup && m_fontSetup->SlotCount() == 0) {
        for (const TDisplayFont &font : DisplayFonts)
            m_fontSetup->AddFontSlot(GetMsg(QLatin1String(font.TitleKey)), &(m_view.*font.Font));
        m_fontSetup->OnApply = [this](TForm4 &) { ApplyFonts(); };
    }
    ApplyFonts();
    // The grid lays itself out again with the fonts just applied.
    m_grid->FormResize();
    SetToolbarVisible(m_view.Toolbar);
    // The translator's own view: the code pages (before any text shows),
    // the columns side by side, the messages shown.
    ApplyCodePageChoice(m_view.CodePages);
    SetSideBySide(m_view.SideBySide);
    ShowMessages(m_view.Filter);
    // The start-up file is opened once the window is on the screen.
    QTimer::singleShot(0, this, &TForm1::OpenStartupFile);
}

void TForm1::FormHide()
{
    TrySettings([this] { SaveFormPlacement(*this); });
    // The window is going hidden here, so the toolbar's visibility is read relative to the window
    // rather than on screen.
    m_view.Toolbar = m_commands->ToolBar->isVisibleTo(this);
    m_view.SideBySide = m_grid->IsSideBySide();
    m_view.Filter = m_grid->Filter();
    // Writes toolbar, side by side and filter as just read, together with the rest of m_view.
    m_view.Save();
}

void TForm1::showEvent(QShowEvent *event)
{
    // The base handler runs first, then the window's own showing; on hide the order is reversed so
    // the view is read while the widgets are still in place.
    QMainWindow::showEvent(event);
    // The window system shows the window again after a minimize: only the
    // program's own showing counts.
    if (!event->spontaneous())
        FormShow();
}

void TForm1::hideEvent(QHideEvent *event)
{
    if (!event->spontaneous())
        FormHide();
    QMainWindow::hideEvent(event);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // A refused close keeps the window open; otherwise the event stays accepted and the window
    // closes.
    if (!m_session->CloseQuery())
        event->ignore();
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Runs after the base handler so the grid lays itself out for the new size.
    m_grid->FormResize();
}

void TForm1::OpenStartupFile()
{
    m_session->OpenStartupFile();
}

// --- Commands -------------------------------------------------------------

void TForm1::CheckCodePageItem()
{
    CodePageNames stored = m_view.CodePages;
    if (m_session->IsOpen())
        TrySettings([this, &stored] { stored = FileCodePages(m_session->FileName()); });
    // The environment variables win over the menu: it only shows them.
    const bool fromEnvironment = CodePagesFromEnvironment();
    for (QAction *item : m_commands->CodePages->actions()) {
        // Each item's data holds two names, the ANSI page first and the OEM page last;
        // ChooseCodePages gets the same pair.
        const QStringList pages = item->data().toStringList();
        // The language key is the object name without its "Item" ending: an item named XItem reads
        // its caption under X.
        const QString key = item->objectName().chopped(int(qstrlen("Item")));
        // An empty first name is the desktop's choice and shows the plain name; any other pair
        // shows name, ANSI page and OEM page through "CodePageCaption".
        item->setText(pages.first().isEmpty()
                          ? GetMsg(key)
                          : Format(GetMsg(QStringLiteral("CodePageCaption")), {GetMsg(key), pages.at(0), pages.at(1)}));
        // Only an item whose pair equals the stored pages exactly is checked.
        item->setChecked(pages.first() == stored.Ansi && pages.last() == stored.Oem);
        item->setEnabled(!fromEnvironment);
    }
}

void TForm1::ConnectCommands()
{
    const TMainCommands &c = *m_commands;
    TEditSession *session = m_session.get();
    connect(c.Open, &QAction::triggered, this, [session] { session->OpenCommand(); });
    connect(c.Save, &QAction::triggered, this, [session] { session->SaveCommand(); });
    connect(c.SaveAs, &QAction::triggered, this, &TForm1::SaveAsClick);
    connect(c.Export, &QAction::triggered, this, [this] { ExportTranslationCommand(*m_session, *m_exportDialog); });
    connect(c.Import, &QAction::triggered, this, [this] { ImportTranslationCommand(*m_session, *m_importDialog); });
    connect(c.Update, &QAction::triggered, this,
            [this] { UpdateFromServerCommand(*m_session, *m_newServerFileDialog, *m_updatedFileDialog); });
    // The Revert items get their enabled states only when the submenu opens, from RevertItemClick.
    connect(c.RevertMenu, &QMenu::aboutToShow, this, &TForm1::RevertItemClick);
    connect(c.RevertToSaved, &QAction::triggered, this, [session] { session->RevertToSaved(); });
    connect(c.RevertToBackup, &QAction::triggered, this, [session] { session->RevertToBackup(); });
    connect(c.RevertToOriginal, &QAction::triggered, this, [session] { session->RevertToOriginal(); });
    connect(c.Exit, &QAction::triggered, this, &QWidget::close);
    connect(c.Undo, &QAction::triggered, this, [session] { session->UndoLastEntry(); });
    connect(c.Redo, &QAction::triggered, this, [session] { session->Redo(); });
    connect(c.Replace, &QAction::triggered, this, &TForm1::ShowReplaceForm);
    // The toggle's checked state is passed as the visibility.
    connect(c.Toolbar, &QAction::triggered, this, &TForm1::SetToolbarVisible);
    // The grid switches the view itself; the connection at the end ticks the item back when the
    // grid changes it another way.
    connect(c.ViewOriginal, &QAction::triggered, m_grid, &TMessageGrid::SetViewingOriginal);
    connect(c.SideBySide, &QAction::triggered, this, &TForm1::SetSideBySide);
    for (QAction *item : c.ShowItems) {
        // Each Show item's data is the filter's integer value, captured by value for its own
        // handler.
        const auto filter = TMessageFilter(item->data().toInt());
        connect(item, &QAction::triggered, this, [this, filter] { ShowMessages(filter); });
    }
    connect(c.GoTo, &QAction::triggered, this, &TForm1::GoToMessage);
    connect(c.Find, &QAction::triggered, this, &TForm1::ShowFindDialog);
    connect(c.FindNext, &QAction::triggered, this, &TForm1::FindNext);
    connect(c.NextUnfinished, &QAction::triggered, this, [this] { GoToUnfinished(true); });
    connect(c.PreviousUnfinished, &QAction::triggered, this, [this] { GoToUnfinished(false); });
    connect(c.TranslationLanguage, &QAction::triggered, this, &TForm1::TranslationLanguageItemClick);
    connect(c.Memory, &QAction::triggered, this, [this] { ChooseMemory(*m_session, m_memoryPassword); });
    connect(c.Fill, &QAction::triggered, this, [this] {
        // The fill is told whether the view's filter is other than All, and gets ShownMessages to
        // read the shown messages when it runs.
        FillFromMemory(*m_session, m_fillChoice, m_view.Filter != TMessageFilter::All, [this] { return ShownMessages(); });
    });
    connect(c.Fonts, &QAction::triggered, this, [] { ExecuteFontSetup(); });
    connect(c.CodePageMenu, &QMenu::aboutToShow, this, &TForm1::CheckCodePageItem);
    for (QAction *item : c.CodePages->actions()) {
        const QStringList pages = item->data().toStringList();
        const CodePageNames choice{pages.first(), pages.last()};
        // The pair is fixed when connecting, so each item always applies the code pages it was
        // built with.
        connect(item, &QAction::triggered, this, [this, choice] { ChooseCodePages(choice); });
    }
    connect(c.Contents, &QAction::triggered, this, [this] { m_contextHelp->ShowContents(); });
    connect(c.WebSite, &QAction::triggered, this, &TForm1::Web1Click);
    connect(c.Mail, &QAction::triggered, this, &TForm1::N23Click);
    connect(c.About, &QAction::triggered, this, [] { ShowAboutBox(); });
    connect(c.Dump, &QAction::triggered, this, &TForm1::DumpMessages);
    // Flipping only the maximized bit keeps any other window state bits as they were.
    connect(c.Maximize, &QAction::triggered, this, [this] { setWindowState(windowState() ^ Qt::WindowMaximized); });

    connect(m_grid, &TMessageGrid::EditRequested, this, &TForm1::EditCurrentMessage);
    // A right click makes its row current first; the menu key uses the
    // current row.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        // The menu is filled for the grid's current message; when nothing is added it is not
        // shown.
        FillMessageMenu(menu, *m_session, m_grid->CurrentMessage());
        if (!menu.isEmpty())
            menu.exec(m_grid->viewport()->mapToGlobal(pos));
    });
    connect(m_grid, &TMessageGrid::ViewingOriginalChanged, c.ViewOriginal, &QAction::setChecked);
}

// --- The session's view ---------------------------------------------------

void TForm1::RefreshGrid()
{
    // Commands, title and status bar are brought up to date before the grid redraws.
    UpdateCommands();
    m_grid->RefreshGrid();
}

void TForm1::RepaintMessage(int index)
{
    m_grid->RepaintMessage(index);
}

void TForm1::ShowChanged(const std::vector<int> &indices, bool moveTo)
{
    // A step of many messages repaints everything at once.
    if (indices.size() > 1000) {
        m_grid->RefreshGrid();
    } else {
        for (const int index : indices)
            m_grid->RepaintMessage(index);
    }
    // Only the first changed message becomes current, and only when the caller asks for it.
    if (moveTo && !indices.empty())
        m_grid->SetCurrentMessage(indices.front());
}

void TForm1::ConnectMemory()
{
    ConnectChosenMemory(*m_session, m_memoryPassword);
}

void TForm1::ShowMemoryState(const QString &text)
{
    m_statusMemory->setText(text);
    m_statusMemory->setToolTip(text);
    // An empty text hides the label; any other text shows it with the same tool tip.
    m_statusMemory->setVisible(!text.isEmpty());
}

std::vector<int> TForm1::ShownMessages() const
{
    const TShownMessages &shown = m_grid->Shown();
    std::vector<int> indices;
    // One index per shown row, in the grid's row order.
    indices.reserve(size_t(shown.Count()));
    for (int row = 0; row < shown.Count(); ++row)
        indices.push_back(shown.MessageAt(row));
    return indices;
}

void TForm1::ShowReplaceForm()
{
    // The form is created once and reused; TranslateForm gives it the language table's texts that
    // first time.
    if (!m_replaceForm) {
        // The function calls ShownMessages each time it is used, so the Replace window always sees
        // the filter as it is then.
        m_replaceForm = new TReplaceForm(*m_session, [this] { return ShownMessages(); }, this);
        TranslateForm(m_replaceForm);
    }
    m_replaceForm->Show();
}

void TForm1::UpdateCommands()
{
    const TMainCommands &c = *m_commands;
    const bool open = m_session->IsOpen();
    // Each of these needs an open file.
    for (QAction *command : {c.SaveAs, c.Export, c.Import, c.Update, c.RevertMenu->menuAction(), c.GoTo, c.Find,
                             c.FindNext, c.NextUnfinished, c.PreviousUnfinished, c.Replace, c.Fill, c.TranslationLanguage})
        command->setEnabled(open);
    if (!open)
        m_followedFile.clear();
    else if (m_session->FileName() != m_followedFile)
        FollowOpenFile();
    // Save needs both an open file and unsaved changes.
    c.Save->setEnabled(open && m_session->Modified());
    // Undo and Redo name the step they take back or do again.
    c.Undo->setEnabled(m_session->UndoAvailable());
    c.Undo->setText(m_session->UndoAvailable()
                        ? Format(GetMsg(QStringLiteral("UndoStepCaption")), {m_session->UndoName()})
                        : GetMsg(QStringLiteral("Form1.UndoItem.Caption")));
    c.Redo->setEnabled(m_session->RedoAvailable());
    c.Redo->setText(m_session->RedoAvailable()
                        ? Format(GetMsg(QStringLiteral("RedoStepCaption")), {m_session->RedoName()})
                        : GetMsg(QStringLiteral("Form1.RedoItem.Caption")));
    // Dump is offered only in debug mode and with a file open.
    c.Dump->setEnabled(open && DebugMode());
    // The file dialogs start in the open file's folder.
    if (open) {
        const QString folder = QFileInfo(m_session->FileName()).absolutePath();
        // Every file dialog child of this window, including those made in FormCreate, starts in
        // the open file's folder.
        for (TFileDialog *dialog : findChildren<TFileDialog *>())
            dialog->SetInitialDir(folder);
    }
    UpdateTitle();
    UpdateStatusBar();
}

void TForm1::UpdateTitle()
{
    QString title = GetMsg(QStringLiteral("Application.Title"));
    if (m_session->IsOpen())
        title += QStringLiteral(" - ") + m_session->FileName();
    setWindowTitle(title);
    // The same title also goes to the application.
    SetApplicationTitle(title);
}

// --- Commands -------------------------------------------------------------

void TForm1::EditCurrentMessage()
{
    m_session->EditMessage(m_grid->CurrentMessage());
}

void TForm1::ApplyFonts()
{
    m_grid->ApplyFonts(m_view.NormalFont, m_view.TitleFont, m_view.OriginFont, m_view.ChangedFont);
    // The text edit dialog takes only the normal and origin fonts.
    if (m_textEdit)
        m_textEdit->SetEditFonts(m_view.NormalFont, m_view.OriginFont);
}

void TForm1::SetToolbarVisible(bool visible)
{
    m_commands->ToolBar->setVisible(visible);
    // Keeps the menu item's tick in step when the toolbar is set from the saved view.
    m_commands->Toolbar->setChecked(visible);
}

void TForm1::FollowOpenFile()
{
    const QString &file = m_session->FileName();
    // Recorded first, so UpdateCommands does not follow the same file again.
    m_followedFile = file;
    // The view's code pages stand unless the file's own can be read.
    CodePageNames pages = m_view.CodePages;
    TrySettings([&file, &pages] { pages = FileCodePages(file); });
    // The session's language keys what the memory offers and learns.
    QString language;
    TrySettings([&file, &language] { language = TranslationLanguage(file); });
    // When the language read does not complete, an empty string goes to the session.
    m_session->SetLanguage(language);
    const CodePageNames before = CurrentCodePages();
    ApplyCodePageChoice(pages);
    // The checks read the texts through the code pages: the file was counted
    // in those of the file before.
    const CodePageNames after = CurrentCodePages();
    // Texts are rechecked only when the ANSI or the OEM page actually changed.
    if (after.Ansi != before.Ansi || after.Oem != before.Oem)
        m_session->RecheckTexts();
    // Redraws the visible cells in the code pages now in use.
    m_grid->viewport()->update();
}

void TForm1::SaveAsClick()
{
    // The old name is kept so its settings can be copied to the new one.
    const QString was = m_session->FileName();
    if (!m_session->SaveDocumentAs())
        return;
    // The copy comes before FollowOpenFile, which then reads the code pages and language just
    // copied to the new name.
    TrySettings([this, &was] { CopyFileSettings(was, m_session->FileName()); });
    FollowOpenFile();
    UpdateStatusBar();
}

// The Revert submenu's items follow the disk at the moment it opens.
void TForm1::RevertItemClick()
{
    m_commands->RevertToSaved->setEnabled(m_session->CanRevertToSaved());
    m_commands->RevertToBackup->setEnabled(m_session->CanRevertToBackup());
    m_commands->RevertToOriginal->setEnabled(m_session->CanRevertToOriginal());
}

void TForm1::DumpMessages()
{
    // Nothing happens without a file or when the save dialog is cancelled.
    if (!m_session->IsOpen() || !m_dumpDialog->Execute())
        return;
    m_session->Messages()->DumpToFile(m_dumpDialog->FileName());
}

void TForm1::Web1Click()
{
    const QString address = QLatin1String(WebSiteAddress);
    // The address goes to RunProgram; on failure an error box shows it.
    if (!RunProgram(address))
        ShowErrorFmt(GetMsg(QStringLiteral("FailedBrowserLaunch")), {address});
}

void TForm1::N23Click()
{
    const QString address = QStringLiteral("mailto:") + QLatin1String(SupportMailAddress);
    if (!RunProgram(address))
        ShowErrorFmt(GetMsg(QStringLiteral("FailedMailerLaunch")), {address});
}

// --- Find and go to -------------------------------------------------------

void TForm1::ShowFindDialog()
{
    m_findDialog->Show();
}

void TForm1::FindNext()
{
    // With no find text yet, Find next opens the dialog instead of searching.
    if (m_findDialog->FindText().isEmpty()) {
        ShowFindDialog();
        return;
    }
    FindDialog1Find();
}

// One search downward in the current cell's column; the dialog stays open.
void TForm1::FindDialog1Find()
{
    const bool inOriginal = m_grid->CurrentColumn() == TMessageGrid::OriginalColumn;
    // The search starts after the current message, in the original or translation column, and only
    // among the messages the grid shows; a negative result leaves the grid where it is.
    const int index = MessageSearch::FindNext(*m_session, m_grid->CurrentMessage(), inOriginal,
                                              m_findDialog->FindText(), &m_grid->Shown());
    if (index >= 0)
        m_grid->SetCurrentMessage(index);
}

void TForm1::GoToMessage()
{
    const int index = MessageSearch::GoToMessage(*m_session);
    // A negative index ends here with nothing done; SetCurrentMessage returns false for a message
    // the filter hides.
    if (index < 0 || m_grid->SetCurrentMessage(index))
        return;
    // A message the filter hides: every message shows again.
    ShowMessages(TMessageFilter::All);
    m_grid->SetCurrentMessage(index);
}

// --- The translator's view --------------------------------------------------

void TForm1::ShowMessages(TMessageFilter filter)
{
    m_grid->SetFilter(filter);
    for (QAction *item : m_commands->ShowItems) {
        // Ticks the Show item whose data equals the filter's value.
        if (item->data().toInt() == int(filter))
            item->setChecked(true);
    }
    UpdateStatusBar();
}

void TForm1::SetSideBySide(bool sideBySide)
{
    m_commands->SideBySide->setChecked(sideBySide);
    m_grid->SetSideBySide(sideBySide);
}

void TForm1::GoToUnfinished(bool forward)
{
    if (!m_session->IsOpen())
        return;
    // The current message is taken before the filter picks again, since that can drop it from the
    // shown rows.
    const int current = m_grid->CurrentMessage();
    // Moving on is when a message that stopped matching the filter goes.
    if (!m_grid->Shown().ShowsAll())
        ShowMessages(m_grid->Filter());
    const int target = m_grid->Shown().NextUnfinished(m_session->Status(), current, forward);
    if (target < 0) {
        ShowInfo(GetMsg(forward ? QStringLiteral("NoNextUnfinished") : QStringLiteral("NoPreviousUnfinished")));
        return;
    }
    m_grid->SetCurrentMessage(target);
}

void TForm1::ChooseCodePages(const CodePageNames &choice)
{
    m_view.CodePages = choice;
    if (m_session->IsOpen())
        TrySettings([this, &choice] { SetFileCodePages(m_session->FileName(), choice); });
    else
        m_view.SaveCodePages();
    // The pages are applied in both cases, and every text is then rechecked.
    ApplyCodePageChoice(choice);
    // The bytes stay; only what they show changes, and what the checks
    // find in it.
    m_session->RecheckTexts();
    m_grid->viewport()->update();
    UpdateStatusBar();
}

void TForm1::TranslationLanguageItemClick()
{
    if (!m_session->IsOpen())
        return;
    const TLanguageChoice choice = ChooseTranslationLanguage(m_session->FileName());
    // An empty language means the choice was not made, and nothing changes.
    if (choice.Language.isEmpty())
        return;
    m_session->SetLanguage(choice.Language);
    // Code pages come only when the choice carries them, and then go through ChooseCodePages so
    // they are stored, applied and rechecked.
    if (choice.CodePages)
        ChooseCodePages(*choice.CodePages);
    UpdateStatusBar();
}

void TForm1::UpdateStatusBar()
{
    if (!m_statusCounts)
        return;
    if (!m_session->IsOpen()) {
        // Only these three are cleared; the memory label is left to ShowMemoryState.
        for (QLabel *label : {m_statusCounts, m_statusLanguage, m_statusCodePages})
            label->clear();
        return;
    }
    // The counts are computed from the session's status together with the grid's shown messages.
    m_statusCounts->setText(StatusCountsText(m_session->Status(), m_grid->Shown()));
    m_statusLanguage->setText(StatusLanguageText(m_session->Language(), m_session->SpellingOffPackage()));
    const CodePageNames pages = CurrentCodePages();
    m_statusCodePages->setText(Format(GetMsg(QStringLiteral("StatusCodePages")), {pages.Ansi, pages.Oem}));
}
