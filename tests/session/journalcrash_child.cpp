// The subject of the journal's crash test: opens FILE in an editing session
// and makes the run of changes of JournalScript, printing "ready" once the
// file is open and "shown K" after each step K, until it is killed (or ends
// by itself with its parent, or after the run).

#include "session/EditSession.h"
#include "support/EnglishTable.h"
#include "support/QuietSessionView.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedMessageBoxes.h"

#include "JournalScript.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: journalcrash_child FILE\n");
        return 64;
    }
    // Never outlive the test that started it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    UseEnglishTable();
    ScriptedMessageBoxes boxes;
    ScriptedDialogs dialogs;
    QuietSessionView view;
    TEditSession session(view);
    if (!session.OpenDocument(QFile::decodeName(argv[1]))) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    JournalScript::Run(session, dialogs, [](int step) {
        std::printf("shown %d\n", step);
        std::fflush(stdout);
    });
    return boxes.Count() == 0 ? 0 : 2;
}
