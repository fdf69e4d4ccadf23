#include "session/EditSession.h"

#include "base/Format.h"
#include "diagnostics/CommandLine.h"
#include "diagnostics/LogUtils.h"
#include "memory/MemoryFill.h"
#include "memory/MemoryLocation.h"
#include "memory/MemoryImport.h"
#include "platform/CodePages.h"
#include "msgfile/FileUnit.h"
#include "msgfile/FileUtils.h"
#include "msgfile/MsgFile.h"
#include "platform/OsError.h"
#include "session/DialogEntryPoints.h"
#include "session/FileDialogs.h"
#include "session/WaitCursor.h"
#include "translation/OriginalText.h"
#include "translation/MessageNotes.h"
#include "translation/TranslatedFile.h"
#include "uitext/DlgUtils.h"
#include "uitext/MsgRes.h"

#include <QFileInfo>

namespace {

const char kSaveAsFilterKey[] = "Form1.SaveDialog2.Filter";

QString AbsoluteName(const QString &name)
{
    return QFileInfo(name).absoluteFilePath();
}

// The text an exception carries.
QString ErrorMessage(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const Exception *>(&error))
        return own->Message();
    return QString::fromLocal8Bit(error.what());
}

// A question with Yes, No and Cancel; whatever else closes the box counts as
// Cancel.
TModalResult AskYesNoCancel(const QString &key)
{
    const TModalResult answer = ShowMessageBox(GetMsg(key), TMsgDlgType::mtConfirmation,
                                               TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo | TMsgDlgBtn::mbCancel);
    if (answer == TModalResult::mrYes || answer == TModalResult::mrNo)
        return answer;
    return TModalResult::mrCancel;
}

// Runs the view's UpdateCommands when it goes out of scope, also when the
// work in between raises.
class TCommandsUpdate
{
public:
    explicit TCommandsUpdate(TSessionView &view) : m_view(view) {}
    ~TCommandsUpdate() noexcept(false)
    {
        // While another exception is on its way, a second one would end the
        // program; the first one is the one worth reporting.
        if (std::uncaught_exceptions() > m_exceptions) {
            try {
                m_view.UpdateCommands();
            } catch (...) {
            }
            return;
        }
        m_view.UpdateCommands();
    }
    TCommandsUpdate(const TCommandsUpdate &) = delete;
    TCommandsUpdate &operator=(const TCommandsUpdate &) = delete;

private:
    TSessionView &m_view;
    int m_exceptions = std::uncaught_exceptions();
};

} // namespace

TEditSession::TEditSession(TSessionView &view) : m_view(view)
{
}

TEditSession::~TEditSession() = default;

// --- What the grid shows -----------------------------------------------------

int TEditSession::Count() const
{
    return m_messages ? m_messages->Count() : 0;
}

QByteArray TEditSession::MessageText(int index, bool fromOriginal) const
{
    return TextView(index, fromOriginal).toByteArray();
}

QByteArrayView TEditSession::TextView(int index, bool fromOriginal) const
{
    const TMsgData *store = fromOriginal ? m_originalMessages.get() : m_messages.get();
    if (!store || index < 0 || index >= store->Count())
        return {};
    return store->TextView(index);
}

std::vector<TCheckWarning> TEditSession::Warnings(int index) const
{
    if (!m_messages || index < 0 || index >= m_messages->Count() || !IsChanged(index))
        return {};
    const QByteArrayView original = TextView(index, true);
    const QByteArrayView text = TextView(index, false);
    return CheckTranslation(OriginalOem(index) ? OemToUnicode(original) : AnsiToUnicode(original),
                            m_messages->Oem(index) ? OemToUnicode(text) : AnsiToUnicode(text),
                            WithoutIgnored(m_status.Checks(), m_notes.Of(m_messages->Codes(index)).Ignored));
}

QList<TCheck> TEditSession::FailedChecks(int index) const
{
    QList<TCheck> checks;
    if (m_status.HasProblem(index))
        checks << TCheck::Placeholders;
    for (const TCheckWarning &warning : Warnings(index))
        checks << warning.Check;
    return checks;
}

QList<TCheck> TEditSession::IgnoredChecks(int index) const
{
    QList<TCheck> checks;
    if (!m_messages || index < 0 || index >= m_messages->Count())
        return checks;
    const TMessageNote note = m_notes.Of(m_messages->Codes(index));
    for (const TCheck check : AllChecks()) {
        if (note.IsIgnored(check))
            checks << check;
    }
    return checks;
}

