/*
 * Implements the tool's memory and fill commands on a translation memory opened from the --memory
 * option. Import gathers pairs file by file and chooses the reader from the name: another memory,
 * a TMX file, an exchange format, or a message file with its originals and marks; the memory then
 * learns them. Export writes every pair to TMX, while stats, remove and suggest query or change
 * the memory. FillCommand plans fills from the memory, applies them to a message file and saves
 * the result. Every failure is reported on err and returned as an exit status such as Usage or
 * Unreadable.
 */
#include "msgtool/MemoryCommands.h"

#include "base/Exception.h"
#include "memory/MemoryFill.h"
#include "memory/MemoryImport.h"
#include "memory/MemoryLocation.h"
#include "memory/TmxFile.h"
#include "msgfile/FileUnit.h"
#include "msgtool/ToolOptions.h"
#include "msgtool/ToolSupport.h"
#include "platform/OsError.h"
#include "settings/FileSettings.h"
#include "translation/ExchangeFormats.h"
#include "translation/TranslationEntry.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace MsgTool {
namespace {

// The memory the command line names, else the user's own; null after
// reporting when it cannot be opened, Failure then the exit status.
std::unique_ptr<TTranslationMemory> OpenMemory(QStringList &arguments, QTextStream &err, int &failure)
{
    QString location;
    // A false TakeOption is reported as wrong usage of --memory.
    if (!TakeOption(arguments, QStringLiteral("--memory"), location)) {
        failure = Fail(err, Usage, Text("ToolWrongUsage", {QStringLiteral("--memory")}));
        return nullptr;
    }
    try {
        // The qualified name calls the global OpenMemory, not this function of the same name.
        return ::OpenMemory(location);
    } catch (const Exception &e) {
        failure = Fail(err, Unreadable, FailureReason(e));
    }
    return nullptr;
}

// The language of the translation in FileName: the command line's, else the
// one chosen in the editor for the file, else the last one chosen.
QString LanguageFor(const QString &fileName)
{
    if (!ToolOptions().Language.isEmpty())
        return ToolOptions().Language;
    // An empty result makes callers report that no language is known.
    try {
        return PrimaryLanguage(TranslationLanguage(fileName));
    } catch (const Exception &) {
        return QString(); // unreadable settings: as if none was chosen
    }
}

QByteArray ReadBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(Text("ToolCannotOpen", {fileName, file.errorString()}));
    // readAll does not raise, so the error state is checked afterwards; otherwise a failed read
    // would pass as a short or empty file.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(Text("ToolCannotOpen", {fileName, file.errorString()}));
    return bytes;
}

// Every pair of another memory (an SQLite file ending in .sqlite, or a
// database on a server), with its language, origin and when it was seen;
// false after reporting when it cannot be opened or read.
bool PairsOfMemory(const QString &location, std::vector<TMemoryPair> &pairs, QTextStream &err)
{
    // Read, never made: a memory file that is not there is not an empty one.
    if (!IsServerMemory(location) && !QFileInfo::exists(location)) {
        Fail(err, Unreadable, Text("ToolCannotOpen", {location, SystemErrorText(ENOENT)}));
        return false;
    }
    try {
        ::OpenMemory(location)->ForEachPair([&pairs](const TMemoryPair &pair) {
            pairs.push_back(pair);
            // Each copied pair loses the id it had in its own memory.
            pairs.back().Id = 0;
        });
    } catch (const Exception &e) {
        Fail(err, Unreadable, FailureReason(e));
        return false;
    }
    return true;
}

// The pairs of one file; false after reporting when it cannot be read or
// its language is not known.
bool PairsOfFile(const QString &fileName, std::vector<TMemoryPair> &pairs, QTextStream &err)
{
    // Order matters: server memories and .sqlite files come first, then .tmx, and only the
    // remaining kinds need a language from LanguageFor.
    if (IsServerMemory(fileName) || fileName.endsWith(QLatin1String(".sqlite"), Qt::CaseInsensitive))
        return PairsOfMemory(fileName, pairs, err);
    const QString origin = QFileInfo(fileName).absoluteFilePath();
    if (fileName.endsWith(QLatin1String(".tmx"), Qt::CaseInsensitive)) {
        TTmxPairs read;
        try {
            read = ReadTmx(ReadBytes(fileName));
        } catch (...) {
            ReadFailedOn(err, fileName);
            return false;
        }
        // A TMX names its languages; --language keeps one of them.
        const QString only = ToolOptions().Language;
        for (const TTmxPair &tmx : read) {
            TMemoryPair pair;
            pair.Language = PrimaryLanguage(tmx.TargetLanguage);
            // Pairs with an empty side are dropped, and when --language is set, so are those of
            // any other primary language.
            if (tmx.Source.isEmpty() || tmx.Target.isEmpty() || (!only.isEmpty() && pair.Language != only))
                continue;
            pair.Original = tmx.Source;
            pair.Translation = tmx.Target;
            pair.OriginFile = origin;
            pairs.push_back(std::move(pair));
        }
        return true;
    }
    const QString language = LanguageFor(fileName);
    if (language.isEmpty()) {
        FailOn(err, Usage, fileName, Text("MemoryNoLanguage"));
        return false;
    }
    if (const std::optional<TExchangeFormat> format = ExchangeFormatOf(fileName)) {
        try {
            // Pairs is replaced, not appended to; Import passes an empty vector for each file.
            pairs = PairsOfEntries(LoadTranslations(*format, fileName), language, origin);
        } catch (...) {
            ReadFailedOn(err, fileName);
            return false;
        }
        return true;
    }
    // Load is given err, and a null result returns false with no message here.
    const auto messages = Load(fileName, err);
    if (!messages)
        return false;
    const auto originals = LoadOriginals(fileName, QString(), *messages, false, err);
    if (!originals)
        return false;
    const TMessageNotes marks = LoadMarks(fileName, err);
    // Each message's review mark is looked up by index while the pairs are built.
    pairs = PairsOfMessages(*messages, *originals, language, origin,
                            [&](int index) { return marks.IsMarked(*messages, index); });
    return true;
}

