#pragma once
// The editing session of the main window: at most one message file open at a
// time, with its current store, its original store (from the file's initial
// backup, or a clone taken at load), its full name, whether it was changed
// since it was loaded or saved, the undo history of every change, and the
// journal that keeps the changes not saved yet safe from a crash.
//
// The session decides; the window shows. Every question goes through the
// message box and dialog seams; the session tells its view what to redraw.

#include "memory/MemoryFill.h"
#include "memory/TranslationMemory.h"
#include "msgfile/MsgData.h"
#include "session/Journal.h"
#include "session/UndoHistory.h"
#include "translation/HunspellSpeller.h"
#include "translation/MessageNotes.h"
#include "translation/TextReplace.h"
#include "translation/TranslationExchange.h"
#include "translation/TranslationStatus.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <exception>
#include <memory>
#include <optional>

class TFileUnit;
class TSaveDialog;

// What the session needs of the window that shows it.
class TSessionView
{
public:
    virtual ~TSessionView() = default;
    // The number of messages changed: size the rows, repaint everything.
    virtual void RefreshGrid() = 0;
    // Repaint the row that shows message Index.
    virtual void RepaintMessage(int index) = 0;
    // The session's state changed: enable and disable the commands and set
    // the title.
    virtual void UpdateCommands() = 0;
    // Repaint the rows of the messages a step changed (ascending); MoveTo:
    // and move to the first of them, as an undo or a redo shows what it did.
    virtual void ShowChanged(const std::vector<int> &indices, bool moveTo)
    {
        (void)moveTo;
        for (const int index : indices)
            RepaintMessage(index);
    }
    // What the status bar says of a memory on a server that cannot be
    // reached; empty when it is reachable again.
    virtual void ShowMemoryState(const QString &text) { (void)text; }
};

class TEditSession
{
public:
    explicit TEditSession(TSessionView &view);
    ~TEditSession();
    TEditSession(const TEditSession &) = delete;
    TEditSession &operator=(const TEditSession &) = delete;

    // --- State -------------------------------------------------------------
    // The stores; null while no file is open.
    const TMsgData *Messages() const { return m_messages.get(); }
    const TMsgData *OriginalMessages() const { return m_originalMessages.get(); }
    bool IsOpen() const { return m_messages != nullptr; }
    // The session's file, absolute; meaningful only while a file is open.
    const QString &FileName() const { return m_fileName; }
    bool Modified() const { return m_modified; }
    bool UndoAvailable() const { return m_history.NextUndo() != nullptr; }
    bool RedoAvailable() const { return m_history.NextRedo() != nullptr; }
    // What Edit > Undo and Edit > Redo would do, by name ("entry 0000272A",
    // "import of fr.po", "replace of 37 texts"); empty when nothing.
    QString UndoName() const;
    QString RedoName() const;
    const TUndoHistory &History() const { return m_history; }

    // --- What the grid shows ----------------------------------------------------
    // Messages are counted from 0 here and everywhere outside the grid.
    // The number of messages; 0 without a file.
    int Count() const;
    // The stored text of message I, or of its original; an original without
    // a partner (a shorter original store) is empty.
    QByteArray MessageText(int index, bool fromOriginal) const;
    // The same without a copy, valid until the store changes.
    QByteArrayView TextView(int index, bool fromOriginal) const;
    bool OriginalOem(int index) const; // false without a partner
    // Whether the current text differs from the original in any byte.
    bool IsChanged(int index) const;
    // What is translated and what has a placeholder problem, kept up to
    // date by every load and change; nothing counted without a file.
    const TTranslationStatus &Status() const { return m_status; }
    // The warnings of message Index's text against its original, as Status
    // counts them (TranslationChecks.h): the texts read through each one's
    // code page. None without a message or for an untranslated one.
    std::vector<TCheckWarning> Warnings(int index) const;
    // Counts every message again and refreshes the grid: after the code
    // pages changed, since the checks read the texts through them.
    void RecheckTexts();
    // The notes of the messages (the review marks, kept as is, silenced
    // checks, the translator's notes); read with the file from its notes
    // file, saved with it.
    const TMessageNotes &Notes() const { return m_notes; }
    // The checks that find something in message Index now (the placeholder
    // check among them), and those silenced on it, in the checks' order.
    QList<TCheck> FailedChecks(int index) const;
    QList<TCheck> IgnoredChecks(int index) const;
    // Silences Check on message Index alone, or brings it back; keeps the
    // message as is, or no longer: each one undo step.
    void SetIgnored(int index, TCheck check, bool ignored);
    void SetKeptAsIs(int index, bool kept);

