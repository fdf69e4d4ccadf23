/*
 * Runs the command-line message tool: Run makes English current, takes the tool-wide options and
 * passes the rest to RunCommand, which picks out the file names, applies the code pages chosen for
 * the first one, recovers interrupted file units and then dispatches on the first word. Each
 * command loads its message files, reports failures on err through Fail, FailOn, ReadFailedOn or
 * WriteFailedOn and returns an exit status such as Success, Usage, Unreadable, WriteFailed,
 * Problems or NotSound. Check reads one file's bytes both as parsed data and through the server
 * lookup and compares the index with the writer's own layout. Fill and the memory commands are
 * handed on whole to MemoryCommands.
 */
#include "msgtool/MsgTool.h"

#include "msgtool/MemoryCommands.h"
#include "msgtool/ToolSupport.h"
#include "base/Exception.h"
#include "base/Format.h"
#include "msgfile/FileUnit.h"
#include "msgfile/FileUtils.h"
#include "msgfile/MsgFile.h"
#include "msgfile/ServerLookup.h"
#include "msgtool/ToolOptions.h"
#include "platform/CodePages.h"
#include "platform/OsError.h"
#include "settings/CodePageChoice.h"
#include "settings/FileSettings.h"
#include "translation/ExchangeText.h"
#include "translation/HunspellSpeller.h"
#include "translation/OriginalText.h"
#include "translation/Placeholders.h"
#include "translation/MessageNotes.h"
#include "translation/TextReplace.h"
#include "translation/TranslationChecks.h"
#include "translation/TranslatedFile.h"
#include "translation/TranslationExchange.h"
#include "translation/TranslationStatus.h"
#include "translation/TranslationUpdate.h"
#include "uitext/EnglishMsg.h"
#include "uitext/LangUtils.h"
#include "uitext/MsgRes.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace MsgTool {
namespace {

// The tool speaks English: that table is made current, and added first when
// no language of that name is there yet, so that running the tool again in
// the same process adds nothing.
void MakeEnglishCurrent()
{
    // The name is the part of the entry before '='; existing entries are compared by the same
    // part, ignoring case, so an entry "Name=rest" matches "name=other".
    const QString name = QString::fromLatin1(EnglishLanguageEntry).section(QLatin1Char('='), 0, 0);
    const QStringList &languages = LanguageNames();
    const bool added = std::any_of(languages.begin(), languages.end(), [&name](const QString &entry) {
        return entry.section(QLatin1Char('='), 0, 0).compare(name, Qt::CaseInsensitive) == 0;
    });
    if (!added)
        AddLanguage(QString::fromLatin1(EnglishLanguageEntry), EnglishTable());
    // The table is loaded on both branches, so it becomes current even when an earlier run in the
    // process already added it.
    LoadLanguageTable(name, CurrentKeys(), CurrentValues());
}

// A table text of several lines: a CR breaks the line.
QString Lines(const QString &text)
{
    QString lines = text;
    // Only CR (13) is turned into a newline and an LF already there stays, so "a\r\nb" becomes
    // "a\n\nb".
    lines.replace(QChar(13), QLatin1Char('\n'));
    return lines;
}

// Finishes or undoes what an earlier run, cut short, left of the unit of
// files of each name (FileUnit.h), so that every command starts from whole
// files; false after reporting when that fails.
bool RecoverUnits(const QStringList &fileNames, QTextStream &err)
{
    // The loop stops at the first file that fails, leaving later files untouched; RunCommand then
    // returns Unreadable without running the command.
    for (const QString &fileName : fileNames) {
        try {
            RecoverFileUnit(fileName);
        } catch (const Exception &e) {
            FailOn(err, Unreadable, fileName, FailureReason(e));
            return false;
        }
    }
    return true;
}

// A failed load returns Unreadable with no message of its own here; err is handed to Load for
// that.
int Dump(const QString &in, const QString &out, QTextStream &err)
{
    const auto data = Load(in, err);
    if (!data)
        return Unreadable;
    try {
        data->DumpToFile(out);
    } catch (const Exception &e) {
        return WriteFailedOn(err, out, e);
    }
    return Success;
}

// The output goes through a TFileUnit: an exception in Write skips Commit and is reported as a
// write failure on OUT.
int Resave(const QString &in, const QString &out, QTextStream &err)
{
    const auto data = Load(in, err);
    if (!data)
        return Unreadable;
    try {
        TFileUnit unit(out);
        unit.Write(out, [&data](QIODevice &device) { WriteMsgData(device, *data); });
        unit.Commit();
    } catch (const Exception &e) {
        return WriteFailedOn(err, out, e);
    }
    return Success;
}

// The node's offset, level and entry count, used on both sides of a CheckNodeDiffers line.
QString DescribeNode(const TMsgIndexNode &node)
{
    return Text("CheckNode", {node.Offset, node.Level, node.Entries.size()});
}

// Where the file's index departs from the one the writer would make, or "".
QString IndexDifference(const TMsgLayout &read, const TMsgLayout &expected)
{
    // Only the first difference is returned, checked from coarse to fine: with equal offsets and
    // levels but 5 nodes read against 6 expected, CheckNodes names 5 and 6 and no node is
    // compared.
    if (read.IndexOffset != expected.IndexOffset)
        return Text("CheckRootOffset", {read.IndexOffset, expected.IndexOffset});
    if (read.Levels != expected.Levels)
        return Text("CheckLevels", {read.Levels, expected.Levels});
    if (read.Nodes.size() != expected.Nodes.size())
        return Text("CheckNodes", {read.Nodes.size(), expected.Nodes.size()});
    // Both node lists have the same size by now, so indexing expected.Nodes by n stays in range.
    for (size_t n = 0; n < read.Nodes.size(); ++n) {
        const TMsgIndexNode &node = read.Nodes[n];
        const TMsgIndexNode &wanted = expected.Nodes[n];
        // A node whose offset, level or entry count differs is reported whole, so its entries are
        // only compared pairwise when their counts match.
        if (node.Offset != wanted.Offset || node.Level != wanted.Level || node.Entries.size() != wanted.Entries.size())
            return Text("CheckNodeDiffers", {DescribeNode(node), DescribeNode(wanted)});
        for (size_t i = 0; i < node.Entries.size(); ++i) {
            const TMsgIndexEntry &entry = node.Entries[i];
            const TMsgIndexEntry &wantedEntry = wanted.Entries[i];
            if (!(entry == wantedEntry))
                return Text("CheckEntryDiffers", {i, node.Offset, entry.Key, entry.Offset, wantedEntry.Key, wantedEntry.Offset});
        }
    }
    return {};
}

// The line on the codes' order: where they stop ascending, if they do.
QString OrderLine(const TMsgData &data, bool &ascending)
{
    // Set to false first so an early return leaves it false; with codes 3, 5, 5 the check fails at
    // i = 2 because 5 <= 5, so a repeated code counts as out of order, while no messages or a
    // single one count as ascending.
    ascending = false;
    for (int i = 1; i < data.Count(); ++i) {
        if (data.Codes(i) <= data.Codes(i - 1))
            return Text("CheckCodesOutOfOrder", {i, data.Codes(i), data.Codes(i - 1)});
    }
    ascending = true;
    return Text("CheckCodesAscending");
}

// The number of leaves: the entries of the nodes just above them.
qsizetype CountBuckets(const TMsgLayout &layout)
{
    // Only nodes at level Levels - 1 are summed: two such nodes with 10 and 7 entries give 17.
    qsizetype buckets = 0;
    for (const TMsgIndexNode &node : layout.Nodes) {
        if (node.Level == layout.Levels - 1)
            buckets += qsizetype(node.Entries.size());
    }
    return buckets;
}

// Sound: the codes ascend and the server finds every message; with Strict
// the index must also be exactly the writer's.
int Check(const QString &in, bool strict, QTextStream &out, QTextStream &err)
{
    // The file is read whole once so that the parser, through the QBuffer, and TServerLookup see
    // the same bytes, and the summary reports their size.
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly))
        return FailOn(err, Unreadable, in, Text("ToolCannotOpen", {in, file.errorString()}));
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TMsgLayout found;
    std::unique_ptr<TMsgData> data;
    try {
        // ReadMsgData also fills found with the index layout as it stands in the file; when
        // parsing throws the file is unreadable and nothing else is checked.
        data = ReadMsgData(buffer, &found);
    } catch (const Exception &e) {
        return FailOn(err, Unreadable, in, e.Message());
    }

    QString indexProblem;
    try {
        // When computing the writer's layout throws, its message stands as the index problem, so
        // under --strict such a file is not sound.
        indexProblem = IndexDifference(found, ComputeMsgLayout(*data));
    } catch (const Exception &e) {
        indexProblem = e.Message();
    }
    bool ascending = false;
    const QString orderLine = OrderLine(*data, ascending);
    const TServerLookup lookup(bytes);
    QList<quint32> unreachable;
    // Every code is looked up in the raw bytes as the server would; codes it cannot find are kept
    // in file order for the lines below.
    for (int i = 0; i < data->Count(); ++i) {
        if (!lookup.Find(data->Codes(i)))
            unreachable.append(data->Codes(i));
    }

    out << Text("CheckSummary", {in, data->Count(), CountBuckets(found), found.Levels, bytes.size()}) << "\n";
    // A header that is not a server header is only reported; it plays no part in soundness.
    if (!HeaderGeometry(data->Header()).ServerHeader)
        out << Text("CheckNotServerHeader") << "\n";
    if (indexProblem.isEmpty())
        out << Text("CheckIndexAsWriter") << "\n";
    else
        out << Text(strict ? "CheckIndexDiffers" : "CheckIndexInformation", {indexProblem}) << "\n";
    out << orderLine << "\n";
    if (unreachable.isEmpty())
        out << Text("CheckLookupAll") << "\n";
    else
        out << Format(GetMsg(CountKey(QStringLiteral("CheckLookupMissing"), unreachable.size())), {unreachable.size()})
            << "\n";
    for (quint32 code : unreachable)
        out << Text("CheckUnreachable", {code}) << "\n";
    // For example, ascending codes all found with an index unlike the writer's are sound without
    // --strict and NotSound with it.
    const bool sound = ascending && unreachable.isEmpty() && (!strict || indexProblem.isEmpty());
    out << Text(sound ? "CheckSound" : "CheckNotSound") << Qt::endl;
    return sound ? Success : NotSound;
}

