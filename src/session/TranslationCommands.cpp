/*
 * Runs the session's translation file commands: export to an exchange file, import from one, and
 * update to a new server message file. Each command first runs its dialog and makes the chosen
 * name absolute, then calls the matching file function. That function needs an open session, picks
 * the exchange format from the name, does the slow work under a wait cursor, and reports errors
 * and results in message boxes. Update writes a new message file and then opens it in the session.
 */
#include "session/TranslationCommands.h"

#include "base/Format.h"
#include "msgfile/FileUtils.h"
#include "msgfile/MsgFile.h"
#include "session/EditSession.h"
#include "session/FileDialogs.h"
#include "session/WaitCursor.h"
#include "translation/TranslationExchange.h"
#include "translation/TranslationUpdate.h"
#include "uitext/DlgUtils.h"
#include "uitext/MsgRes.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace {

// The notes a report box lists before it only counts the rest.
constexpr int ShownNotes = 20;

QString AbsoluteName(const QString &name)
{
    return QFileInfo(name).absoluteFilePath();
}

// The format of Name, or an error box and nothing.
std::optional<TExchangeFormat> FormatOf(const QString &name)
{
    const std::optional<TExchangeFormat> format = ExchangeFormatOf(name);
    if (!format)
        ShowErrorMsg(QStringLiteral("ExchangeUnknownFormatBox"), {name});
    return format;
}

QString Where(const ETranslationFileError &error)
{
    // A column of 0 or less gives the line alone.
    if (error.Column() > 0)
        return Format(GetMsg(QStringLiteral("ExchangeWhereAt")), {error.Line(), error.Column(), error.Message()});
    return Format(GetMsg(QStringLiteral("ExchangeWhereLine")), {error.Line(), error.Message()});
}

// A report's details, one line per item up to ShownNotes, then how many
// more there are.
void AppendDetails(QStringList &lines, qsizetype count, const std::function<QString(qsizetype)> &line)
{
    // With 25 notes, 20 lines are listed and then the ImportMoreNotes line with 5; with 20 or
    // fewer notes, no count line follows.
    const qsizetype shown = qMin<qsizetype>(count, ShownNotes);
    for (qsizetype i = 0; i < shown; ++i)
        lines << line(i);
    if (count > shown)
        lines << Format(GetMsg(QStringLiteral("ImportMoreNotes")), {count - shown});
}

QString ReportText(const QString &name, const TImportReport &report)
{
    QStringList lines;
    lines << Format(GetMsg(QStringLiteral("ImportReport")), {name})
          << Format(GetMsg(QStringLiteral("ImportSummary")),
                    {report.Applied, report.Unchanged, report.Skipped, report.Refused, report.Unknown});
    AppendDetails(lines, report.Notes.size(), [&report](qsizetype i) {
        const TImportNote &note = report.Notes.at(i);
        return Format(GetMsg(QStringLiteral("ImportNoteLine")), {note.Code, DescribeImportNote(note)});
    });
    return lines.join(QChar(13));
}

// The counts of an update, and the codes it dropped.
QString UpdateReportText(const QString &outFile, const TUpdateResult &result)
{
    QStringList lines{Format(GetMsg(QStringLiteral("UpdateDone")),
                             {outFile, result.Carried, result.NeedsReview, result.Untranslated, result.Dropped})};
    AppendDetails(lines, qsizetype(result.DroppedCodes.size()), [&result](qsizetype i) {
        return Format(GetMsg(QStringLiteral("UpdateDroppedLine")), {result.DroppedCodes[size_t(i)]});
    });
    return lines.join(QChar(13));
}

} // namespace

bool ExportTranslationFile(const TEditSession &session, const QString &name)
{
    if (!session.IsOpen())
        return false;
    const std::optional<TExchangeFormat> format = FormatOf(name);
    if (!format)
        return false;
    TExportInfo info;
    // Only the base name of the open file goes into the exchange file, not its folder. The
    // revision date is the current UTC time to the minute, always with the +0000 offset.
    info.FileName = QFileInfo(session.FileName()).fileName();
    info.RevisionDate = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm+0000"));
    try {
        // The wait scope ends with the try block, before any catch handler reports an error.
        TWaitScope wait;
        SaveTranslations(*format, name,
                         ExportTranslations(*session.Messages(), *session.OriginalMessages(), session.Notes()),
                         info);
    } catch (const std::exception &error) {
        session.ReportFileError(QStringLiteral("SaveError"), QStringLiteral("SaveErrorDebug"), name, error);
        return false;
    }
    return true;
}