void TEditSession::SetIgnored(int index, TCheck check, bool ignored)
{
    if (!m_messages || index < 0 || index >= m_messages->Count())
        return;
    TMessageNote note = m_notes.Of(m_messages->Codes(index));
    note.SetIgnored(check, ignored);
    ChangeNote(index, note);
}

void TEditSession::SetKeptAsIs(int index, bool kept)
{
    if (!m_messages || index < 0 || index >= m_messages->Count())
        return;
    TMessageNote note = m_notes.Of(m_messages->Codes(index));
    note.KeptAsIs = kept;
    ChangeNote(index, note);
}

void TEditSession::ChangeNote(int index, const TMessageNote &note)
{
    TMessageChange change;
    change.Index = index;
    change.Code = m_messages->Codes(index);
    change.Before = StateOf(index);
    change.After = change.Before;
    change.After.Note = note;
    if (change.After == change.Before)
        return;
    TCommandsUpdate update(m_view);
    TEditStep step;
    step.Kind = TStepKind::Entry;
    step.Changes.push_back(std::move(change));
    DoStep(std::move(step));
}

void TEditSession::RecheckTexts()
{
    if (!m_messages)
        return;
    m_status.Recount(*m_messages, *m_originalMessages, &m_notes);
    m_view.RefreshGrid();
}

void TEditSession::SetLanguage(const QString &language)
{
    m_language = language;
    m_speller = SpellerFor(language);
    TCheckOptions checks = m_status.Checks();
    const TSpellChecker *before = checks.Spelling;
    checks.Spelling = m_speller && m_speller->IsAvailable() ? m_speller.get() : nullptr;
    m_status.SetChecks(checks);
    if (checks.Spelling != before)
        RecheckTexts();
}

QString TEditSession::SpellingOffPackage() const
{
    return m_speller && !m_speller->IsAvailable() ? DictionaryPackage(m_language) : QString();
}

bool TEditSession::OriginalOem(int index) const
{
    if (!m_originalMessages || index < 0 || index >= m_originalMessages->Count())
        return false;
    return m_originalMessages->Oem(index);
}

bool TEditSession::IsChanged(int index) const
{
    if (!m_messages || index < 0 || index >= m_messages->Count())
        return false;
    return IsTranslated(*m_messages, *m_originalMessages, index);
}

// --- Opening and closing -----------------------------------------------------

bool TEditSession::OpenDocument(const QString &name)
{
    TCommandsUpdate update(m_view);
    const QString fullName = AbsoluteName(name);
    if (!LoadMessageFile(fullName, true, true))
        return false;
    // What the file that was open had unsaved is gone by now (saved, or
    // given up), and so is its journal.
    m_journal.Remove();
    m_fileName = fullName;
    BeginJournal(fullName);
    OfferJournal();
    return true;
}

bool TEditSession::ReloadDocument(const QString &name, bool loadOriginal, bool askSave)
{
    TCommandsUpdate update(m_view);
    return LoadMessageFile(name, loadOriginal, askSave);
}

bool TEditSession::LoadMessageFile(const QString &name, bool loadOriginal, bool askSave)
{
    if (!ConfirmClose(askSave))
        return false;
    // The file open now stays open until the new one has been read whole:
    // a file that cannot be read costs nothing but the message that says why.
    try {
        const QString fullName = AbsoluteName(name);
        TWaitScope wait;
        // A save that a crash cut short is finished or undone first.
        RecoverFileUnit(fullName);
        std::unique_ptr<TMsgData> store = LoadMsgData(fullName);
        std::unique_ptr<TMsgData> original;
        if (loadOriginal)
            original = LoadInitialBackup(fullName);
        if (!original)
            original = store->Clone();
        QString warning;
        TMessageNotes marks = LoadMessageNotes(fullName, warning);
        marks.KeepOnly(*store);
        m_messages = std::move(store);
        m_originalMessages = std::move(original);
        m_notes = std::move(marks);
        m_loadedFile = fullName;
        m_status.Recount(*m_messages, *m_originalMessages, &m_notes);
        m_history.Reset(true);
        MarkModified(false);
        m_view.RefreshGrid();
        // A damaged review file costs its marks, never the file.
        if (!warning.isEmpty())
            ShowMessageBox(warning, TMsgDlgType::mtWarning, TMsgDlgBtn::mbOK);
    } catch (const std::exception &error) {
        ReportFileError(QStringLiteral("LoadError"), QStringLiteral("LoadErrorDebug"), name, error);
        return false;
    }
    return true;
}