// The placeholder problems and the warnings of FILE's translation against
// its original, one line each in file order, then the counts; the originals
// paired by position. Checks says which checks run: the placeholders' lists
// the problems, every other one its warnings.
int Lint(const QString &file, const QString &givenOriginal, const TCheckOptions &checks, bool explicitSpelling,
         QTextStream &out, QTextStream &err)
{
    const auto messages = Load(file, err);
    if (!messages)
        return Unreadable;
    QString originalName = givenOriginal;
    // Without a given original the file's initial backup serves; when that is missing the lint is
    // refused before any original is loaded.
    if (originalName.isEmpty()) {
        originalName = InitialBackupName(file);
        if (!FileExists(originalName))
            return FailOn(err, Unreadable, file, Text("LintNoInitialBackup", {originalName}));
    }
    const auto originals = Load(originalName, err);
    if (!originals)
        return Unreadable;
    // A count mismatch is only a warning: the originals are still paired by position, and the Oem
    // lookup below is guarded for indexes past the originals' count.
    if (originals->Count() != messages->Count())
        err << OneLine(Text("LintCountsDiffer", {file, messages->Count(), originalName, originals->Count()}))
            << Qt::endl;

    // The spelling check looks words up in the dictionary of the file's
    // language; without a language or a dictionary it is off, and says so.
    TCheckOptions chosen = checks;
    // The speller is held here for the whole run because chosen.Spelling keeps only its raw
    // pointer.
    std::shared_ptr<THunspellSpeller> speller;
    // An available dictionary turns spelling on; a speller without one warns and names the
    // package; no speller at all warns only when --checks was given, else spelling is quietly off.
    if (checks.Runs(TCheck::Spelling)) {
        const QString language = TranslationLanguageOf(file);
        speller = SpellerFor(language);
        if (speller && speller->IsAvailable())
            chosen.Spelling = speller.get();
        else if (speller)
            err << OneLine(Text("ToolWarning", {Text("LintSpellingOff", {language, DictionaryPackage(language)})}))
                << Qt::endl;
        else if (explicitSpelling)
            err << OneLine(Text("ToolWarning", {Text("LintSpellingNoLanguage")})) << Qt::endl;
    }
    // Silenced checks are not said, messages kept as is are translated.
    QString warning;
    const TMessageNotes notes = LoadMessageNotes(file, warning);
    if (!warning.isEmpty())
        err << OneLine(Text("ToolWarning", {warning})) << Qt::endl;
    // Recount decides, with the chosen checks and the notes, which messages have problems or
    // warnings; the loop only spells those out.
    TTranslationStatus status;
    status.SetChecks(chosen);
    status.Recount(*messages, *originals, &notes);
    // When the placeholders check is not chosen, problems are neither listed nor counted toward
    // the exit status.
    const bool listProblems = checks.Runs(TCheck::Placeholders);
    // The two decoders are reused for every message, one for originals and one for translations.
    TextDecoder originalText;
    TextDecoder translatedText;
    for (int index = 0; index < messages->Count(); ++index) {
        const bool problem = listProblems && status.HasProblem(index);
        if (!problem && !status.HasWarning(index))
            continue;
        const QByteArrayView original = OriginalOf(index, *originals);
        const quint32 code = messages->Codes(index);
        if (problem)
            out << Text("LintProblem", {code, DescribePlaceholderProblem(FindPlaceholderProblem(original, messages->TextView(index)))})
                << "\n";
        if (!status.HasWarning(index))
            continue;
        const bool originalOem = index < originals->Count() && originals->Oem(index);
        // The warnings are worked out again per message, leaving out the checks that the message's
        // note silences.
        const std::vector<TCheckWarning> warnings =
            CheckTranslation(originalText.Decode(original, originalOem),
                             translatedText.Decode(messages->TextView(index), messages->Oem(index)),
                             WithoutIgnored(status.Checks(), notes.Of(code).Ignored));
        for (const TCheckWarning &warning : warnings)
            out << OneLine(Text("LintWarning", {code, CheckName(warning.Check), warning.Words})) << "\n";
    }
    out << Text("LintSummary", {status.Messages(), status.Translated(), status.Untranslated(), status.Problems(),
                                status.NeedsReview(), status.Warnings()})
        << Qt::endl;
    // Any listed problem or any warning gives Problems.
    return (listProblems && status.Problems() > 0) || status.Warnings() > 0 ? Problems : Success;
}

