/*
 * Turns each failure into one line on the error stream and hands back its exit code, and reads and
 * writes the files a command works on. Load and LoadOriginals print a read failure and return
 * null, so callers only test the pointer. ReadForOutput chains RefusedOutput, Load, LoadOriginals
 * and LoadMarks, setting the status at each stop. SaveOutput puts the output, its initial backup
 * and its marks into one TFileUnit and commits them.
 */
#include "msgtool/ToolSupport.h"

#include "base/Exception.h"
#include "msgfile/FileUnit.h"
#include "msgfile/FileUtils.h"
#include "msgfile/MsgFile.h"
#include "platform/OsError.h"
#include "translation/MessageNotes.h"
#include "translation/TranslatedFile.h"
#include "translation/TranslationEntry.h"
#include "uitext/MsgRes.h"

#include <QFileInfo>

namespace MsgTool {

QString Text(const char *key, std::initializer_list<FormatArg> args)
{
    return Format(GetMsg(QString::fromLatin1(key)), args);
}

QString OneLine(const QString &text)
{
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // simplified also trims the ends and collapses runs of whitespace, so anything printed through
    // Fail stays one line.
    return line.simplified();
}

int Fail(QTextStream &err, int code, const QString &message)
{
    err << OneLine(Text("ToolError", {message})) << Qt::endl;
    return code;
}

int FailOn(QTextStream &err, int code, const QString &fileName, const QString &message)
{
    return Fail(err, code, Text("ToolFileError", {fileName, message}));
}

int WriteFailedOn(QTextStream &err, const QString &fileName, const std::exception &error)
{
    return FailOn(err, WriteFailed, fileName, FailureReason(error));
}

std::unique_ptr<TMsgData> Load(const QString &fileName, QTextStream &err)
{
    try {
        return LoadMsgData(fileName);
    } catch (const Exception &e) {
        FailOn(err, Unreadable, fileName, FailureReason(e));
    } catch (const std::bad_alloc &) {
        Fail(err, Unreadable, Text("ToolNotEnoughMemory", {fileName}));
    }
    // Reached only after a catch has printed the failure; other exception types pass to the
    // caller.
    return nullptr;
}

bool TakeOption(QStringList &arguments, const QString &name, QString &value)
{
    const qsizetype at = arguments.indexOf(name);
    if (at < 0)
        return true;
    // A trailing name with no value is the only failure; an absent option leaves Value untouched.
    if (at + 1 >= arguments.size())
        return false;
    value = arguments.at(at + 1);
    arguments.remove(at, 2);
    return true;
}

std::unique_ptr<TMsgData> LoadOriginals(const QString &fileName, const QString &originalName, const TMsgData &messages,
                                        bool fallback, QTextStream &err)
{
    if (!originalName.isEmpty())
        return Load(originalName, err);
    // Without a given original the initial backup is used; an unreadable backup gives null, not
    // the fallback copy.
    const QString backup = InitialBackupName(fileName);
    if (FileExists(backup))
        return Load(backup, err);
    if (fallback)
        return messages.Clone();
    FailOn(err, Unreadable, fileName, Text("UpdateNoOriginal", {fileName, backup}));
    return nullptr;
}

TMessageNotes LoadMarks(const QString &fileName, QTextStream &err)
{
    QString warning;
    TMessageNotes marks = LoadMessageNotes(fileName, warning);
    if (!warning.isEmpty())
        err << OneLine(Text("ToolWarning", {warning})) << Qt::endl;
    return marks;
}

QString RefusedOutput(const QString &outName, const QString &in, const QString &translations)
{
    // OUT may not be any file the command reads, compared by IsSameFile; an empty name such as no
    // Translations is skipped.
    for (const QString &read : {translations, InitialBackupName(in), NotesFileName(in), OldReviewFileName(in)}) {
        if (!read.isEmpty() && IsSameFile(outName, read))
            return Text("ToolOutputIsInput", {outName, read});
    }
    if (!QFileInfo::exists(outName))
        return QString();
    try {
        // An existing OUT must load as a message file; the loaded data is discarded.
        LoadMsgData(outName);
    } catch (const Exception &e) {
        return Text("ToolOutputNotMsgFile", {outName, FailureReason(e)});
    }
    return QString();
}

void SaveOutput(const QString &in, const QString &outName, const TMsgData &messages, const TMessageNotes &marks)
{
    TFileUnit unit(outName);
    const QString backup = InitialBackupName(outName);
    // The initial backup is written only when missing, so an earlier run's original is kept.
    if (!FileExists(backup))
        unit.Copy(backup, FileExists(InitialBackupName(in)) ? InitialBackupName(in) : in, TFileUnit::TPlace::CreateNew);
    AddTranslatedFile(unit, outName, messages, marks, TFileUnit::TPlace::KeepLastBackup);
    unit.Commit();
}

bool ReadForOutput(const QString &in, const QString &outName, const QString &translations, TTranslatedFiles &files,
                   int &status, QTextStream &err)
{
    const QString refusal = RefusedOutput(outName, in, translations);
    if (!refusal.isEmpty()) {
        status = Fail(err, WriteFailed, refusal);
        return false;
    }
    // Set before the reads so every early false below leaves Unreadable; Load and LoadOriginals
    // have printed why.
    status = Unreadable;
    files.Messages = Load(in, err);
    if (!files.Messages)
        return false;
    files.Originals = LoadOriginals(in, QString(), *files.Messages, true, err);
    if (!files.Originals)
        return false;
    files.Marks = LoadMarks(in, err);
    files.Marks.KeepOnly(*files.Messages);
    status = Success;
    return true;
}

int ReadFailedOn(QTextStream &err, const QString &fileName)
{
    try {
        // Rethrows the exception being handled, so this must run inside a catch block; other types
        // leave the function.
        throw;
    } catch (const ETranslationFileError &e) {
        return Fail(err, Unreadable,
                    e.Column() > 0 ? Text("ExchangeMalformedAt", {fileName, e.Line(), e.Column(), e.Message()})
                                   : Text("ExchangeMalformedLine", {fileName, e.Line(), e.Message()}));
    } catch (const Exception &e) {
        return FailOn(err, Unreadable, fileName, FailureReason(e));
    } catch (const std::bad_alloc &) {
        return Fail(err, Unreadable, Text("ToolNotEnoughMemory", {fileName}));
    }
}

} // namespace MsgTool