bool TEditSession::ConfirmClose(bool askSave)
{
    if (!IsOpen() || !askSave || !m_modified)
        return true;
    switch (AskYesNoCancel(QStringLiteral("ConfirmSave"))) {
    case TModalResult::mrYes:
        return SaveDocument();
    case TModalResult::mrNo:
        return true;
    default:
        return false;
    }
}

bool TEditSession::CloseDocument(bool askSave)
{
    if (!IsOpen()) {
        m_originalMessages.reset();
        return true;
    }
    if (!ConfirmClose(askSave))
        return false;
    // Saved, given up, or nothing to keep: the journal has done its work.
    m_journal.Remove();
    m_messages.reset();
    m_notes.ClearAll();
    m_status.Clear();
    m_history.Reset(true);
    MarkModified(false);
    m_view.RefreshGrid();
    m_originalMessages.reset();
    // The window may stay open without a file (a session end that did not
    // happen after all); its commands must say so.
    m_view.UpdateCommands();
    return true;
}

void TEditSession::OpenCommand()
{
    // The dialog starts from the folder of the file open.
    QString name = IsOpen() ? m_fileName : QString();
    if (!SelectMessageFile(name))
        return;
    OpenDocument(name);
}

void TEditSession::OpenStartupFile()
{
    if (StartupFileName().isEmpty()) {
        QString name;
        if (SelectMessageFile(name))
            StartupFileName() = name;
    }
    const QString name = StartupFileName();
    if (name.trimmed().isEmpty())
        return;
    if (FileExists(name))
        OpenDocument(name);
    else
        ShowErrorMsg(QStringLiteral("NotExists"), {name});
}

// --- Editing -----------------------------------------------------------------

void TEditSession::EditMessage(int index)
{
    if (!IsOpen() || index < 0 || index >= m_messages->Count())
        return;
    QByteArray text = m_messages->Texts(index);
    bool oem = m_messages->Oem(index);
    const QByteArray original = MessageText(index, true);
    const std::optional<QByteArray> previous = m_notes.PreviousOriginal(*m_messages, index);
    TEditExtras extras;
    extras.PreviousOriginal = previous;
    TMessageNote note = m_notes.Of(m_messages->Codes(index));
    extras.Note = &note;
    extras.Suggestions = Suggestions(index);
    extras.Checks = m_status.Checks();
    if (extras.Checks.Spelling && m_speller) {
        extras.AddWord = [this, speller = m_speller](const QString &word, QString &error) {
            if (!speller->AddWord(word, error))
                return false;
            m_wordsAdded = true; // the counts are made again after the dialog
            return true;
        };
    }
    if (m_memory)
        extras.ForgetSuggestion = [this](qint64 id) { UseMemory([&] { m_memory->Remove(id); }); };
    m_wordsAdded = false;
    const bool confirmed = EditText(text, original, oem, extras);
    // Words added in the dialog may be in other messages too.
    if (std::exchange(m_wordsAdded, false))
        RecheckTexts();
    if (!confirmed)
        return;
    // OK on a message to review, changed or not, says it was reviewed.
    note.Review.reset();
    const QByteArray stored = ToStoredText(text);
    if (stored == m_messages->Texts(index) && note == m_notes.Of(m_messages->Codes(index)))
        return;

    TCommandsUpdate update(m_view);
    TMessageChange change;
    change.Index = index;
    change.Code = m_messages->Codes(index);
    change.Before = StateOf(index);
    change.After = {stored, stored != change.Before.Text ? oem : change.Before.Oem, note};
    TEditStep step;
    step.Kind = TStepKind::Entry;
    step.Changes.push_back(std::move(change));
    DoStep(std::move(step));
}

void TEditSession::UndoLastEntry()
{
    const TEditStep *step = m_history.NextUndo();
    if (!step)
        return;
    TCommandsUpdate update(m_view);
    Journal(TJournalMove::TKind::Undo, *step);
    PutStep(*step, false);
    m_history.Undone();
    FollowHistory();
}

void TEditSession::Redo()
{
    const TEditStep *step = m_history.NextRedo();
    if (!step)
        return;
    TCommandsUpdate update(m_view);
    Journal(TJournalMove::TKind::Redo, *step);
    PutStep(*step, true);
    m_history.Redone();
    FollowHistory();
}

QString TEditSession::UndoName() const
{
    const TEditStep *step = m_history.NextUndo();
    return step ? StepName(*step) : QString();
}

QString TEditSession::RedoName() const
{
    const TEditStep *step = m_history.NextRedo();
    return step ? StepName(*step) : QString();
}