    // --- Opening and closing -----------------------------------------------
    // Opens Name (made absolute) as the session's file.
    bool OpenDocument(const QString &name);
    // Loads Name into the session without taking its name (the reverts).
    bool ReloadDocument(const QString &name, bool loadOriginal, bool askSave);
    bool LoadMessageFile(const QString &name, bool loadOriginal, bool askSave);
    // Asks "ConfirmSave" when wanted, then drops both stores. False: stay.
    bool CloseDocument(bool askSave);
    // The question alone: "ConfirmSave" when wanted and the file is
    // modified, and the save on Yes. False: stay as it is.
    bool ConfirmClose(bool askSave);
    // The Open command: the message file selection dialog, then OpenDocument.
    void OpenCommand();
    // The deferred start-up request: the command line's file, or the
    // selection dialog's choice.
    void OpenStartupFile();
    // The window's close query and the end of the user's session.
    bool CloseQuery() { return CloseDocument(true); }

    // --- Editing -------------------------------------------------------------
    // Lets the user edit message Index in the text edit dialog (a message to
    // review shows the original its translation was made for); nothing for
    // an index without a message. OK on a message to review clears its mark,
    // whether the text changed or not.
    void EditMessage(int index);
    // Edit > Undo: takes the last step back (texts, OEM flags, review marks),
    // Edit > Redo does it again. Each is a move of the history: the file is
    // clean exactly where it was last loaded or saved.
    void UndoLastEntry();
    void Redo();
    // Applies translations read from a CAT tool's file to the current store
    // (TranslationExchange.h) as one step, named after File.
    TImportReport ImportTranslations(const TTranslationEntries &entries, const TImportOptions &options,
                                     const QString &file = QString());
    // What a replace would change among the messages Indices (ascending;
    // all messages when null), with what stops or spoils each.
    std::vector<TReplaceCandidate> PreviewReplace(const TTextReplacer &replacer,
                                                  const std::vector<int> *indices = nullptr) const;
    // Applies the candidates that are not refused as one step; how many
    // texts changed.
    int ReplaceTexts(const std::vector<TReplaceCandidate> &candidates);
    void MarkModified(bool value);

    // --- The translation memory ----------------------------------------------
    // The memory the session learns from its saves and asks for
    // suggestions (not owned; null: none), and the translation language of
    // the open file ("fr"; empty: not chosen, and the memory is not used).
    void SetMemory(TTranslationMemory *memory) { m_memory = memory; }
    // Opens the memory at Location (MemoryLocation.h) and keeps it. One that
    // cannot be opened is said once (a box for a file; the status bar for a
    // server) and the session goes on without it. A memory on a server that
    // fails is let go and opened again at the next save, or at the next
    // question ReconnectPause after the last try: what was saved meanwhile
    // is learned then, as every save teaches the whole file.
    void ConnectMemory(const QString &location);
    static constexpr int ReconnectPause = 30000; // milliseconds
    // Whether there is a memory to use now, opening one on a server again
    // when it was let go.
    bool MemoryAvailable() { return m_memory || (m_memoryConnects && ReconnectMemory(true)); }
    TTranslationMemory *Memory() const { return m_memory; }
    // The file's language; the spelling check looks words up in its
    // dictionary from then on, and the counts are made again.
    void SetLanguage(const QString &language);
    const QString &Language() const { return m_language; }
    // The Debian package that would bring the language's dictionary while
    // a language is chosen and its dictionary is missing (spelling is off);
    // empty otherwise.
    QString SpellingOffPackage() const;
    // The spell checker of the file's language; null without a language.
    THunspellSpeller *Speller() const { return m_speller.get(); }
    // The memory's suggestions for message Index's original, best first.
    std::vector<TSuggestion> Suggestions(int index);
    // Edit > Fill from memory: the untranslated messages of Indices (all
    // when null) filled as one step (MemoryFill.h); what was done, none when
    // there is no memory or language, or the memory failed (and said so).
    std::optional<TFillPlan> FillFromMemory(int minScore, const std::vector<int> *indices = nullptr);

