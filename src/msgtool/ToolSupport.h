#pragma once
// What lexivane-msg's commands share: the texts they print (rows of the
// language table), their one-line failures with the exit code, and reading
// and writing the files they work on.

#include "base/Format.h"
#include "msgfile/MsgData.h"
#include "msgtool/MsgTool.h"
#include "translation/MessageNotes.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <exception>
#include <memory>

namespace MsgTool {

// Every text the tool prints is a row of the current language table.
[[nodiscard]] QString Text(const char *key, std::initializer_list<FormatArg> args = {});
// An exception's text on one line.
[[nodiscard]] QString OneLine(const QString &text);

// Prints the failure and gives Code back.
int Fail(QTextStream &err, int code, const QString &message);
// A failure concerning the file FileName.
int FailOn(QTextStream &err, int code, const QString &fileName, const QString &message);
// A failure to write the file FileName, in the system's words where the
// system gave the reason.
int WriteFailedOn(QTextStream &err, const QString &fileName, const std::exception &error);

// Removes "Name VALUE" from Arguments into Value; false when Name is the
// last argument (no value).
[[nodiscard]] bool TakeOption(QStringList &arguments, const QString &name, QString &value);

// A message file; null after reporting when it cannot be read.
[[nodiscard]] std::unique_ptr<TMsgData> Load(const QString &fileName, QTextStream &err);
// The original store of FileName: OriginalName when given, else its initial
// backup, else (Fallback) a copy of Messages, which makes every message
// untranslated; null after reporting when it cannot be read (or, without
// Fallback, when there is none).
[[nodiscard]] std::unique_ptr<TMsgData> LoadOriginals(const QString &fileName, const QString &originalName,
                                                      const TMsgData &messages, bool fallback, QTextStream &err);
// FileName's review marks; a warning printed for a review file that is not
// whole.
[[nodiscard]] TMessageNotes LoadMarks(const QString &fileName, QTextStream &err);

// Why OutName may not be a command's output, or "": it is a file the
// command reads (IN, FILE's initial backup or review file, Translations), or
// it exists and is not a message file, which the command would replace.
[[nodiscard]] QString RefusedOutput(const QString &outName, const QString &in, const QString &translations);
// A message file with its originals and review marks (those of its
// messages), as a command reads it that saves what it makes as OUT.
struct TTranslatedFiles
{
    std::unique_ptr<TMsgData> Messages;
    std::unique_ptr<TMsgData> Originals;
    TMessageNotes Marks;
};
// Refuses OUT (RefusedOutput) and reads IN, its originals (IN as it is when
// it has no initial backup) and its marks; false after reporting, Status
// then the exit status.
[[nodiscard]] bool ReadForOutput(const QString &in, const QString &outName, const QString &translations,
                                 TTranslatedFiles &files, int &status, QTextStream &err);
// A failure to read the file FileName that is not a message file, with the
// line and column where its reader stopped; called in a catch block.
int ReadFailedOn(QTextStream &err, const QString &fileName);

// Saves what a command made of IN as OUT with its review marks. OUT
// without an initial backup gets IN's original as one (IN's initial backup,
// else IN as it was); the files appear together. Raises what the write
// raised.
void SaveOutput(const QString &in, const QString &outName, const TMsgData &messages, const TMessageNotes &marks);

} // namespace MsgTool