int Import(TTranslationMemory &memory, const QStringList &files, QTextStream &out, QTextStream &err)
{
    qint64 total = 0;
    qint64 added = 0;
    for (const QString &file : files) {
        std::vector<TMemoryPair> pairs;
        // The first unreadable file stops the import; what earlier files taught the memory stays
        // learned.
        if (!PairsOfFile(file, pairs, err))
            return Unreadable;
        // Counted before the move into Learn; for example, 10 pairs of which 3 are new print 10
        // and 3 and add to the totals.
        const qint64 count = qint64(pairs.size());
        const qint64 isNew = memory.Learn(std::move(pairs));
        out << Text("MemoryImportFile", {file, count, isNew}) << "\n";
        total += count;
        added += isNew;
    }
    out << Text("MemoryImportSummary", {total, added}) << Qt::endl;
    return Success;
}

int Export(TTranslationMemory &memory, const QString &outName, QTextStream &out, QTextStream &err)
{
    TTmxPairs pairs;
    memory.ForEachPair([&pairs](const TMemoryPair &pair) {
        // The source language is always en in the export.
        pairs.push_back({QStringLiteral("en"), pair.Language, pair.Original, pair.Translation, 0});
    });
    try {
        // The TMX is written through a file unit and committed; an Exception from either step is
        // reported as a write failure for outName.
        TFileUnit unit(outName);
        unit.Write(outName, [&pairs](QIODevice &device) { WriteTmx(device, pairs, {QStringLiteral("en")}); });
        unit.Commit();
    } catch (const Exception &e) {
        return WriteFailedOn(err, outName, e);
    }
    out << Text("MemoryExportSummary", {outName, qint64(pairs.size())}) << Qt::endl;
    return Success;
}

int Stats(TTranslationMemory &memory, QTextStream &out)
{
    const TMemoryStats stats = memory.Stats();
    out << Text("MemoryStatsPairs", {stats.Pairs}) << "\n";
    for (const auto &[language, pairs] : stats.Languages)
        out << Text("MemoryStatsLanguage", {language, pairs}) << "\n";
    out << Text("MemoryStatsSize", {stats.Bytes}) << Qt::endl;
    return Success;
}

int Remove(TTranslationMemory &memory, QStringList arguments, QTextStream &out, QTextStream &err)
{
    QString origin;
    if (!TakeOption(arguments, QStringLiteral("--origin"), origin))
        return Fail(err, Usage, Text("ToolWrongUsage", {QStringLiteral("--origin")}));
    const QString language = ToolOptions().Language;
    qint64 removed = 0;
    // Exactly one selector is allowed: --origin alone, --language alone, or ids alone; none or a
    // mix is wrong usage.
    if (!origin.isEmpty() && arguments.isEmpty() && language.isEmpty()) {
        // Made absolute because imported pairs store their origin as an absolute path.
        removed = memory.RemoveOrigin(QFileInfo(origin).absoluteFilePath());
    } else if (!language.isEmpty() && arguments.isEmpty() && origin.isEmpty()) {
        removed = memory.RemoveLanguage(language);
    } else if (!arguments.isEmpty() && origin.isEmpty() && language.isEmpty()) {
        std::vector<qint64> ids;
        // All ids are checked before any is removed, so "12 x" or "0" removes nothing and reports
        // a bad id.
        for (const QString &argument : arguments) {
            bool number = false;
            ids.push_back(argument.toLongLong(&number));
            if (!number || ids.back() <= 0)
                return Fail(err, Usage, Text("MemoryBadId", {argument}));
        }
        for (const qint64 id : ids)
            removed += memory.Remove(id);
    } else {
        return Fail(err, Usage, Text("ToolWrongUsage", {QStringLiteral("memory remove ") + arguments.join(' ')}));
    }
    out << Text("MemoryRemoved", {removed}) << Qt::endl;
    return Success;
}