    // --- Saving --------------------------------------------------------------
    // The Save command: SaveDocument when Modified.
    void SaveCommand();
    bool SaveDocument();
    // Asks for a name with the save-as dialog (set by the window).
    bool SaveDocumentAs();
    bool WriteMessageFile(const QString &name);
    // The same under a new name: the original store becomes the name's
    // initial backup unless it has one, so that what was translated stays
    // told from what was not.
    bool WriteMessageFileAs(const QString &name);
    void SetSaveAsDialog(TSaveDialog *dialog) { m_saveAsDialog = dialog; }

    // --- Backups and revert --------------------------------------------------
    static bool InitialBackupExists(const QString &name);
    // Adds the file Name as it is now to Unit as its initial backup;
    // reports a failure ("BackupError") and returns false.
    bool CreateInitialBackup(TFileUnit &unit, const QString &name);
    std::unique_ptr<TMsgData> LoadInitialBackup(const QString &name);
    // Enabled states of the Revert submenu, read from the disk when asked.
    bool CanRevertToSaved() const;
    bool CanRevertToBackup() const;
    bool CanRevertToOriginal() const;
    void RevertToSaved();
    void RevertToBackup();
    void RevertToOriginal();

    // --- Helpers -------------------------------------------------------------
    // The stored form of a text from the edit dialog: CR LF and lone CR
    // become LF. (The dialog already encodes through the message's code page.)
    static QByteArray ToStoredText(const QByteArray &text);
    // Tells the user that a file operation failed: the plain key, or with
    // DebugMode the debug key after logging the exception.
    void ReportFileError(const QString &plainKey, const QString &debugKey, const QString &name,
                         const std::exception &error) const;

private:
    // Gives message Index the note Note, as one undo step.
    void ChangeNote(int index, const TMessageNote &note);
    bool WriteFiles(const QString &name, bool originalsAsInitialBackup);
    // Runs Work against the memory; a failure is said once and the editing
    // goes on without it. False when there is no memory or it failed.
    template <typename Work>
    bool UseMemory(Work &&work, bool saving = false);
    // Opens the memory at m_memoryLocation again; false when it cannot.
    bool ReconnectMemory(bool saving);
    void SayMemoryFailed(const std::exception &error, bool opening = false);
    // The memory learns the file's translated messages, not those to review.
    void LearnFromFile();
    // What message Index holds now.
    TMessageState StateOf(int index) const;
    void SetState(int index, const TMessageState &state);
    // Puts the Before or the After states of Step in place, counts again and
    // shows what changed.
    void PutStep(const TEditStep &step, bool after);
    // A step just done, or a move of the history: written to the journal
    // before the window shows it.
    void DoStep(TEditStep step);
    void Journal(TJournalMove::TKind kind, const TEditStep &step);
    // The history's place decides whether the file is modified.
    void FollowHistory();
    void SetModified(bool value);
    // A file just loaded or saved: a journal of its own, written from the
    // first change on.
    void BeginJournal(const QString &baseFile);
    // After a save: the history's saved point, a new journal.
    void SavedAs(const QString &name);
    // After a revert: a new history and journal from the file loaded.
    void StartOver(const QString &loaded, bool modified);
    // The journal an earlier run left for the file just opened: offered
    // back, set aside, or reported.
    void OfferJournal();
    void ReplayJournal(const TJournalContents &contents);

    TSessionView &m_view;
    TSaveDialog *m_saveAsDialog = nullptr;
    std::unique_ptr<TMsgData> m_originalMessages;
    std::unique_ptr<TMsgData> m_messages;
    TMessageNotes m_notes;
    TTranslationStatus m_status;
    QString m_fileName;
    bool m_modified = false;
    QString m_loadedFile; // the file the current store was read from
    TUndoHistory m_history;
    TJournalFile m_journal;
    bool m_journalFailed = false; // said once per file
    TTranslationMemory *m_memory = nullptr;
    QString m_language;
    std::shared_ptr<THunspellSpeller> m_speller; // shared by the sessions of one language
    bool m_wordsAdded = false; // the edit dialog added words to the translator's
    bool m_memoryFailed = false; // said once
    std::unique_ptr<TTranslationMemory> m_ownedMemory; // what ConnectMemory opened
    QString m_memoryLocation;
    bool m_memoryConnects = false; // ConnectMemory was called: the session opens its memory
    QElapsedTimer m_lastConnect; // the last try to open it again
};