// The checks --checks names ("whitespace,numbers"), every check without
// it; nullopt with Refusal set when a name is no check's.
std::optional<TCheckOptions> ChosenChecks(QStringList &arguments, QString &refusal)
{
    QString names;
    // Without --checks every check runs; with it but no value TakeOption can take, the usage is
    // refused with the remaining arguments.
    if (!arguments.contains(QStringLiteral("--checks")))
        return TCheckOptions();
    if (!TakeOption(arguments, QStringLiteral("--checks"), names)) {
        refusal = Text("ToolWrongUsage", {arguments.join(QLatin1Char(' '))});
        return std::nullopt;
    }
    QList<TCheck> checks;
    // Each name is trimmed, so "whitespace, numbers" works too; the first unknown name stops the
    // parse and the refusal lists every known check.
    for (const QString &name : names.split(QLatin1Char(','))) {
        const std::optional<TCheck> check = CheckFromName(name.trimmed());
        if (!check) {
            QStringList known;
            for (const TCheck each : AllChecks())
                known << CheckName(each);
            refusal = Text("LintUnknownCheck", {name.trimmed(), known.join(QStringLiteral(", "))});
            return std::nullopt;
        }
        checks << *check;
    }
    return TCheckOptions(checks);
}

// --- The translation exchange: export, import, update ----------------------