TImportReport TEditSession::ImportTranslations(const TTranslationEntries &entries, const TImportOptions &options,
                                               const QString &file)
{
    if (!IsOpen())
        return {};
    TCommandsUpdate update(m_view);
    // The import works on copies, so that the step knows each message as it
    // was; a copy of a store shares its texts until they change.
    std::unique_ptr<TMsgData> messages = m_messages->Clone();
    TMessageNotes marks = m_notes;
    TImportReport report = ::ImportTranslations(entries, *messages, *m_originalMessages, marks, options);
    if (report.ChangedMessages.empty())
        return report;
    TEditStep step;
    step.Kind = TStepKind::Import;
    step.Subject = QFileInfo(file).fileName();
    for (const int index : report.ChangedMessages) {
        TMessageChange change;
        change.Index = index;
        change.Code = m_messages->Codes(index);
        change.Before = StateOf(index);
        change.After = {messages->Texts(index), messages->Oem(index), marks.Of(change.Code)};
        step.Changes.push_back(std::move(change));
    }
    DoStep(std::move(step));
    return report;
}

std::vector<TReplaceCandidate> TEditSession::PreviewReplace(const TTextReplacer &replacer,
                                                            const std::vector<int> *indices) const
{
    if (!IsOpen())
        return {};
    return FindReplacements(*m_messages, *m_originalMessages, replacer, indices);
}

int TEditSession::ReplaceTexts(const std::vector<TReplaceCandidate> &candidates)
{
    if (!IsOpen())
        return 0;
    TEditStep step;
    step.Kind = TStepKind::Replace;
    for (const TReplaceCandidate &candidate : candidates) {
        if (candidate.Refused() || candidate.Index < 0 || candidate.Index >= m_messages->Count()
            || m_messages->Codes(candidate.Index) != candidate.Code)
            continue;
        TMessageChange change;
        change.Index = candidate.Index;
        change.Code = candidate.Code;
        change.Before = StateOf(candidate.Index);
        change.After = change.Before;
        change.After.Text = candidate.After;
        if (change.After != change.Before)
            step.Changes.push_back(std::move(change));
    }
    if (step.Changes.empty())
        return 0;
    std::sort(step.Changes.begin(), step.Changes.end(),
              [](const TMessageChange &a, const TMessageChange &b) { return a.Index < b.Index; });
    const int count = int(step.Changes.size());
    TCommandsUpdate update(m_view);
    DoStep(std::move(step));
    return count;
}

void TEditSession::MarkModified(bool value)
{
    // Told from outside the history: the disk now holds what the session
    // shows, or no point of the history.
    if (value)
        m_history.ForgetSavedPoint();
    else
        m_history.MarkSaved();
    SetModified(value);
}

void TEditSession::SetModified(bool value)
{
    if (value == m_modified)
        return;
    m_modified = value;
    m_view.UpdateCommands();
}

// --- The translation memory --------------------------------------------------

void TEditSession::ConnectMemory(const QString &location)
{
    m_memory = nullptr;
    m_ownedMemory.reset();
    m_memoryLocation = location;
    m_memoryConnects = true;
    m_memoryFailed = false;
    m_lastConnect.invalidate();
    m_view.ShowMemoryState(QString());
    ReconnectMemory(true);
}

bool TEditSession::ReconnectMemory(bool saving)
{
    if (m_memory)
        return true;
    // Only a memory on a server comes back by itself; a file that cannot be
    // opened stays refused until the translator chooses again.
    const bool tried = m_lastConnect.isValid();
    if (tried && (!IsServerMemory(m_memoryLocation) || (!saving && m_lastConnect.elapsed() < ReconnectPause)))
        return false;
    m_lastConnect.start();
    try {
        m_ownedMemory = OpenMemory(m_memoryLocation);
    } catch (const std::exception &error) {
        SayMemoryFailed(error, true);
        return false;
    }
    m_memory = m_ownedMemory.get();
    m_memoryFailed = false;
    m_view.ShowMemoryState(QString());
    return true;
}

void TEditSession::SayMemoryFailed(const std::exception &error, bool opening)
{
    if (m_memoryFailed)
        return;
    m_memoryFailed = true;
    if (IsServerMemory(m_memoryLocation)) {
        m_view.ShowMemoryState(Format(GetMsg(QStringLiteral("MemoryServerDown")), {FailureReason(error)}));
        return;
    }
    // A memory that cannot be opened names itself and why; one that fails
    // while in use says that the editing goes on without it.
    LogFile().LogException(error);
    const auto *own = dynamic_cast<const Exception *>(&error);
    const QString said = own ? own->Message() : QString::fromUtf8(error.what());
    ShowMessageBox(opening ? said : Format(GetMsg(QStringLiteral("MemoryFailed")), {FailureReason(error)}),
                   TMsgDlgType::mtWarning, TMsgDlgBtn::mbOK);
}

