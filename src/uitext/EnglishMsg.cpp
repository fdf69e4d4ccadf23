/*
 * Builds the English language table as one text, with one row per entry: the key, '=', its text
 * and a line feed, in the order the list below gives them. A key names either a window's control
 * property (such as "Form2.Caption" or "Form1.OpenBtn.Hint") or a message that is looked up by
 * name. A text is a template whose %s, %d, %8.8x and %% are filled by the code that shows it. A
 * line break inside a text is a CR character, and none of the texts here holds a line feed, so a
 * line feed only ever ends a row.
 */
#include "uitext/EnglishMsg.h"

#include "uitext/SupportAddresses.h"

#include <QList>
#include <utility>

// Builds the list and the text again on every call; nothing is cached here. No key holds '=' or a
// line feed, so a row's key always ends at its first '='. A text may still hold '=' after that, as
// in the "=>" of MemorySuggestionLine.
QString EnglishTable()
{
    // CR (13) breaks a line inside a text, so that a multi-line box or usage text still fits on
    // one row of the table.
    const QString CR(QChar(13));
    // A shared ending built once and then appended after a blank line to LoadErrorDebug,
    // SaveErrorDebug, BackupErrorDebug, BackupReadErrorDebug, StartupError and Exception. The mail
    // address comes from SupportAddresses.h and sits in the middle of the sentence. Changing this
    // text changes all six rows at once.
    const QString PleaseReport = QStringLiteral("Please report this message to ") + QLatin1String(SupportMailAddress)
        + QStringLiteral(", with a detailed description of what you were doing when this error occured. "
                         "Include a .log file from the Lexivane directory.");
    // The rows in their order: window rows stand together per window, and a
    // window's translation stops at the first row after its run.
    const QList<std::pair<QString, QString>> rows = {
        {QStringLiteral("Form1.N1.Caption"), QStringLiteral("&File")},
        {QStringLiteral("Form1.N2.Caption"), QStringLiteral("&Open...")},
        {QStringLiteral("Form1.SaveItem.Caption"), QStringLiteral("&Save")},
        {QStringLiteral("Form1.N4.Caption"), QStringLiteral("Save &as...")},
        {QStringLiteral("Form1.N13.Caption"), QStringLiteral("&Dump...")},
        {QStringLiteral("Form1.N6.Caption"), QStringLiteral("E&xit")},
        {QStringLiteral("Form1.N7.Caption"), QStringLiteral("&View")},
        {QStringLiteral("Form1.N8.Caption"), QStringLiteral("&Find...")},
        {QStringLiteral("Form1.N9.Caption"), QStringLiteral("Find &next")},
        {QStringLiteral("Form1.N15.Caption"), QStringLiteral("&Options")},
        {QStringLiteral("Form1.N16.Caption"), QStringLiteral("Language...")},
        {QStringLiteral("Form1.N14.Caption"), QStringLiteral("&Font...")},
        {QStringLiteral("Form1.N10.Caption"), QStringLiteral("&Help")},
        {QStringLiteral("Form1.N11.Caption"), QStringLiteral("&About...")},
        {QStringLiteral("Form1.N19.Caption"), QStringLiteral("&Contents...")},
        {QStringLiteral("Form1.Web1.Caption"), QStringLiteral("Tessavel &Web-site...")},
        {QStringLiteral("Form1.RevertItem.Caption"), QStringLiteral("&Revert to")},
        {QStringLiteral("Form1.RevertSavedItem.Caption"), QStringLiteral("&Saved...")},
        {QStringLiteral("Form1.RevertBAKItem.Caption"), QStringLiteral("&Last backup...")},
        {QStringLiteral("Form1.RevertOriginalItem.Caption"), QStringLiteral("Initial &backup...")},
        {QStringLiteral("Form1.ToolbarItem.Caption"), QStringLiteral("&Toolbar")},
        {QStringLiteral("Form1.OpenBtn.Hint"), QStringLiteral("Open... Ctrl+O")},
        {QStringLiteral("Form1.SaveBtn.Hint"), QStringLiteral("Save Ctrl+S")},
        {QStringLiteral("Form1.UndoBtn.Hint"), QStringLiteral("Undo last entry Alt+BkSp")},
        {QStringLiteral("Form1.FindBtn.Hint"), QStringLiteral("Find... Ctrl+F")},
        {QStringLiteral("Form1.FindNextBtn.Hint"), QStringLiteral("Find next Ctrl+L")},
        {QStringLiteral("Form1.AboutBtn.Hint"), QStringLiteral("About... Alt+I")},
        {QStringLiteral("Form1.SaveDialog2.Filter"), QStringLiteral("Message files (*.MSG)|*.MSG|All files (*.*)|*.*")},
        {QStringLiteral("Form1.SaveDialog1.Filter"), QStringLiteral("Dump files (*.OUT)|*.OUT|All files (*.*)|*.*")},
        {QStringLiteral("Form1.ViewOrigItem.Caption"), QStringLiteral("&Original")},
        {QStringLiteral("Form1.N18.Caption"), QStringLiteral("&Go to...")},
        {QStringLiteral("Form1.N23.Caption"), QStringLiteral("&E-mail to support...")},
        {QStringLiteral("Form1.ViewOrigBtn.Hint"), QStringLiteral("View original Left")},
        {QStringLiteral("Form1.EditItem.Caption"), QStringLiteral("&Edit")},
        {QStringLiteral("Form1.UndoItem.Caption"), QStringLiteral("&Undo last entry")},
        {QStringLiteral("Form1.RedoItem.Caption"), QStringLiteral("&Redo")},
        {QStringLiteral("Form1.ReplaceItem.Caption"), QStringLiteral("R&eplace...")},
        {QStringLiteral("Form1.FillItem.Caption"), QStringLiteral("&Fill from memory...")},
        // The translator's view: what to show, side by side, the next
        // message left to do, the code pages.
        {QStringLiteral("Form1.SideBySideItem.Caption"), QStringLiteral("&Side by side")},
        {QStringLiteral("Form1.ShowItem.Caption"), QStringLiteral("S&how")},
        {QStringLiteral("Form1.ShowAllItem.Caption"), QStringLiteral("&All messages")},
        {QStringLiteral("Form1.ShowUntranslatedItem.Caption"), QStringLiteral("&Untranslated")},
        {QStringLiteral("Form1.ShowTranslatedItem.Caption"), QStringLiteral("&Translated")},
        {QStringLiteral("Form1.ShowProblemsItem.Caption"), QStringLiteral("&Placeholder problems")},
        {QStringLiteral("Form1.ShowReviewItem.Caption"), QStringLiteral("Needs &review")},
        {QStringLiteral("Form1.ShowWarningsItem.Caption"), QStringLiteral("&Warnings")},
        {QStringLiteral("Form1.NextUnfinishedItem.Caption"), QStringLiteral("Next &unfinished")},
        {QStringLiteral("Form1.PreviousUnfinishedItem.Caption"), QStringLiteral("&Previous unfinished")},
        {QStringLiteral("Form1.CodePageItem.Caption"), QStringLiteral("&Code page")},
        {QStringLiteral("Form1.TranslationLanguageItem.Caption"), QStringLiteral("&Translation language...")},
        {QStringLiteral("Form1.MemoryItem.Caption"), QStringLiteral("Translation &memory...")},
        // The translator's own tools: CAT tools' files and the next server
        // release.
        {QStringLiteral("Form1.ExportItem.Caption"), QStringLiteral("&Export translation...")},
        {QStringLiteral("Form1.ImportItem.Caption"), QStringLiteral("&Import translation...")},
        {QStringLiteral("Form1.UpdateItem.Caption"), QStringLiteral("&Update from server file...")},
        {QStringLiteral("Form1.ExportDialog.Filter"), QStringLiteral("gettext PO files (*.po)|*.po|XLIFF files (*.xlf;*.xliff)|*.xlf;*.xliff|CSV files (*.csv)|*.csv")},
        {QStringLiteral("Form1.ExportDialog.Title"), QStringLiteral("Export the translation")},
        {QStringLiteral("Form1.ImportDialog.Filter"), QStringLiteral("Translation files (*.po;*.xlf;*.xliff;*.csv)|*.po;*.xlf;*.xliff;*.csv|All files (*.*)|*.*")},
        {QStringLiteral("Form1.ImportDialog.Title"), QStringLiteral("Import a translation")},
        {QStringLiteral("Form1.NewServerFileDialog.Filter"), QStringLiteral("Message files (*.MSG)|*.MSG|All files (*.*)|*.*")},
        {QStringLiteral("Form1.NewServerFileDialog.Title"), QStringLiteral("The new server's message file")},
        {QStringLiteral("Form1.UpdatedFileDialog.Filter"), QStringLiteral("Message files (*.MSG)|*.MSG|All files (*.*)|*.*")},
        {QStringLiteral("Form1.UpdatedFileDialog.Title"), QStringLiteral("Save the translation carried to it as")},
        {QStringLiteral("IdTitle"), QStringLiteral("ID")},
        {QStringLiteral("StrTitle"), QStringLiteral("Text")},
        {QStringLiteral("ConfirmSave"), QStringLiteral("Text has been modified, save?")},
        {QStringLiteral("NotFound"), QStringLiteral("Text not found!")},
        {QStringLiteral("FileNotExists"), QStringLiteral("File \"%s\" does not exist")},
        {QStringLiteral("TooLargeItem"), QStringLiteral("Text item is too large")},
        {QStringLiteral("TextTooLarge"), QStringLiteral("Text length can't exceed 255 characters")},
        {QStringLiteral("BackupCreated"), QStringLiteral("Backup of file \"%s\" is saved into \"%s\"")},
        {QStringLiteral("Restored"), QStringLiteral("File \"%s\" was restored from backup copy \"%s\"")},
        {QStringLiteral("Application.Title"), QStringLiteral("Lexivane")},
        {QStringLiteral("Form2.Caption"), QStringLiteral("Change text")},
        {QStringLiteral("Form2.Button2.Caption"), QStringLiteral("Cancel")},
        {QStringLiteral("Form2.Button1.Caption"), QStringLiteral("Convert...")},
        {QStringLiteral("Form2.Button3.Caption"), QStringLiteral("&Help")},
        {QStringLiteral("Form2.TextLabel.Caption"), QStringLiteral("Message text")},
        {QStringLiteral("Form2.OrigLabel.Caption"), QStringLiteral("Original text")},
        {QStringLiteral("Form2.SuggestLabel.Caption"), QStringLiteral("Suggestions from the memory (Ctrl+1 to Ctrl+5)")},
        {QStringLiteral("Form2.ForgetItem.Caption"), QStringLiteral("Remove from the memory")},
        {QStringLiteral("Form2.PrevOrigLabel.Caption"), QStringLiteral("Previous original text (the translation was made for it)")},
        {QStringLiteral("Form2.KeepCheck.Caption"), QStringLiteral("&Keep as is")},
        {QStringLiteral("Form2.NoteLabel.Caption"), QStringLiteral("&Note:")},
        {QStringLiteral("Form3.Caption"), QStringLiteral("Select a message file to edit")},
        {QStringLiteral("Form3.IB32Check.Caption"), QStringLiteral("InterBase for Win95/&NT")},
        {QStringLiteral("Form3.IB16Check.Caption"), QStringLiteral("InterBase for Win &3.x")},
        {QStringLiteral("Form3.CustomCheck.Caption"), QStringLiteral("&Other")},
        {QStringLiteral("Form3.Button2.Caption"), QStringLiteral("Cancel")},
        {QStringLiteral("Form3.Button3.Caption"), QStringLiteral("&Help")},
        {QStringLiteral("Form3.CustomEdit.Filter"), QStringLiteral("Message files (*.MSG)|*.MSG|All files (*.*)|*.*")},
        {QStringLiteral("Form3.CustomEdit.DialogTitle"), QStringLiteral("Select a message file")},
        {QStringLiteral("Form3.OpenDialog1.Filter"), QStringLiteral("Backup files (*.BACKUP)|*.BACKUP|All files (*.*)|*.*")},
        {QStringLiteral("Form3.OpenDialog1.Title"), QStringLiteral("Restoring the message file")},
        {QStringLiteral("ConfirmBackup"), QStringLiteral("You're about to save message file modifications. Backup of the previous file contents will be created automatically.")
              + CR + CR + QStringLiteral(">> But we urgently recommend you to create an initial backup. <<")
              + CR + CR + QStringLiteral("The initial backup will allow you to restore original file contents anytime and also will be used by the program to show an original text of messages.")
              + CR + CR + QStringLiteral("Create initial backup?")},
        {QStringLiteral("OriginalTitle"), QStringLiteral("Original")},
        {QStringLiteral("NoFile"), QStringLiteral("<No file>")},
        {QStringLiteral("NotExists"), QStringLiteral("File \"%s\" does not exist")},
        {QStringLiteral("LoadError"), QStringLiteral("Error loading file \"%s\"")},
        {QStringLiteral("SaveError"), QStringLiteral("Error saving file \"%s\"")},
        {QStringLiteral("BackupError"), QStringLiteral("Error backing up file \"%s\"")},
        {QStringLiteral("BackupReadError"), QStringLiteral("Error reading from initial backup of the file \"%s\"")},
        {QStringLiteral("UndoStepCaption"), QStringLiteral("&Undo %s")},
        {QStringLiteral("RedoStepCaption"), QStringLiteral("&Redo %s")},
        {QStringLiteral("ReplaceColumnCode"), QStringLiteral("Code")},
        {QStringLiteral("ReplaceColumnBefore"), QStringLiteral("Text now")},
        {QStringLiteral("ReplaceColumnAfter"), QStringLiteral("Text after")},
        {QStringLiteral("ReplaceColumnNote"), QStringLiteral("Note")},
        {QStringLiteral("ReplacePreviewCount"), QStringLiteral("%d texts would change; %d of them cannot")},
        {QStringLiteral("ReplacePreviewCountOne"), QStringLiteral("%d text would change; %d of them cannot")},
        {QStringLiteral("ReplaceDone"), QStringLiteral("%d texts replaced")},
        {QStringLiteral("ReplaceDoneOne"), QStringLiteral("%d text replaced")},
        {QStringLiteral("ReplacePatternInvalid"), QStringLiteral("The regular expression is not valid: at column %d, %s")},
        {QStringLiteral("MemoryFailed"), QStringLiteral("The translation memory cannot be used now: %s. Lexivane goes on without it.")},
        {QStringLiteral("MemoryFileError"), QStringLiteral("The translation memory %s cannot be used: %s")},
        {QStringLiteral("MemoryNotOurs"), QStringLiteral("it is not a translation memory of Lexivane; it is left as it is")},
        {QStringLiteral("MemoryNewer"), QStringLiteral("it was made by a newer Lexivane (tables of version %d; this one reads version %d); it is left as it is")},
        {QStringLiteral("MemoryNoSqlite"), QStringLiteral("Qt's SQLite driver is not installed (Debian package libqt6sql6-sqlite)")},
        {QStringLiteral("MemoryNoPostgres"), QStringLiteral("Qt's PostgreSQL driver is not installed (Debian package libqt6sql6-psql)")},
        {QStringLiteral("MemoryBadLocation"), QStringLiteral("the location is not of the form postgresql://user@host:port/database")},
        {QStringLiteral("MemoryPasswordPrompt"), QStringLiteral("Password of the translation memory %s:")},
        {QStringLiteral("MemoryServerDown"), QStringLiteral("Memory unreachable: %s")},
        {QStringLiteral("FillNoMemory"), QStringLiteral("There is no translation memory to fill from now: it cannot be opened (Options > Translation memory... chooses where it is).")},
        {QStringLiteral("FillNoLanguage"), QStringLiteral("Choose the language of this file's translation first (Options > Translation language...): the memory keeps its translations by language.")},
        {QStringLiteral("FillDone"), QStringLiteral("Filled from the memory: %d exactly, %d to review. Left untranslated: %d.")},
        {QStringLiteral("SuggestionRow"), QStringLiteral("<b>%d</b>&nbsp;&nbsp;%d%%&nbsp;&nbsp;%s&nbsp;&nbsp;&#8594;&nbsp;&nbsp;<b>%s</b>")},
        {QStringLiteral("StepEntry"), QStringLiteral("entry %8.8x")},
        {QStringLiteral("StepImport"), QStringLiteral("import of %s")},
        {QStringLiteral("StepReplace"), QStringLiteral("replace of %d texts")},
        {QStringLiteral("StepReplaceOne"), QStringLiteral("replace of %d text")},
        {QStringLiteral("StepFill"), QStringLiteral("fill of %d texts")},
        {QStringLiteral("StepFillOne"), QStringLiteral("fill of %d text")},
        {QStringLiteral("JournalRecover"), QStringLiteral("%s has %d changes that were not saved when Lexivane last ended. Recover them?")},
        {QStringLiteral("JournalRecoverOne"), QStringLiteral("%s has %d change that was not saved when Lexivane last ended. Recover it?")},
        {QStringLiteral("JournalSetAside"), QStringLiteral("The changes to %s that were not saved are kept in %s until the file is saved again.")},
        {QStringLiteral("JournalOutdated"), QStringLiteral("%s has changed since its changes that were not saved were written down, so they are not applied. They are kept in %s.")},
        {QStringLiteral("JournalUnreadable"), QStringLiteral("The changes to %s that were not saved cannot be read (%s). The journal is kept as %s.")},
        {QStringLiteral("JournalPartly"), QStringLiteral("The end of the journal was damaged: %d changes were recovered, the rest is lost.")},
        {QStringLiteral("JournalFailed"), QStringLiteral("Until the next save, changes are not kept safe from a crash: %s")},
        {QStringLiteral("JournalNotOurs"), QStringLiteral("not a journal of Lexivane")},
        {QStringLiteral("JournalNoFile"), QStringLiteral("the journal does not say which file it belongs to")},
        {QStringLiteral("ReplaceCharacterNotInOem"), QStringLiteral("refused: the character \"%s\" cannot be stored in the OEM code page (%s)")},
        {QStringLiteral("FileErrorWhy"), QStringLiteral("%s") + CR + CR + QStringLiteral("%s")},
        {QStringLiteral("SaveElsewhere"), QStringLiteral("Your changes are kept. File > Save as... can save them in another folder or under another name.")},
        {QStringLiteral("LoadErrorDebug"), QStringLiteral("Error loading file \"%s\"") + CR + CR + QStringLiteral(">> %s <<") + CR + CR + PleaseReport},
        {QStringLiteral("SaveErrorDebug"), QStringLiteral("Error saving file \"%s\"") + CR + CR + QStringLiteral(">> %s <<") + CR + CR + PleaseReport},
        {QStringLiteral("BackupErrorDebug"), QStringLiteral("Error backing up file \"%s\"") + CR + CR + QStringLiteral(">> %s <<") + CR + CR + PleaseReport},
        {QStringLiteral("BackupReadErrorDebug"), QStringLiteral("Error reading from initial backup of the file \"%s\"") + CR + CR + QStringLiteral(">> %s <<") + CR + CR + PleaseReport},
        {QStringLiteral("EditTextTitle"), QStringLiteral("Change text")},
        {QStringLiteral("ViewTextTitle"), QStringLiteral("View text")},
        {QStringLiteral("StartupError"), QStringLiteral("Fatal error occured during the startup:") + CR + CR + QStringLiteral(">> %s <<") + CR + CR
              + PleaseReport + CR + CR + QStringLiteral("Program exits...")},
        {QStringLiteral("Exception"), QStringLiteral("Fatal error occured during the execution:") + CR + CR + QStringLiteral(">> %s <<") + CR + CR
              + PleaseReport + CR + CR + QStringLiteral(">> It is strongly recommended to terminate the application! <<")
              + CR + CR + QStringLiteral("But all unsaved data will be lost.") + CR + QStringLiteral("Terminate the application now?")},
        {QStringLiteral("ConfirmRevertToSaved"), QStringLiteral("Do you really want to revert to the saved file?")},
        {QStringLiteral("ConfirmRevertToBAK"), QStringLiteral("Do you really want to revert to the backup created during last save?")},
        {QStringLiteral("ConfirmRevertToOriginal"), QStringLiteral("Do you really want to revert to the original contents?")},
        {QStringLiteral("AboutBox.Caption"), QStringLiteral("About...")},
        {QStringLiteral("AboutBox.N1.Caption"), QStringLiteral("Open...")},
        {QStringLiteral("AboutBox.N2.Caption"), QStringLiteral("Copy URL")},
        {QStringLiteral("AboutBox.URLLabel1.Hint"), QStringLiteral("Opens Tessavel Web-site...")},
        {QStringLiteral("NormalFontTitle"), QStringLiteral("Normal text")},
        {QStringLiteral("ChangedFontTitle"), QStringLiteral("Changed text")},
        {QStringLiteral("OriginFontTitle"), QStringLiteral("Original text")},
        {QStringLiteral("TitleFontTitle"), QStringLiteral("Title")},
        {QStringLiteral("Form4.Caption"), QStringLiteral("Font setup")},
        {QStringLiteral("Form4.Label1.Caption"), QStringLiteral("&Font")},
        {QStringLiteral("Form4.Label2.Caption"), QStringLiteral("&Sample")},
        {QStringLiteral("Form4.Button1.Caption"), QStringLiteral("&Change...")},
        {QStringLiteral("Form4.Button3.Caption"), QStringLiteral("Cancel")},
        {QStringLiteral("Form4.Button4.Caption"), QStringLiteral("&Apply")},
        {QStringLiteral("Form4.Button5.Caption"), QStringLiteral("&Help")},
        {QStringLiteral("GotoLineCaption"), QStringLiteral("Enter a message identifier to go to")},
        {QStringLiteral("GotoLinePrompt"), QStringLiteral("Message ID (hex) or error number")},
        {QStringLiteral("StringEnterForm.CancelBtn.Caption"), QStringLiteral("Cancel")},
        {QStringLiteral("StringEnterForm.HelpBtn.Caption"), QStringLiteral("&Help")},
        {QStringLiteral("ReplaceForm.Caption"), QStringLiteral("Replace")},
        {QStringLiteral("ReplaceForm.FindLabel.Caption"), QStringLiteral("Fi&nd what:")},
        {QStringLiteral("ReplaceForm.ReplaceLabel.Caption"), QStringLiteral("Re&place with:")},
        {QStringLiteral("ReplaceForm.CaseCheck.Caption"), QStringLiteral("Match &case")},
        {QStringLiteral("ReplaceForm.RegexCheck.Caption"), QStringLiteral("Regular e&xpression")},
        {QStringLiteral("ReplaceForm.AllRadio.Caption"), QStringLiteral("In &all messages")},
        {QStringLiteral("ReplaceForm.ShownRadio.Caption"), QStringLiteral("In the messages &shown")},
        {QStringLiteral("ReplaceForm.PreviewButton.Caption"), QStringLiteral("Pre&view")},
        {QStringLiteral("ReplaceForm.ReplaceButton.Caption"), QStringLiteral("&Replace all")},
        {QStringLiteral("ReplaceForm.CloseButton.Caption"), QStringLiteral("Close")},
        {QStringLiteral("ReplaceForm.HelpButton.Caption"), QStringLiteral("&Help")},
        {QStringLiteral("LanguageForm.Caption"), QStringLiteral("Translation language")},
        {QStringLiteral("LanguageForm.FilterLabel.Caption"), QStringLiteral("&Language of this file's translation:")},
        {QStringLiteral("LanguageForm.FilterEdit.PlaceholderText"), QStringLiteral("Type to filter: a name or a code")},
        {QStringLiteral("LanguageForm.CancelButton.Caption"), QStringLiteral("Cancel")},
        {QStringLiteral("LanguageForm.HelpButton.Caption"), QStringLiteral("&Help")},
        {QStringLiteral("FillForm.Caption"), QStringLiteral("Fill from memory")},
        {QStringLiteral("FillForm.ScoreLabel.Caption"), QStringLiteral("&Lowest score to use:")},
        {QStringLiteral("FillForm.AllRadio.Caption"), QStringLiteral("&All untranslated messages")},
        {QStringLiteral("FillForm.ShownRadio.Caption"), QStringLiteral("Untranslated messages the &filter shows")},
        {QStringLiteral("FillForm.CancelButton.Caption"), QStringLiteral("Cancel")},
        {QStringLiteral("FillForm.HelpButton.Caption"), QStringLiteral("&Help")},
        {QStringLiteral("MemoryForm.Caption"), QStringLiteral("Translation memory")},
        {QStringLiteral("MemoryForm.LocalRadio.Caption"), QStringLiteral("On this &computer")},
        {QStringLiteral("MemoryForm.SharedRadio.Caption"), QStringLiteral("&Shared on a server (PostgreSQL)")},
        {QStringLiteral("MemoryForm.HostLabel.Caption"), QStringLiteral("&Host:")},
        {QStringLiteral("MemoryForm.PortLabel.Caption"), QStringLiteral("&Port:")},
        {QStringLiteral("MemoryForm.DatabaseLabel.Caption"), QStringLiteral("&Database:")},
        {QStringLiteral("MemoryForm.UserLabel.Caption"), QStringLiteral("&User:")},
        {QStringLiteral("MemoryForm.PasswordLabel.Caption"), QStringLiteral("Pass&word:")},
        {QStringLiteral("MemoryForm.KeepPasswordCheck.Caption"), QStringLiteral("&Keep the password with my settings")},
        {QStringLiteral("MemoryForm.CancelButton.Caption"), QStringLiteral("Cancel")},
        {QStringLiteral("MemoryForm.HelpButton.Caption"), QStringLiteral("&Help")},
        {QStringLiteral("InvalidHex"), QStringLiteral("\"%s\" is neither a message ID in hexadecimal (such as 18) nor an error number of the server (such as 335544344)")},
        {QStringLiteral("LineNotFound"), QStringLiteral("Message %s not found!")},
        {QStringLiteral("CCountLabel"), QStringLiteral("Total chars")},
        {QStringLiteral("FailedBrowserLaunch"), QStringLiteral("Can't open web-site \"%s\". May be you have no default browser installed!")},
        {QStringLiteral("FailedMailerLaunch"), QStringLiteral("Can't write an E-mail to \"%s\". May be you have no default mail program installed!")},
        // A text is stored one byte a character in the message's code page;
        // a character that page lacks cannot be stored and is refused.
        {QStringLiteral("CharNotInCodePage"), QStringLiteral("The character \"%s\" cannot be stored in the code page of this message (%s). Choose the code page of your language under Options > Code page, or type the character differently.")},
        // The placeholders the server fills in, checked in a translation.
        {QStringLiteral("PlaceholderMissing"), QStringLiteral("Missing %s")},
        {QStringLiteral("PlaceholderExtra"), QStringLiteral("Extra %s")},
        {QStringLiteral("PlaceholdersChanged"), QStringLiteral("Placeholders %s became %s")},
        {QStringLiteral("PlaceholdersNone"), QStringLiteral("none")},
        {QStringLiteral("ConfirmPlaceholders"), QStringLiteral("The placeholders differ from the original: %s. Keep this text?")},
        // The checks of a translation beyond its placeholders: each check's
        // title, then what its warnings say.
        {QStringLiteral("CheckTitlePlaceholders"), QStringLiteral("Placeholders")},
        {QStringLiteral("CheckTitleWhitespace"), QStringLiteral("White space")},
        {QStringLiteral("CheckTitleLineBreaks"), QStringLiteral("Line breaks")},
        {QStringLiteral("CheckTitleEndPunctuation"), QStringLiteral("End punctuation")},
        {QStringLiteral("CheckTitleDoubleSpace"), QStringLiteral("Double space")},
        {QStringLiteral("CheckTitleNumbers"), QStringLiteral("Numbers")},
        {QStringLiteral("CheckTitleBrackets"), QStringLiteral("Brackets and quotes")},
        {QStringLiteral("CheckTitleSpelling"), QStringLiteral("Spelling")},
        // The menus over a message's warnings (the grid's, the edit dialog's).
        {QStringLiteral("IgnoreWarning"), QStringLiteral("Ignore this warning: %s")},
        {QStringLiteral("StopIgnoring"), QStringLiteral("Stop ignoring: %s")},
        {QStringLiteral("KeepAsIs"), QStringLiteral("&Keep as is")},
        {QStringLiteral("EditMessageItem"), QStringLiteral("&Edit...")},
        {QStringLiteral("NoteToolTip"), QStringLiteral("Note: %s")},
        {QStringLiteral("WarnLine"), QStringLiteral("%s: %s")},
        {QStringLiteral("WarnNothing"), QStringLiteral("nothing")},
        {QStringLiteral("WarnBegins"), QStringLiteral("begins with %s, the original with %s")},
        {QStringLiteral("WarnEnds"), QStringLiteral("ends with %s, the original with %s")},
        {QStringLiteral("WarnLineBreaks"), QStringLiteral("%d inside the text, %d in the original")},
        {QStringLiteral("WarnEndsInPunctuation"), QStringLiteral("ends in \"%s\", the original without punctuation")},
        {QStringLiteral("WarnEndsWithoutPunctuation"), QStringLiteral("ends without punctuation, the original in \"%s\"")},
        {QStringLiteral("WarnDoubleSpace"), QStringLiteral("two spaces in a row in \"%s\"")},
        {QStringLiteral("WarnNumbersMissing"), QStringLiteral("missing %s")},
        {QStringLiteral("WarnBracketMissing"), QStringLiteral("\"%s\": %d in the original, %d in the translation")},
        {QStringLiteral("WarnBracketsUnbalanced"), QStringLiteral("unbalanced: %d \"%s\" to %d \"%s\"")},
        {QStringLiteral("WarnSpellingUnknown"), QStringLiteral("\"%s\" unknown")},
        {QStringLiteral("WarnSpellingSuggest"), QStringLiteral("\"%s\" unknown (%s?)")},
        {QStringLiteral("SpellingNoSuggestions"), QStringLiteral("(no suggestions)")},
        {QStringLiteral("SpellingAddWord"), QStringLiteral("Add to my words")},
        {QStringLiteral("SpellingIgnore"), QStringLiteral("Ignore")},
        {QStringLiteral("OwnWordsNotSaved"), QStringLiteral("Your words could not be saved in %s: %s")},
        {QStringLiteral("StatusSpellingOff"), QStringLiteral("spelling off: install %s")},
        // The status bar's counts, each in its singular for one ("...One").
        {QStringLiteral("StatusMessages"), QStringLiteral("%d messages")},
        {QStringLiteral("StatusMessagesOne"), QStringLiteral("%d message")},
        {QStringLiteral("StatusTranslated"), QStringLiteral("%d translated (%s)")},
        {QStringLiteral("StatusShare"), QStringLiteral("%d%%")},
        {QStringLiteral("StatusShareUnder1"), QStringLiteral("<1%")},
        {QStringLiteral("StatusProblems"), QStringLiteral("%d placeholder problems")},
        {QStringLiteral("StatusProblemsOne"), QStringLiteral("%d placeholder problem")},
        {QStringLiteral("StatusWarnings"), QStringLiteral("%d warnings")},
        {QStringLiteral("StatusWarningsOne"), QStringLiteral("%d warning")},
        {QStringLiteral("StatusNeedsReview"), QStringLiteral("%d need review")},
        {QStringLiteral("StatusNeedsReviewOne"), QStringLiteral("%d needs review")},
        {QStringLiteral("StatusShown"), QStringLiteral("%d shown")},
        {QStringLiteral("StatusSeparator"), QStringLiteral(" \u00B7 ")},
        {QStringLiteral("ExchangeUnknownFormatBox"), QStringLiteral("The file name \"%s\" does not say its format: it must end in .po, .xlf, .xliff or .csv.")},
        {QStringLiteral("ExchangeWhereAt"), QStringLiteral("line %d, column %d: %s")},
        {QStringLiteral("ExchangeWhereLine"), QStringLiteral("line %d: %s")},
        {QStringLiteral("ImportReadError"), QStringLiteral("The translations in \"%s\" cannot be read:") + CR + CR + QStringLiteral(">> %s <<") + CR + CR + QStringLiteral("Nothing was changed.")},
        {QStringLiteral("ImportOutOfMemory"), QStringLiteral("There is not enough memory to read the translations in \"%s\".") + CR + CR + QStringLiteral("Nothing was changed.")},
        {QStringLiteral("ConfirmImportReview"), QStringLiteral("%d translations in \"%s\" are not final (fuzzy, or to be reviewed). Apply them too, marked for review?")},
        {QStringLiteral("ConfirmImportReviewOne"), QStringLiteral("%d translation in \"%s\" is not final (fuzzy, or to be reviewed). Apply it too, marked for review?")},
        {QStringLiteral("ImportReport"), QStringLiteral("Translations imported from \"%s\":")},
        {QStringLiteral("ImportNoteLine"), QStringLiteral("%8.8x: %s")},
        {QStringLiteral("ImportMoreNotes"), QStringLiteral("... and %d more")},
        {QStringLiteral("UpdateNeedsOriginal"), QStringLiteral("The file \"%s\" has no initial backup, so nothing tells what was translated. The update needs the server's original texts, which the initial backup keeps.")},
        {QStringLiteral("UpdateOutputExists"), QStringLiteral("The file \"%s\" exists already; the update never replaces a file. Please choose another name.")},
        {QStringLiteral("UpdateDone"), QStringLiteral("The translation was carried to \"%s\": %d carried, %d to review, %d left untranslated, %d dropped (their codes are gone).")},
        {QStringLiteral("UpdateDroppedLine"), QStringLiteral("%8.8x: dropped, the new server file has no message of this code")},
        {QStringLiteral("ReviewToolTip"), QStringLiteral("To review: translated for the original \"%s\"")},
        {QStringLiteral("StatusCodePages"), QStringLiteral("Code pages %s / %s")},
        {QStringLiteral("NotFoundFiltered"), QStringLiteral("Text not found in the messages shown. The filter under View > Show hides the others; choose All messages to search them too.")},
        {QStringLiteral("NoNextUnfinished"), QStringLiteral("There is no further message to translate or check below this one.")},
        {QStringLiteral("NoPreviousUnfinished"), QStringLiteral("There is no further message to translate or check above this one.")},
        {QStringLiteral("CodePageCaption"), QStringLiteral("%s (%s, %s)")},
        {QStringLiteral("CodePageDesktop"), QStringLiteral("As the &desktop's language")},
        {QStringLiteral("CodePageWestern"), QStringLiteral("&Western European")},
        {QStringLiteral("CodePageCentral"), QStringLiteral("&Central European")},
        {QStringLiteral("CodePageCyrillic"), QStringLiteral("C&yrillic")},
        {QStringLiteral("CodePageGreek"), QStringLiteral("&Greek")},
        {QStringLiteral("CodePageTurkish"), QStringLiteral("&Turkish")},
        {QStringLiteral("CodePageBaltic"), QStringLiteral("&Baltic")},
        // The language a file is translated into, chosen for each file.
        {QStringLiteral("LanguageCaption"), QStringLiteral("%s (%s)")},
        {QStringLiteral("StatusNoLanguage"), QStringLiteral("Language: not chosen")},
        {QStringLiteral("SwitchCodePages"), QStringLiteral("%s is usually written in the code pages %s and %s, but this file is shown in %s and %s. Show it in %s and %s?")},
        // lexivane-msg, the command-line tool: its usage, its errors (one line
        // each, on standard error) and the report of check.
        {QStringLiteral("ToolUsage"), QStringLiteral("Usage: lexivane-msg COMMAND ARGUMENTS") + CR
              + QStringLiteral("Reads and writes the message files of the database server.") + CR + CR
              + QStringLiteral("Commands:") + CR
              + QStringLiteral("  dump IN OUT     write one line per message of IN into OUT: the code as") + CR
              + QStringLiteral("                  eight hexadecimal digits, a blank and the text") + CR
              + QStringLiteral("  resave IN OUT   read IN and write it again into OUT") + CR
              + QStringLiteral("  check [--strict] IN") + CR
              + QStringLiteral("                  tell whether the codes of IN ascend and whether the") + CR
              + QStringLiteral("                  server's lookup finds every message (each code it cannot") + CR
              + QStringLiteral("                  find is listed), and where the index of IN differs from") + CR
              + QStringLiteral("                  the one the writer makes; only with --strict does such a") + CR
              + QStringLiteral("                  difference make IN unsound") + CR
              + QStringLiteral("  lint FILE [ORIGINAL] [--checks CHECK,...]") + CR
              + QStringLiteral("                  list the messages of FILE whose placeholders differ from") + CR
              + QStringLiteral("                  their original's (ORIGINAL, else FILE's initial backup") + CR
              + QStringLiteral("                  FILE.OrigBAK) and the warnings of the other checks, then") + CR
              + QStringLiteral("                  count what is translated; --checks runs only the checks") + CR
              + QStringLiteral("                  named: placeholders, whitespace, line-breaks,") + CR
              + QStringLiteral("                  end-punctuation, double-space, numbers, brackets,") + CR
              + QStringLiteral("                  spelling (the dictionary of --language)") + CR
              + QStringLiteral("  export FILE OUT [--original ORIGINAL]") + CR
              + QStringLiteral("                  write the translation of FILE for CAT tools into OUT,") + CR
              + QStringLiteral("                  as gettext PO (.po), XLIFF 1.2 (.xlf, .xliff) or CSV") + CR
              + QStringLiteral("                  (.csv); ORIGINAL (default: FILE's initial backup, else") + CR
              + QStringLiteral("                  FILE) holds the original texts") + CR
              + QStringLiteral("  import FILE IN OUT [--fuzzy]") + CR
              + QStringLiteral("                  apply the translations of IN (.po, .xlf, .xliff, .csv)") + CR
              + QStringLiteral("                  to the messages of FILE with the same codes and save the") + CR
              + QStringLiteral("                  result as OUT; --fuzzy applies entries to review too,") + CR
              + QStringLiteral("                  marking them for review") + CR
              + QStringLiteral("  update TRANSLATED NEW OUT [--original ORIGINAL]") + CR
              + QStringLiteral("                  carry the translation of TRANSLATED (its originals in") + CR
              + QStringLiteral("                  ORIGINAL, default its initial backup) to the messages of") + CR
              + QStringLiteral("                  the new server file NEW, marking those whose English") + CR
              + QStringLiteral("                  text changed for review; OUT gets NEW as its initial") + CR
              + QStringLiteral("                  backup") + CR
              + QStringLiteral("  replace FILE FIND REPLACEMENT OUT [--regex] [--case]") + CR
              + QStringLiteral("                  replace FIND by REPLACEMENT in every text of FILE (\\n a") + CR
              + QStringLiteral("                  line feed; with --regex a regular expression, \\1... its") + CR
              + QStringLiteral("                  groups; --case: match case) and save the result as OUT;") + CR
              + QStringLiteral("                  a text that would not fit is refused") + CR
              + QStringLiteral("  fill FILE OUT [--min SCORE]") + CR
              + QStringLiteral("                  fill the untranslated messages of FILE from the") + CR
              + QStringLiteral("                  translation memory (a suggestion of 100 as translated, one") + CR
              + QStringLiteral("                  of SCORE or more, default 75, marked for review) and save") + CR
              + QStringLiteral("                  the result as OUT") + CR
              + QStringLiteral("  memory import FILE...") + CR
              + QStringLiteral("                  take pairs into the memory from TMX files (.tmx),") + CR
              + QStringLiteral("                  translation files (.po, .xlf, .xliff, .csv) and translated") + CR
              + QStringLiteral("                  message files (against their initial backup)") + CR
              + QStringLiteral("  memory export OUT.tmx") + CR
              + QStringLiteral("                  write every pair of the memory into OUT as TMX") + CR
              + QStringLiteral("  memory stats    count the pairs of the memory, by language") + CR
              + QStringLiteral("  memory remove ID... | --language CODE | --origin FILE") + CR
              + QStringLiteral("                  take pairs out of the memory: by their numbers (memory") + CR
              + QStringLiteral("                  suggest shows them), all of a language, all from a file") + CR
              + QStringLiteral("  memory suggest TEXT") + CR
              + QStringLiteral("                  show the memory's suggestions for the original TEXT") + CR
              + QStringLiteral("  --memory M      with fill and memory: the memory to use, an SQLite file") + CR
              + QStringLiteral("                  (default ~/.local/share/lexivane/memory.sqlite)") + CR
              + QStringLiteral("  --language CODE with any command: the language of the translation, by its") + CR
              + QStringLiteral("                  code (fr, de, ru...); a code that names no language is") + CR
              + QStringLiteral("                  refused") + CR
              + QStringLiteral("  --help          show this text") + CR
              + QStringLiteral("  --version       show the version") + CR + CR
              + QStringLiteral("Exit status: 0 done (check: sound; lint: no placeholder problem), 1 check") + CR
              + QStringLiteral("found the file unsound, lint found a placeholder problem, import refused a") + CR
              + QStringLiteral("translation or met an unknown code, replace refused a text, or the output") + CR
              + QStringLiteral("could not be written, 2 the input could not be read or is malformed (or the") + CR
              + QStringLiteral("pattern is not valid), 64 wrong usage.")},
        {QStringLiteral("ToolVersion"), QStringLiteral("lexivane-msg %s")},
        {QStringLiteral("FillSummary"), QStringLiteral("exact: %d, to review: %d, left: %d")},
        {QStringLiteral("MemoryImportFile"), QStringLiteral("%s: %d pairs, %d new")},
        {QStringLiteral("MemoryImportSummary"), QStringLiteral("pairs: %d, new: %d")},
        {QStringLiteral("MemoryExportSummary"), QStringLiteral("%s: %d pairs")},
        {QStringLiteral("MemoryStatsPairs"), QStringLiteral("pairs: %d")},
        {QStringLiteral("MemoryStatsLanguage"), QStringLiteral("%s: %d")},
        {QStringLiteral("MemoryStatsSize"), QStringLiteral("size: %d bytes")},
        {QStringLiteral("MemoryRemoved"), QStringLiteral("removed: %d")},
        {QStringLiteral("MemorySuggestionLine"), QStringLiteral("%d%%  #%d  %s  =>  %s")},
        {QStringLiteral("MemoryNoLanguage"), QStringLiteral("the language of the translation is not known: give --language CODE, or choose it in the editor (Options > Translation language)")},
        {QStringLiteral("MemoryBadScore"), QStringLiteral("\"%s\" is not a score from %d to 100")},
        {QStringLiteral("MemoryBadId"), QStringLiteral("\"%s\" is not the number of a pair (memory suggest shows them)")},
        {QStringLiteral("ToolError"), QStringLiteral("lexivane-msg: %s")},
        {QStringLiteral("ToolFileError"), QStringLiteral("%s: %s")},
        {QStringLiteral("ToolNoCommand"), QStringLiteral("no command given; try lexivane-msg --help")},
        {QStringLiteral("ToolWrongUsage"), QStringLiteral("wrong command line \"%s\"; try lexivane-msg --help")},
        {QStringLiteral("ToolUnknownLanguage"), QStringLiteral("\"%s\" is not the code of a language known here (such as fr, de or ru)")},
        {QStringLiteral("ToolCannotOpen"), QStringLiteral("Cannot open file %s (%s)")},
        {QStringLiteral("ToolNotEnoughMemory"), QStringLiteral("not enough memory to read %s")},
        {QStringLiteral("ToolOutOfMemory"), QStringLiteral("not enough memory to go on")},
        {QStringLiteral("ToolUnexpectedError"), QStringLiteral("stopped by an unexpected error: %s")},
        {QStringLiteral("CheckSummary"), QStringLiteral("%s: %d messages, %d buckets, %d levels, %d bytes")},
        {QStringLiteral("CheckNotServerHeader"), QStringLiteral("header: not a server header; looked up as 1024-byte buckets, 2 levels")},
        {QStringLiteral("CheckIndexAsWriter"), QStringLiteral("index: as the writer makes it")},
        {QStringLiteral("CheckIndexDiffers"), QStringLiteral("index: %s")},
        {QStringLiteral("CheckIndexInformation"), QStringLiteral("index: %s (for information: only --strict requires the writer's index)")},
        {QStringLiteral("CheckRootOffset"), QStringLiteral("the root lies at offset %d, the writer puts it at %d")},
        {QStringLiteral("CheckLevels"), QStringLiteral("the index has %d levels, the writer makes %d")},
        {QStringLiteral("CheckNodes"), QStringLiteral("the index has %d nodes, the writer makes %d")},
        {QStringLiteral("CheckNode"), QStringLiteral("the node at offset %d (level %d, %d entries)")},
        {QStringLiteral("CheckNodeDiffers"), QStringLiteral("%s is %s in the writer's index")},
        {QStringLiteral("CheckEntryDiffers"), QStringLiteral("index entry %d of the node at offset %d is (key %8.8x, offset %d), the writer makes (key %8.8x, offset %d)")},
        {QStringLiteral("CheckCodesAscending"), QStringLiteral("codes: ascending")},
        {QStringLiteral("CheckCodesOutOfOrder"), QStringLiteral("codes: message %d has code %8.8x after %8.8x")},
        {QStringLiteral("CheckLookupAll"), QStringLiteral("lookup: the server finds every message")},
        {QStringLiteral("CheckLookupMissing"), QStringLiteral("lookup: the server cannot find %d messages")},
        {QStringLiteral("CheckLookupMissingOne"), QStringLiteral("lookup: the server cannot find %d message")},
        {QStringLiteral("CheckUnreachable"), QStringLiteral("unreachable: %8.8x")},
        {QStringLiteral("CheckSound"), QStringLiteral("sound")},
        {QStringLiteral("CheckNotSound"), QStringLiteral("not sound")},
        {QStringLiteral("LintProblem"), QStringLiteral("%8.8x: %s")},
        {QStringLiteral("LintWarning"), QStringLiteral("%8.8x: %s: %s")},
        {QStringLiteral("LintSummary"), QStringLiteral("messages: %d, translated: %d, untranslated: %d, placeholder problems: %d, needs review: %d, warnings: %d")},
        {QStringLiteral("LintUnknownCheck"), QStringLiteral("there is no check \"%s\"; the checks are %s")},
        {QStringLiteral("LintNoInitialBackup"), QStringLiteral("there is no initial backup %s to compare with; give the original file as ORIGINAL")},
        {QStringLiteral("LintCountsDiffer"), QStringLiteral("%s holds %d messages, its original %s %d; they are paired by position")},
        // The translation exchange (PO, XLIFF, CSV; TMX for the memory), the
        // update to a new server file and the review marks: what the readers
        // find wrong, what import says of an entry, and lexivane-msg's reports.
        {QStringLiteral("ExchangeBadUtf8"), QStringLiteral("the bytes here are not UTF-8 text")},
        {QStringLiteral("ExchangeBadCode"), QStringLiteral("\"%s\" is not a message code (one to eight hexadecimal digits)")},
        {QStringLiteral("PoUnexpectedText"), QStringLiteral("PO syntax: unexpected \"%s\"")},
        {QStringLiteral("PoStringNotClosed"), QStringLiteral("PO syntax: a string without its closing quote")},
        {QStringLiteral("PoBadEscape"), QStringLiteral("PO syntax: unknown escape sequence \"%s\"")},
        {QStringLiteral("PoTextAfterString"), QStringLiteral("PO syntax: text after the closing quote")},
        {QStringLiteral("PoMisplacedKeyword"), QStringLiteral("PO syntax: %s in the wrong place")},
        {QStringLiteral("PoNoMsgid"), QStringLiteral("PO syntax: an entry without msgid")},
        {QStringLiteral("PoNoMsgstr"), QStringLiteral("PO syntax: an entry without msgstr")},
        {QStringLiteral("PoCommentInEntry"), QStringLiteral("PO syntax: a comment inside an entry")},
        {QStringLiteral("PoPlural"), QStringLiteral("plural forms are not used in message files")},
        {QStringLiteral("PoNoCode"), QStringLiteral("the entry has no msgctxt or \"#:\" reference giving its message code")},
        {QStringLiteral("PoCharset"), QStringLiteral("the file is in the character set %s; only UTF-8 is read")},
        {QStringLiteral("XliffNoCode"), QStringLiteral("the trans-unit \"%s\" has no id, resname or location reference that is a message code (eight hexadecimal digits)")},
        {QStringLiteral("XliffNoSource"), QStringLiteral("the trans-unit %s has no source")},
        {QStringLiteral("XliffBadCharElement"), QStringLiteral("the element x of type %s stands for no character")},
        {QStringLiteral("XmlNotWellFormed"), QStringLiteral("XML: %s")},
        {QStringLiteral("XmlUndeclaredEntity"), QStringLiteral("XML: the entity &%s; is not declared")},
        {QStringLiteral("XmlTooDeep"), QStringLiteral("XML: an element nested deeper than %d levels")},
        {QStringLiteral("XmlTooManyAttributes"), QStringLiteral("XML: an element with more than %d attributes")},
        {QStringLiteral("XmlSubsetTooLong"), QStringLiteral("XML: a DOCTYPE whose declarations are longer than %d characters")},
        {QStringLiteral("XmlAttributeList"), QStringLiteral("XML: the DOCTYPE declares attributes (ATTLIST), which %s never needs")},
        {QStringLiteral("XliffFileKind"), QStringLiteral("an XLIFF file")},
        {QStringLiteral("TmxFileKind"), QStringLiteral("a TMX file")},
        {QStringLiteral("TmxNotTmx"), QStringLiteral("TMX: the root element is \"%s\", not \"tmx\"")},
        {QStringLiteral("TmxNoLanguage"), QStringLiteral("TMX: a variant (tuv) without a language (xml:lang)")},
        {QStringLiteral("TmxNoSourceLanguage"), QStringLiteral("TMX: neither the unit (tu) nor the header names the source language (srclang)")},
        {QStringLiteral("TmxCannotWrite"), QStringLiteral("\"%s\" cannot be written into a TMX file: a language code must not be empty, and no value may hold a control character")},
        {QStringLiteral("CsvStrayQuote"), QStringLiteral("CSV: a quote inside a field that is not quoted")},
        {QStringLiteral("CsvQuoteOpen"), QStringLiteral("CSV: a quote opened here is never closed")},
        {QStringLiteral("CsvTextAfterQuote"), QStringLiteral("CSV: text after the closing quote of a field")},
        {QStringLiteral("CsvNoCodeColumn"), QStringLiteral("CSV: the header row has no column \"code\"")},
        {QStringLiteral("CsvNoTranslationColumn"), QStringLiteral("CSV: the header row has no column \"translation\"")},
        {QStringLiteral("CsvTooManyFields"), QStringLiteral("CSV: a row of %d fields under a header of %d")},
        {QStringLiteral("NotesNoSignature"), QStringLiteral("the first line is neither \"# Lexivane notes\" nor \"# Lexivane review marks\"")},
        {QStringLiteral("NotesBadLine"), QStringLiteral("not a code, a kind of note (review, keep, ignore or note) and its text")},
        {QStringLiteral("NotesKindTwice"), QStringLiteral("a note of the code %8.8x comes twice or out of order")},
        {QStringLiteral("NotesNotUtf8"), QStringLiteral("the note is not UTF-8")},
        {QStringLiteral("NotesNoteTooLong"), QStringLiteral("the note is longer than %d characters")},
        {QStringLiteral("ReviewNoLineEnd"), QStringLiteral("the last line has no line end: the file was cut short")},
        {QStringLiteral("ReviewBadLine"), QStringLiteral("not a code, a blank and a text")},
        {QStringLiteral("ReviewCodeTwice"), QStringLiteral("the code %8.8x is marked twice")},
        {QStringLiteral("ReviewCodesNotAscending"), QStringLiteral("the code %8.8x comes after %8.8x: the codes must ascend")},
        {QStringLiteral("ReviewBadByte"), QStringLiteral("the byte %d is never written into a notes file")},
        {QStringLiteral("ReviewBadEscape"), QStringLiteral("an unknown escape sequence")},
        {QStringLiteral("ReviewOriginalTooLong"), QStringLiteral("the original is longer than the %d bytes a message holds")},
        {QStringLiteral("ReviewFileLine"), QStringLiteral("line %d: %s")},
        {QStringLiteral("NotesFileDropped"), QStringLiteral("the notes in %s are dropped: %s")},
        {QStringLiteral("ImportTooLong"), QStringLiteral("refused: %s characters in stored form; a message holds at most %d")},
        {QStringLiteral("ImportCharacterNotStored"), QStringLiteral("refused: the character \"%s\" cannot be stored in the ANSI code page (%s)")},
        {QStringLiteral("ImportUnknownCode"), QStringLiteral("unknown: no message has this code")},
        {QStringLiteral("ImportOtherOriginal"), QStringLiteral("made for another original: applied and marked for review")},
        {QStringLiteral("ImportPlaceholderProblem"), QStringLiteral("warning: %s; applied")},
        {QStringLiteral("ImportCodeGivenAgain"), QStringLiteral("also given on line %s; the last one applied wins")},
        {QStringLiteral("ImportNote"), QStringLiteral("%s:%d: %s: %s")},
        {QStringLiteral("ImportSummary"), QStringLiteral("applied: %d, unchanged: %d, skipped: %d, refused: %d, unknown: %d")},
        {QStringLiteral("ExportSummary"), QStringLiteral("%s: %d messages, %d translated, %d to review")},
        {QStringLiteral("UpdateSummary"), QStringLiteral("carried: %d, needs review: %d, untranslated: %d, dropped: %d")},
        {QStringLiteral("ExchangeMalformedAt"), QStringLiteral("%s:%d:%d: %s")},
        {QStringLiteral("ExchangeMalformedLine"), QStringLiteral("%s:%d: %s")},
        {QStringLiteral("ExchangeUnknownFormat"), QStringLiteral("cannot tell the format of %s: its name must end in .po, .xlf, .xliff or .csv")},
        {QStringLiteral("UpdateNoOriginal"), QStringLiteral("%s has no initial backup %s, so nothing tells what was translated; give its original with --original")},
        {QStringLiteral("ToolOutputExists"), QStringLiteral("%s exists already; update never replaces a file")},
        {QStringLiteral("ReplaceBadPattern"), QStringLiteral("the pattern \"%s\" is not a valid regular expression: at column %d, %s")},
        {QStringLiteral("ReplaceSummary"), QStringLiteral("replaced: %d, refused: %d")},
        {QStringLiteral("ToolOutputIsInput"), QStringLiteral("%s is %s, which this command reads; name another file for the output")},
        {QStringLiteral("ToolOutputNotMsgFile"), QStringLiteral("%s exists and is not a message file (%s); import replaces only a message file")},
        {QStringLiteral("FileUnitBusy"), QStringLiteral("another program is saving the files of %s; try again when it has finished")},
        {QStringLiteral("FileUnitDamaged"), QStringLiteral("the plan of an unfinished save, %s, cannot be read (line %d); the files it names are left as they are")},
        {QStringLiteral("LintSpellingOff"), QStringLiteral("spelling is off: no dictionary for %s (Debian package %s)")},
        {QStringLiteral("LintSpellingNoLanguage"), QStringLiteral("spelling is off: no language (--language CODE)")},
        {QStringLiteral("ToolWarning"), QStringLiteral("lexivane-msg: warning: %s")},
    };
    // Each row becomes key + '=' + text + LF. {"IdTitle", "ID"} gives "IdTitle=ID\n".
    // "FileErrorWhy" gives "FileErrorWhy=%s", CR, CR, "%s" and then the line feed, so its two CRs
    // stay inside the row.
    QString table;
    // The rows keep the list's order. A key listed twice would be written twice, because nothing
    // here merges or checks duplicates.
    for (const auto &[key, value] : rows)
        table += key + QLatin1Char('=') + value + QLatin1Char('\n');
    // The last row also ends with a line feed, so the text ends in one and holds no empty row.
    return table;
}