int Suggest(TTranslationMemory &memory, const QString &text, QTextStream &out, QTextStream &err)
{
    // No file name is given, so only --language or the last language chosen counts.
    const QString language = LanguageFor(QString());
    if (language.isEmpty())
        return Fail(err, Usage, Text("MemoryNoLanguage"));
    // One line each: a line feed in a text is written \n, as Find reads it.
    const auto oneLine = [](QString text) { return text.replace(QLatin1Char('\n'), QLatin1String("\\n")); };
    // At most 5 suggestions, in the order the memory returns them.
    for (const TSuggestion &suggestion : memory.Suggest(text, language, 5))
        out << Text("MemorySuggestionLine", {suggestion.Score, suggestion.Pair.Id, oneLine(suggestion.Pair.Original),
                                             oneLine(suggestion.Translation)})
            << "\n";
    out.flush();
    return Success;
}

} // namespace

QString TranslationLanguageOf(const QString &fileName)
{
    return LanguageFor(fileName);
}

int FillCommand(QStringList arguments, QTextStream &out, QTextStream &err)
{
    QString minText;
    if (!TakeOption(arguments, QStringLiteral("--min"), minText))
        return Fail(err, Usage, Text("ToolWrongUsage", {QStringLiteral("--min")}));
    bool number = true;
    // An empty --min takes DefaultFillScore and leaves number true; "85" gives 85, while "abc" or
    // 101 is wrong usage.
    const int minScore = minText.isEmpty() ? DefaultFillScore : minText.toInt(&number);
    if (!number || minScore < MinimumScore || minScore > 100)
        return Fail(err, Usage, Text("MemoryBadScore", {minText, MinimumScore}));
    int failure = Success;
    // The memory is opened before the count of file arguments is checked, so a memory that cannot
    // be opened is reported first.
    const auto memory = OpenMemory(arguments, err, failure);
    if (!memory)
        return failure;
    if (arguments.size() != 2)
        return Fail(err, Usage, Text("ToolWrongUsage", {QStringLiteral("fill ") + arguments.join(' ')}));
    const QString in = arguments.at(0);
    const QString outName = arguments.at(1);
    const QString language = LanguageFor(in);
    if (language.isEmpty())
        return FailOn(err, Usage, in, Text("MemoryNoLanguage"));
    TTranslatedFiles files;
    int status = Success;
    if (!ReadForOutput(in, outName, QString(), files, status, err))
        return status;
    TMsgData &messages = *files.Messages;
    TMessageNotes &marks = files.Marks;
    TFillPlan plan;
    try {
        // The whole plan is made before any text changes, so a failure here leaves the messages
        // untouched and nothing saved.
        plan = PlanFill(messages, *files.Originals, *memory, language, minScore);
    } catch (const Exception &e) {
        return Fail(err, Unreadable, FailureReason(e));
    }
    for (const TFill &fill : plan.Fills) {
        messages.SetTexts(fill.Index, fill.Text);
        // Fills with a ReviewOriginal are also marked with it.
        if (fill.ReviewOriginal)
            marks.Mark(messages, fill.Index, *fill.ReviewOriginal);
    }
    try {
        SaveOutput(in, outName, messages, marks);
    } catch (const Exception &e) {
        return WriteFailedOn(err, outName, e);
    }
    out << Text("FillSummary", {plan.Exact, plan.ToReview, plan.Left}) << Qt::endl;
    return Success;
}

int MemoryCommand(QStringList arguments, QTextStream &out, QTextStream &err)
{
    // The subcommand is taken off first, so the remaining arguments are its own.
    const QString command = arguments.isEmpty() ? QString() : arguments.takeFirst();
    int failure = Success;
    // The memory is opened for every subcommand, even one that turns out to be unknown.
    const auto memory = OpenMemory(arguments, err, failure);
    if (!memory)
        return failure;
    // Only EMemoryError is turned into Unreadable here; other exceptions leave this function.
    try {
        if (command == QLatin1String("import") && !arguments.isEmpty())
            return Import(*memory, arguments, out, err);
        if (command == QLatin1String("export") && arguments.size() == 1)
            return Export(*memory, arguments.at(0), out, err);
        if (command == QLatin1String("stats") && arguments.isEmpty())
            return Stats(*memory, out);
        // remove takes any number of arguments and checks them itself.
        if (command == QLatin1String("remove"))
            return Remove(*memory, arguments, out, err);
        if (command == QLatin1String("suggest") && arguments.size() == 1)
            return Suggest(*memory, arguments.at(0), out, err);
    } catch (const EMemoryError &e) {
        return Fail(err, Unreadable, FailureReason(e));
    }
    // Reached for an unknown subcommand or a wrong count of arguments; the message repeats the
    // command line.
    return Fail(err, Usage, Text("ToolWrongUsage", {(QStringList{QStringLiteral("memory"), command} + arguments).join(' ')}));
}

} // namespace MsgTool