template <typename Work>
bool TEditSession::UseMemory(Work &&work, bool saving)
{
    if (!m_memory && (!m_memoryConnects || !ReconnectMemory(saving)))
        return false;
    try {
        work();
        return true;
    } catch (const std::exception &error) {
        // The editing goes on without the memory; the translator is told
        // once. One on a server is let go, to be opened again later.
        SayMemoryFailed(error);
        if (m_ownedMemory && IsServerMemory(m_memoryLocation)) {
            m_memory = nullptr;
            m_ownedMemory.reset();
            m_lastConnect.start();
        }
        return false;
    }
}

std::vector<TSuggestion> TEditSession::Suggestions(int index)
{
    std::vector<TSuggestion> suggestions;
    if (!IsOpen() || m_language.isEmpty() || index < 0 || index >= Count())
        return suggestions;
    TextDecoder decoder;
    const QString original = decoder.Decode(TextView(index, true), OriginalOem(index));
    UseMemory([&] { suggestions = m_memory->Suggest(original, m_language, 5); });
    return suggestions;
}

std::optional<TFillPlan> TEditSession::FillFromMemory(int minScore, const std::vector<int> *indices)
{
    TFillPlan plan;
    TWaitScope wait;
    if (!IsOpen() || m_language.isEmpty()
        || !UseMemory([&] { plan = PlanFill(*m_messages, *m_originalMessages, *m_memory, m_language, minScore, indices); }))
        return std::nullopt;
    TEditStep step;
    step.Kind = TStepKind::Fill;
    for (const TFill &fill : plan.Fills) {
        TMessageChange change;
        change.Index = fill.Index;
        change.Code = m_messages->Codes(fill.Index);
        change.Before = StateOf(fill.Index);
        change.After = {fill.Text, change.Before.Oem, change.Before.Note};
        change.After.Note.Review = fill.ReviewOriginal;
        step.Changes.push_back(std::move(change));
    }
    if (step.Changes.empty())
        return plan;
    TCommandsUpdate update(m_view);
    DoStep(std::move(step));
    return plan;
}

void TEditSession::LearnFromFile()
{
    if (!IsOpen() || m_language.isEmpty())
        return;
    // A message to review is not taken: its translation was made for
    // another original.
    UseMemory([this] {
        m_memory->Learn(PairsOfMessages(*m_messages, *m_originalMessages, m_language, m_fileName,
                                        [this](int index) { return m_notes.IsMarked(*m_messages, index); }));
    }, true);
}

// --- The history and the journal -------------------------------------------

TMessageState TEditSession::StateOf(int index) const
{
    return {m_messages->Texts(index), m_messages->Oem(index), m_notes.Of(m_messages->Codes(index))};
}

void TEditSession::SetState(int index, const TMessageState &state)
{
    if (m_messages->TextView(index) != state.Text)
        m_messages->SetTexts(index, state.Text);
    m_messages->SetOem(index, state.Oem);
    m_notes.Set(m_messages->Codes(index), state.Note);
    m_status.Update(index, *m_messages, *m_originalMessages, &m_notes);
}

void TEditSession::PutStep(const TEditStep &step, bool after)
{
    std::vector<int> indices;
    indices.reserve(step.Changes.size());
    for (const TMessageChange &change : step.Changes) {
        SetState(change.Index, after ? change.After : change.Before);
        indices.push_back(change.Index);
    }
    m_view.ShowChanged(indices, true);
}

void TEditSession::DoStep(TEditStep step)
{
    for (const TMessageChange &change : step.Changes)
        SetState(change.Index, change.After);
    // On the disk before the window shows it.
    Journal(TJournalMove::TKind::Do, step);
    std::vector<int> indices;
    for (const TMessageChange &change : step.Changes)
        indices.push_back(change.Index);
    m_history.Add(std::move(step));
    m_view.ShowChanged(indices, false);
    FollowHistory();
}

void TEditSession::FollowHistory()
{
    SetModified(!m_history.AtSavedPoint());
}