void ExportTranslationCommand(const TEditSession &session, TSaveDialog &dialog)
{
    if (session.IsOpen() && dialog.Execute())
        ExportTranslationFile(session, AbsoluteName(dialog.FileName()));
}

bool ImportTranslationFile(TEditSession &session, const QString &name)
{
    if (!session.IsOpen())
        return false;
    const std::optional<TExchangeFormat> format = FormatOf(name);
    if (!format)
        return false;
    TTranslationEntries entries;
    // The handlers run from specific to general. std::bad_alloc derives from std::exception, so
    // the std::exception handler must stay last or it would take that case too.
    try {
        TWaitScope wait;
        entries = LoadTranslations(*format, name);
    } catch (const ETranslationFileError &error) {
        ShowErrorMsg(QStringLiteral("ImportReadError"), {name, Where(error)});
        return false;
    } catch (const std::bad_alloc &) {
        ShowErrorMsg(QStringLiteral("ImportOutOfMemory"), {name});
        return false;
    } catch (const std::exception &error) {
        session.ReportFileError(QStringLiteral("LoadError"), QStringLiteral("LoadErrorDebug"), name, error);
        return false;
    }
    TImportOptions options;
    // Only entries marked needs review that carry a translation are counted. The user is asked
    // once, in the singular or plural text, whether to apply them; with none, ApplyNeedsReview
    // keeps the value TImportOptions gives it.
    const auto notFinal = std::count_if(entries.begin(), entries.end(), [](const TTranslationEntry &entry) {
        return entry.State == TTranslationEntry::TState::NeedsReview && !entry.Translation.isEmpty();
    });
    if (notFinal > 0)
        options.ApplyNeedsReview =
            ConfirmMsgFmt(CountKey(QStringLiteral("ConfirmImportReview"), notFinal), {qint64(notFinal), name});
    const TImportReport report = session.ImportTranslations(entries, options, name);
    // The report shows for every file that was read, even when nothing was applied.
    ShowInfo(ReportText(name, report));
    return true;
}

void ImportTranslationCommand(TEditSession &session, TOpenDialog &dialog)
{
    if (session.IsOpen() && dialog.Execute())
        ImportTranslationFile(session, AbsoluteName(dialog.FileName()));
}

bool UpdateFromServerFile(TEditSession &session, const QString &newFile, const QString &outFile)
{
    if (!session.IsOpen())
        return false;
    // The originals must be what the translation was made from.
    if (!TEditSession::InitialBackupExists(session.FileName())) {
        // When the backup is missing, nothing is loaded or written.
        ShowErrorMsg(QStringLiteral("UpdateNeedsOriginal"), {session.FileName()});
        return false;
    }
    // The output file and its initial backup must both be absent; the first of them that exists is
    // named in the box and the update stops.
    for (const QString &existing : {outFile, InitialBackupName(outFile)}) {
        if (FileExists(existing)) {
            ShowErrorMsg(QStringLiteral("UpdateOutputExists"), {existing});
            return false;
        }
    }
    std::unique_ptr<TMsgData> newMessages;
    try {
        TWaitScope wait;
        newMessages = LoadMsgData(newFile);
    } catch (const std::exception &error) {
        session.ReportFileError(QStringLiteral("LoadError"), QStringLiteral("LoadErrorDebug"), newFile, error);
        return false;
    }
    // The update is worked out in memory from the session's current messages, original messages
    // and notes, and is reached only if the new file loaded.
    const TUpdateResult result =
        UpdateTranslation(*session.Messages(), *session.OriginalMessages(), session.Notes(), *newMessages);
    try {
        TWaitScope wait;
        SaveUpdatedTranslation(outFile, newFile, result);
    } catch (const std::exception &error) {
        session.ReportFileError(QStringLiteral("SaveError"), QStringLiteral("SaveErrorDebug"), outFile, error);
        return false;
    }
    ShowInfo(UpdateReportText(outFile, result));
    // After the report, the written file is opened in the session, and the result is whether that
    // open succeeds.
    return session.OpenDocument(outFile);
}

void UpdateFromServerCommand(TEditSession &session, TOpenDialog &newFileDialog, TSaveDialog &outFileDialog)
{
    // The new server file is asked for first; cancelling either dialog ends the command with
    // nothing written.
    if (!session.IsOpen() || !newFileDialog.Execute())
        return;
    const QString newFile = AbsoluteName(newFileDialog.FileName());
    if (!outFileDialog.Execute())
        return;
    UpdateFromServerFile(session, newFile, AbsoluteName(outFileDialog.FileName()));
}
