#pragma once
// The options of lexivane-msg that every command takes, wherever they stand
// on the command line:
//
//   --language CODE   the language the translation is in: the code of a
//                     language Qt knows ("fr", "de", "ru"; any letter case)
//
// Run takes them out before the command reads its arguments; the commands
// read them through ToolOptions().

#include <QString>
#include <QStringList>

namespace MsgTool {

struct TToolOptions
{
    QString Language; // the code, lower case; empty when not given
};

// Takes the options out of Arguments into Options. A wrong one (a code no
// language has, --language without a code or given twice) gives the line
// that says so, from the language table; all is well when it is empty.
[[nodiscard]] QString TakeToolOptions(QStringList &arguments, TToolOptions &options);

// The options of the command line being run; Run sets them.
[[nodiscard]] const TToolOptions &ToolOptions();
void SetToolOptions(const TToolOptions &options);

} // namespace MsgTool