void TEditSession::Journal(TJournalMove::TKind kind, const TEditStep &step)
{
    if (!m_journal.Written() && m_journal.Identity().Checksum.isEmpty()) {
        // The file the journal starts from, as loaded or as saved.
        const TJournalIdentity &base = m_journal.Identity();
        m_journal.Identity().Checksum = base.FileName == m_loadedFile
            ? JournalChecksum(m_messages->LoadedBytes())
            : IdentityOf(base.FileName).Checksum;
    }
    try {
        m_journal.Append({kind, step});
    } catch (const std::exception &error) {
        // The change stands; only its safety is lost, which the translator
        // is told once.
        if (m_journalFailed)
            return;
        m_journalFailed = true;
        ShowMessageBox(Format(GetMsg(QStringLiteral("JournalFailed")), {FailureReason(error)}), TMsgDlgType::mtWarning,
                       TMsgDlgBtn::mbOK);
    }
}

void TEditSession::BeginJournal(const QString &baseFile)
{
    TJournalIdentity identity = IdentityOf(baseFile, QByteArrayView());
    identity.Checksum.clear();
    m_journal.Begin(m_fileName, identity);
    m_journalFailed = false;
}

void TEditSession::OfferJournal()
{
    const QString journalName = JournalFileName(m_fileName);
    QFile file(journalName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    // Kept under another name until the file is saved again, so that a
    // wrong answer can still be mended by hand.
    const auto setAside = [&](const char *key, const QList<FormatArg> &args) {
        try {
            SetJournalAside(m_fileName);
        } catch (const std::exception &) {
        }
        ShowMessageBox(Format(GetMsg(QString::fromLatin1(key)), args), TMsgDlgType::mtWarning, TMsgDlgBtn::mbOK);
    };
    TJournalContents contents;
    try {
        contents = ParseJournal(bytes);
    } catch (const EJournalError &error) {
        setAside("JournalUnreadable", {m_fileName, error.Message(), SetAsideJournalName(m_fileName)});
        return;
    }
    // The file the changes were made to: this one, or a backup it was
    // reverted to, still as it was.
    const TJournalIdentity &was = contents.Identity;
    const QString backup = BackupFileName(FileBehindLinks(m_fileName));
    const QString initial = InitialBackupName(m_fileName);
    const bool known = was.FileName == m_fileName || was.FileName == backup || was.FileName == initial;
    TJournalIdentity now = known && FileExists(was.FileName)
        ? IdentityOf(was.FileName, was.FileName == m_fileName ? std::optional<QByteArrayView>(m_messages->LoadedBytes())
                                                              : std::nullopt)
        : TJournalIdentity();
    if (!known || now != was) {
        setAside("JournalOutdated", {m_fileName, SetAsideJournalName(m_fileName)});
        return;
    }
    if (contents.Moves.empty()) {
        m_journal.Begin(m_fileName, was);
        m_journal.Remove();
        return;
    }
    const QString question = Format(GetMsg(contents.Moves.size() == 1 ? QStringLiteral("JournalRecoverOne")
                                                                      : QStringLiteral("JournalRecover")),
                                    {m_fileName, int(contents.Moves.size())});
    if (ShowMessageBox(question, TMsgDlgType::mtConfirmation, TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo)
        != TModalResult::mrYes) {
        setAside("JournalSetAside", {m_fileName, SetAsideJournalName(m_fileName)});
        return;
    }
    if (was.FileName != m_fileName) {
        // The translator had gone back to that backup: so does the session.
        if (!LoadMessageFile(was.FileName, was.FileName != initial, false))
            return;
        m_history.Reset(false);
        MarkModified(true);
    }
    ReplayJournal(contents);
}

void TEditSession::ReplayJournal(const TJournalContents &contents)
{
    std::vector<TJournalMove> applied;
    bool lost = contents.CutShort;
    const auto matches = [this](const TEditStep &step, bool after) {
        for (const TMessageChange &change : step.Changes) {
            if (change.Index < 0 || change.Index >= m_messages->Count() || m_messages->Codes(change.Index) != change.Code
                || StateOf(change.Index) != (after ? change.After : change.Before))
                return false;
        }
        return true;
    };
    const auto sameStep = [](const TEditStep *a, const TEditStep &b) {
        if (!a || a->Changes.size() != b.Changes.size())
            return false;
        for (size_t i = 0; i < b.Changes.size(); ++i) {
            const TMessageChange &x = a->Changes[i];
            const TMessageChange &y = b.Changes[i];
            if (x.Index != y.Index || x.Before != y.Before || x.After != y.After)
                return false;
        }
        return true;
    };
    for (const TJournalMove &move : contents.Moves) {
        const bool undo = move.Kind == TJournalMove::TKind::Undo;
        // A move that does not fit what the file holds by now ends the replay:
        // the journal was damaged, and nothing after it can be trusted.
        if (!matches(move.Step, undo)) {
            lost = true;
            break;
        }
        if (undo && sameStep(m_history.NextUndo(), move.Step)) {
            PutStep(move.Step, false);
            m_history.Undone();
        } else if (move.Kind == TJournalMove::TKind::Redo && sameStep(m_history.NextRedo(), move.Step)) {
            PutStep(move.Step, true);
            m_history.Redone();
        } else {
            // An undo of a step from before the journal began: a step of its own.
            TEditStep step = move.Step;
            if (undo) {
                for (TMessageChange &change : step.Changes)
                    std::swap(change.Before, change.After);
            }
            PutStep(step, true);
            m_history.Add(std::move(step));
        }
        applied.push_back(move);
    }
    FollowHistory();
    m_view.RefreshGrid();
    m_journal.Begin(m_fileName, contents.Identity);
    try {
        m_journal.Rewrite(applied);
    } catch (const std::exception &error) {
        m_journalFailed = true;
        ShowMessageBox(Format(GetMsg(QStringLiteral("JournalFailed")), {FailureReason(error)}), TMsgDlgType::mtWarning,
                       TMsgDlgBtn::mbOK);
    }
    if (lost)
        ShowMessageBox(Format(GetMsg(QStringLiteral("JournalPartly")), {int(applied.size())}), TMsgDlgType::mtWarning,
                       TMsgDlgBtn::mbOK);
}

// --- Saving ------------------------------------------------------------------

void TEditSession::SaveCommand()
{
    if (m_modified)
        SaveDocument();
}

bool TEditSession::SaveDocument()
{
    const bool saved = WriteMessageFile(m_fileName);
    if (saved)
        SavedAs(m_fileName);
    return saved;
}

void TEditSession::SavedAs(const QString &name)
{
    // The history keeps its steps; the disk now stands where it stands.
    m_history.MarkSaved();
    m_journal.Remove();
    m_fileName = name;
    BeginJournal(name);
    SetModified(false);
    // What was saved is what the memory learns.
    LearnFromFile();
}

bool TEditSession::SaveDocumentAs()
{
    if (!m_saveAsDialog)
        return false;
    TSaveDialog &dialog = *m_saveAsDialog;
    dialog.SetDefaultExt(QStringLiteral("MSG"));
    dialog.SetOptions(dialog.Options() | TOpenOption::ofOverwritePrompt | TOpenOption::ofHideReadOnly
                      | TOpenOption::ofPathMustExist | TOpenOption::ofShowHelp);
    if (dialog.Filter().isEmpty()) {
        // The window's translation normally sets it; a table row it missed
        // still supplies it.
        const QString key = QString::fromLatin1(kSaveAsFilterKey);
        const QString filter = GetMsg(key);
        if (filter != key)
            dialog.SetFilter(filter);
    }
    if (!dialog.Execute())
        return false;
    const QString name = AbsoluteName(dialog.FileName());
    // Under another name the file takes its originals along: they become
    // that name's initial backup, unless it has one of its own.
    const bool saved = IsSameFile(name, m_fileName) ? WriteMessageFile(name) : WriteMessageFileAs(name);
    if (saved) {
        SavedAs(name);
        m_view.UpdateCommands();
    }
    return saved;
}

bool TEditSession::WriteMessageFile(const QString &name)
{
    return WriteFiles(name, false);
}

bool TEditSession::WriteMessageFileAs(const QString &name)
{
    return WriteFiles(name, true);
}

bool TEditSession::WriteFiles(const QString &name, bool originalsAsInitialBackup)
{
    if (!IsOpen())
        return true;
    const bool hasInitialBackup = InitialBackupExists(name);
    const bool writeOriginals = originalsAsInitialBackup && !hasInitialBackup;
    bool makeInitialBackup = false;
    if (FileExists(name) && !hasInitialBackup && !writeOriginals) {
        switch (AskYesNoCancel(QStringLiteral("ConfirmBackup"))) {
        case TModalResult::mrYes:
            makeInitialBackup = true;
            break;
        case TModalResult::mrNo:
            break;
        default:
            return false;
        }
    }

    TCommandsUpdate update(m_view);
    TWaitScope wait;
    // The initial backup, the file and its review marks are written as one
    // unit: a failure or a crash leaves all of them as they were, or all new.
    std::unique_ptr<TFileUnit> unit;
    try {
        unit = std::make_unique<TFileUnit>(name);
    } catch (const std::exception &error) {
        ReportFileError(QStringLiteral("SaveError"), QStringLiteral("SaveErrorDebug"), name, error);
        return false;
    }
    if (makeInitialBackup && !CreateInitialBackup(*unit, name))
        return false;
    try {
        // Placed before the file, so that the file never stands without it.
        if (writeOriginals)
            unit->Write(InitialBackupName(name), [this](QIODevice &device) { WriteMsgData(device, *m_originalMessages); },
                        TFileUnit::TPlace::CreateNew);
        // The previous file is kept as the last backup while the new one
        // replaces it in one step.
        AddTranslatedFile(*unit, name, *m_messages, m_notes, TFileUnit::TPlace::KeepLastBackup);
        unit->Commit();
    } catch (const std::exception &error) {
        ReportFileError(QStringLiteral("SaveError"), QStringLiteral("SaveErrorDebug"), name, error);
        return false;
    }
    return true;
}

// --- Backups and revert ------------------------------------------------------

bool TEditSession::InitialBackupExists(const QString &name)
{
    return FileExists(InitialBackupName(name));
}

bool TEditSession::CreateInitialBackup(TFileUnit &unit, const QString &name)
{
    try {
        if (FileExists(name))
            unit.Copy(InitialBackupName(name), name);
    } catch (const std::exception &error) {
        ReportFileError(QStringLiteral("BackupError"), QStringLiteral("BackupErrorDebug"), name, error);
        return false;
    }
    return true;
}

std::unique_ptr<TMsgData> TEditSession::LoadInitialBackup(const QString &name)
{
    const QString backup = InitialBackupName(name);
    if (!FileExists(backup))
        return nullptr;
    try {
        return LoadMsgData(backup);
    } catch (const std::exception &error) {
        ReportFileError(QStringLiteral("BackupReadError"), QStringLiteral("BackupReadErrorDebug"), name, error);
        return nullptr;
    }
}

bool TEditSession::CanRevertToSaved() const
{
    return IsOpen() && m_modified && FileExists(m_fileName);
}

bool TEditSession::CanRevertToBackup() const
{
    return IsOpen() && FileExists(BackupFileName(FileBehindLinks(m_fileName)));
}

bool TEditSession::CanRevertToOriginal() const
{
    return IsOpen() && InitialBackupExists(m_fileName);
}

void TEditSession::RevertToSaved()
{
    if (!IsOpen() || !ConfirmMsg(QStringLiteral("ConfirmRevertToSaved")))
        return;
    if (ReloadDocument(m_fileName, true, false))
        StartOver(m_fileName, false);
}

void TEditSession::StartOver(const QString &loaded, bool modified)
{
    m_journal.Remove();
    BeginJournal(loaded);
    m_history.Reset(!modified);
    SetModified(modified);
}

void TEditSession::RevertToBackup()
{
    if (!IsOpen() || !ConfirmMsg(QStringLiteral("ConfirmRevertToBAK")))
        return;
    const QString backup = BackupFileName(FileBehindLinks(m_fileName));
    if (ReloadDocument(backup, true, false))
        StartOver(backup, true);
}

void TEditSession::RevertToOriginal()
{
    if (!IsOpen() || !ConfirmMsg(QStringLiteral("ConfirmRevertToOriginal")))
        return;
    if (ReloadDocument(InitialBackupName(m_fileName), false, false))
        StartOver(InitialBackupName(m_fileName), true);
}

// --- Helpers -----------------------------------------------------------------

QByteArray TEditSession::ToStoredText(const QByteArray &text)
{
    // The dialog has already encoded the text through the message's code
    // page; only the line breaks change here.
    QByteArray stored;
    stored.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != '\r') {
            stored.append(c);
            continue;
        }
        stored.append('\n');
        if (i + 1 < text.size() && text.at(i + 1) == '\n')
            ++i;
    }
    return stored;
}

void TEditSession::ReportFileError(const QString &plainKey, const QString &debugKey, const QString &name,
                                   const std::exception &error) const
{
    if (!DebugMode()) {
        // What failed, why, in the system's words where it gave them, and,
        // for a save, that nothing is lost.
        QString text = GetMsg(QStringLiteral("FileErrorWhy"));
        text = Format(text, {Format(GetMsg(plainKey), {name}), FailureReason(error)});
        if (plainKey == QLatin1String("SaveError") || plainKey == QLatin1String("BackupError"))
            text = Format(GetMsg(QStringLiteral("FileErrorWhy")), {text, GetMsg(QStringLiteral("SaveElsewhere"))});
        ShowMessageBox(text, TMsgDlgType::mtError, TMsgDlgBtn::mbOK);
        return;
    }
    LogFile().LogException(error);
    ShowErrorMsg(debugKey, {name, ErrorMessage(error)});
}