int ExportTranslation(const QString &in, const QString &outName, const QString &originalName, QTextStream &out,
                      QTextStream &err)
{
    // The format comes from the output name and is checked before anything is read, so an unknown
    // one is refused with Usage.
    const std::optional<TExchangeFormat> format = ExchangeFormatOf(outName);
    if (!format)
        return Fail(err, Usage, Text("ExchangeUnknownFormat", {outName}));
    const auto messages = Load(in, err);
    if (!messages)
        return Unreadable;
    const auto originals = LoadOriginals(in, originalName, *messages, true, err);
    if (!originals)
        return Unreadable;
    const TMessageNotes marks = LoadMarks(in, err);
    const TTranslationEntries entries = ExportTranslations(*messages, *originals, marks);
    TExportInfo info;
    info.FileName = QFileInfo(in).fileName();
    // The time is taken in UTC, which is why the fixed "+0000" offset is written after it.
    info.RevisionDate = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm+0000"));
    try {
        SaveTranslations(*format, outName, entries, info);
    } catch (const Exception &e) {
        return WriteFailedOn(err, outName, e);
    }
    // Counted from the exported entries after saving; an entry with a translation that needs
    // review counts in both numbers.
    const auto translated = std::count_if(entries.begin(), entries.end(),
                                          [](const TTranslationEntry &entry) { return !entry.Translation.isEmpty(); });
    const auto toReview = std::count_if(entries.begin(), entries.end(), [](const TTranslationEntry &entry) {
        return entry.State == TTranslationEntry::TState::NeedsReview;
    });
    out << Text("ExportSummary", {outName, messages->Count(), qint64(translated), qint64(toReview)}) << Qt::endl;
    return Success;
}

