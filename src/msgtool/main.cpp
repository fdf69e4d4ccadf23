// lexivane-msg: see MsgTool.h.

#include "msgtool/MsgTool.h"
#include "platform/FileSizeSignal.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    IgnoreFileSizeSignal();
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    // Drops the program's own path so Run sees only the command and its arguments.
    arguments.removeFirst();
    const int code = MsgTool::Run(arguments, out, err);
    // Flushed so buffered text is written before the exit code is returned.
    out.flush();
    err.flush();
    return code;
}
