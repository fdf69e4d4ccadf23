/*
 * Pulls the --language option out of the argument list and keeps the parsed options in one
 * file-wide value that SetToolOptions fills and ToolOptions reads.
 */
#include "msgtool/ToolOptions.h"

#include "base/Format.h"
#include "settings/TranslationLanguages.h"
#include "uitext/MsgRes.h"

namespace MsgTool {
namespace {

const QString LanguageOption = QStringLiteral("--language");

TToolOptions g_options;

} // namespace

QString TakeToolOptions(QStringList &arguments, TToolOptions &options)
{
    const qsizetype at = arguments.indexOf(LanguageOption);
    if (at < 0)
        return QString();
    // A second --language anywhere makes lastIndexOf differ from indexOf, so a missing code and a
    // repeat both give the usage line.
    if (at + 1 >= arguments.size() || arguments.lastIndexOf(LanguageOption) != at)
        return Format(GetMsg(QStringLiteral("ToolWrongUsage")), {arguments.join(QLatin1Char(' '))});
    const QString given = arguments.at(at + 1);
    arguments.remove(at, 2);
    options.Language = KnownLanguageCode(given);
    if (options.Language.isEmpty())
        return Format(GetMsg(QStringLiteral("ToolUnknownLanguage")), {given});
    return QString();
}

const TToolOptions &ToolOptions()
{
    return g_options;
}

void SetToolOptions(const TToolOptions &options)
{
    g_options = options;
}

} // namespace MsgTool