int ImportTranslation(const QString &in, const QString &translations, const QString &outName, bool fuzzy,
                      QTextStream &out, QTextStream &err)
{
    // The format is taken from the translations file's name and checked before any file is read.
    const std::optional<TExchangeFormat> format = ExchangeFormatOf(translations);
    if (!format)
        return Fail(err, Usage, Text("ExchangeUnknownFormat", {translations}));
    TTranslatedFiles files;
    int status = Success;
    // ReadForOutput fills files and status; when it returns false, the status it set is the exit
    // status.
    if (!ReadForOutput(in, outName, translations, files, status, err))
        return status;
    TTranslationEntries entries;
    try {
        // Any exception while loading the translations is reported as a read failure on that file.
        entries = LoadTranslations(*format, translations);
    } catch (...) {
        return ReadFailedOn(err, translations);
    }
    TImportOptions options;
    // --fuzzy lets translations that need review be applied.
    options.ApplyNeedsReview = fuzzy;
    const TImportReport report = ImportTranslations(entries, *files.Messages, *files.Originals, files.Marks, options);
    // The output is saved before the notes are printed, so a write failure prints no notes.
    try {
        SaveOutput(in, outName, *files.Messages, files.Marks);
    } catch (const Exception &e) {
        return WriteFailedOn(err, outName, e);
    }
    for (const TImportNote &note : report.Notes)
        out << OneLine(Text("ImportNote", {translations, note.Line, CodeText(note.Code), DescribeImportNote(note)})) << "\n";
    out << Text("ImportSummary", {report.Applied, report.Unchanged, report.Skipped, report.Refused, report.Unknown})
        << Qt::endl;
    // Refused or unknown entries give WriteFailed even though the output was saved.
    return report.Refused > 0 || report.Unknown > 0 ? WriteFailed : Success;
}

// Replaces FIND by REPLACEMENT in every text of FILE as the editor's Replace
// does, saved as OUT: a line per refusal and per placeholder problem made,
// then the counts.
int ReplaceInFile(const QString &in, const QString &find, const QString &replacement, const QString &outName,
                  TReplaceOptions options, QTextStream &out, QTextStream &err)
{
    // Held in an optional so it can be built inside the try; a bad pattern is reported with its
    // column before any file is read.
    std::optional<TTextReplacer> replacer;
    try {
        replacer.emplace(find, replacement, options);
    } catch (const EReplacePatternError &e) {
        return Fail(err, Unreadable, Text("ReplaceBadPattern", {find, e.Column(), e.Message()}));
    }
    TTranslatedFiles files;
    int status = Success;
    // Replace reads no translations file, hence the empty name.
    if (!ReadForOutput(in, outName, QString(), files, status, err))
        return status;
    const auto &messages = files.Messages;
    const std::vector<TReplaceCandidate> candidates = FindReplacements(*messages, *files.Originals, *replacer);
    int replaced = 0;
    int refused = 0;
    for (const TReplaceCandidate &candidate : candidates) {
        // A refused candidate is counted and listed but not applied; one that makes a placeholder
        // problem is listed and still applied.
        if (candidate.Refused()) {
            ++refused;
            out << OneLine(Text("LintProblem", {candidate.Code, DescribeRefusal(candidate)})) << "\n";
            continue;
        }
        if (!candidate.Problem.isEmpty())
            out << OneLine(Text("LintProblem", {candidate.Code, Text("ImportPlaceholderProblem", {candidate.Problem})}))
                << "\n";
        messages->SetTexts(candidate.Index, candidate.After);
        ++replaced;
    }
    try {
        SaveOutput(in, outName, *messages, files.Marks);
    } catch (const Exception &e) {
        return WriteFailedOn(err, outName, e);
    }
    out << Text("ReplaceSummary", {replaced, refused}) << Qt::endl;
    // Refusals give Problems; the output has already been saved by then.
    return refused > 0 ? Problems : Success;
}

int UpdateTranslationFile(const QString &translatedName, const QString &newName, const QString &outName,
                          const QString &originalName, QTextStream &out, QTextStream &err)
{
    const auto translated = Load(translatedName, err);
    if (!translated)
        return Unreadable;
    const auto originals = LoadOriginals(translatedName, originalName, *translated, false, err);
    if (!originals)
        return Unreadable;
    const auto newMessages = Load(newName, err);
    if (!newMessages)
        return Unreadable;
    // OUT and its initial backup are both refused when present, before any update is worked out,
    // so neither is ever overwritten.
    for (const QString &existing : {outName, InitialBackupName(outName)}) {
        if (FileExists(existing))
            return FailOn(err, WriteFailed, existing, Text("ToolOutputExists", {existing}));
    }
    const TMessageNotes marks = LoadMarks(translatedName, err);
    const TUpdateResult result = UpdateTranslation(*translated, *originals, marks, *newMessages);
    try {
        SaveUpdatedTranslation(outName, newName, result);
    } catch (const Exception &e) {
        return WriteFailedOn(err, outName, e);
    }
    out << Text("UpdateSummary", {result.Carried, result.NeedsReview, result.Untranslated, result.Dropped}) << Qt::endl;
    return Success;
}

// The command the arguments name, run.
int RunCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // Empty when there are no arguments at all, which the end of this function reports as no
    // command.
    const QString command = arguments.value(0);
    // Every file named may belong to a unit of files that a run cut short
    // left unfinished: each is made whole before anything reads it.
    QStringList fileNames;
    // Every word not starting with "--" counts as a file, except the value following --checks.
    const QStringList words = arguments.mid(1);
    for (qsizetype n = 0; n < words.size(); ++n) {
        // Lint's checks are names, no file.
        if (n > 0 && words.at(n - 1) == QLatin1String("--checks"))
            continue;
        if (!words.at(n).startsWith(QLatin1String("--")))
            fileNames.append(words.at(n));
    }
    // Replace's find text and replacement are no files, nor what the memory
    // commands name but the files they read.
    if (command == QLatin1String("replace") && fileNames.size() == 4)
        fileNames = QStringList{fileNames.at(0), fileNames.at(3)};
    // "memory import x.tmx y.po" keeps x.tmx and y.po; the other memory subcommands name no files
    // to recover.
    if (command == QLatin1String("memory"))
        fileNames = fileNames.value(0) == QLatin1String("import") ? fileNames.mid(1) : QStringList();
    // The code pages the translator chose in the editor for the file the
    // command works on (its first), else for files without their own, so
    // that a text reads the same here (the environment variables still win).
    try {
        // When reading the first file's choice throws, the choice for files without their own is
        // applied instead.
        ApplyCodePageChoice(FileCodePages(fileNames.value(0)));
    } catch (const Exception &) {
        ApplyCodePageChoice({});
    }
    // Commands starting with '-' (help, version) touch no files; every other word recovers its
    // files before dispatch, even when its usage turns out wrong.
    if (!command.startsWith(QLatin1Char('-')) && !RecoverUnits(fileNames, err))
        return Unreadable;
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << Lines(Text("ToolUsage")) << "\n";
        out.flush();
        return Success;
    }
    if (command == QLatin1String("--version")) {
        out << Text("ToolVersion", {LEXIVANE_VERSION}) << Qt::endl;
        return Success;
    }
    // Dump and resave need exactly an input and an output; any other count falls through to the
    // wrong-usage refusal.
    if (command == QLatin1String("dump") && arguments.size() == 3)
        return Dump(arguments.at(1), arguments.at(2), err);
    if (command == QLatin1String("resave") && arguments.size() == 3)
        return Resave(arguments.at(1), arguments.at(2), err);
    if (command == QLatin1String("check")) {
        QStringList files = arguments.mid(1);
        // --strict may stand anywhere among the arguments.
        const bool strict = files.removeOne(QStringLiteral("--strict"));
        if (files.size() == 1)
            return Check(files.at(0), strict, out, err);
    }
    if (command == QLatin1String("lint")) {
        QStringList files = arguments.mid(1);
        QString refusal;
        // ChosenChecks works on the copy, so explicitSpelling below is read from the untouched
        // arguments and is true whenever --checks was given.
        const std::optional<TCheckOptions> checks = ChosenChecks(files, refusal);
        if (!checks)
            return Fail(err, Usage, refusal);
        if (files.size() == 1 || files.size() == 2)
            return Lint(files.at(0), files.value(1), *checks, arguments.contains(QStringLiteral("--checks")), out, err);
    }
    if (command == QLatin1String("export") || command == QLatin1String("update")) {
        QStringList files = arguments.mid(1);
        QString original;
        // --original is required for both export and update; without it nothing runs and the usage
        // is refused at the end.
        const bool given = TakeOption(files, QStringLiteral("--original"), original);
        if (given && command == QLatin1String("export") && files.size() == 2)
            return ExportTranslation(files.at(0), files.at(1), original, out, err);
        if (given && command == QLatin1String("update") && files.size() == 3)
            return UpdateTranslationFile(files.at(0), files.at(1), files.at(2), original, out, err);
    }
    if (command == QLatin1String("import")) {
        QStringList files = arguments.mid(1);
        // --fuzzy may stand anywhere; exactly three other words must remain.
        const bool fuzzy = files.removeOne(QStringLiteral("--fuzzy"));
        if (files.size() == 3)
            return ImportTranslation(files.at(0), files.at(1), files.at(2), fuzzy, out, err);
    }
    if (command == QLatin1String("replace")) {
        QStringList words = arguments.mid(1);
        TReplaceOptions options;
        // Both flags are removed wherever they stand, leaving FILE FIND REPLACEMENT OUT in order.
        options.Regex = words.removeOne(QStringLiteral("--regex"));
        options.MatchCase = words.removeOne(QStringLiteral("--case"));
        if (words.size() == 4)
            return ReplaceInFile(words.at(0), words.at(1), words.at(2), words.at(3), options, out, err);
    }
    // Fill and memory get every word after the command's name and check them themselves.
    if (command == QLatin1String("fill"))
        return FillCommand(arguments.mid(1), out, err);
    if (command == QLatin1String("memory"))
        return MemoryCommand(arguments.mid(1), out, err);
    if (command.isEmpty())
        return Fail(err, Usage, Text("ToolNoCommand"));
    // Any command that matched nothing above, or matched with the wrong number of words, ends
    // here.
    return Fail(err, Usage, Text("ToolWrongUsage", {arguments.join(QLatin1Char(' '))}));
}

} // namespace

int Run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // English is made current first, so every Text call afterwards, the option refusal included,
    // reads in English.
    MakeEnglishCurrent();
    QStringList command = arguments;
    TToolOptions options;
    const QString wrongOption = TakeToolOptions(command, options);
    // The options that were taken are applied even when a wrong option is then refused.
    SetToolOptions(options);
    if (!wrongOption.isEmpty())
        return Fail(err, Usage, wrongOption);
    // Nothing may end the tool unreported: what the commands do not catch
    // themselves is a refusal here.
    try {
        return RunCommand(command, out, err);
    } catch (const std::bad_alloc &) {
        return Fail(err, Unreadable, Text("ToolOutOfMemory"));
    } catch (const std::exception &e) {
        return Fail(err, Unreadable, Text("ToolUnexpectedError", {QString::fromUtf8(e.what())}));
    }
}

} // namespace MsgTool
