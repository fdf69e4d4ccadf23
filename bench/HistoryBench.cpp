// lexivane-historybench: times the undo history, replace all and the journal
// over the editing session, on generated files.
//
//   lexivane-historybench [--messages N] [--runs R] [--dir DIR]
//
// Prints, as the best of R runs: the undo and the redo of one entry in a
// file of N messages and in one of 1,000 (the same time in both: a step
// costs what it changed); replace all of a regular expression over the N
// messages (the preview and the step), beside a Find over the same texts
// (the text only in the last message); one move written to the journal
// with its flush.

#include "BenchDialogs.h"
#include "BenchSupport.h"
#include "msgfile/MsgFile.h"
#include "platform/CodePages.h"
#include "session/DialogEntryPoints.h"
#include "session/EditSession.h"
#include "session/Journal.h"
#include "session/MessageSearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Texts of 20 to 140 printable bytes, a server's numbering; every hundredth
// names a table, which the replace looks for; the last holds the needle.
TMsgData Generate(int count)
{
    QRandomGenerator random(20261213);
    TMsgData data;
    data.SetHeader(QByteArray::fromHex("01000004000000000000000002000000"));
    QByteArray text;
    for (int i = 0; i + 1 < count; ++i) {
        const int length = 20 + int(random.bounded(121));
        text.resize(length);
        for (int j = 0; j < length; ++j)
            text[j] = char('a' + random.bounded(26) + (random.bounded(6) == 0 ? ' ' - 'a' : 0));
        if (i % 100 == 0)
            text = "table " + QByteArray::number(i) + " is not defined";
        data.AddMessage(quint32((i / 5000) * 10000 + i % 5000 + 1), text);
    }
    data.AddMessage(0xFFFFFFF0u, "The needle in the haystack");
    return data;
}

class TBenchView : public TSessionView
{
public:
    void RefreshGrid() override {}
    void RepaintMessage(int) override {}
    void UpdateCommands() override {}
};


void Report(const char *what, double milliseconds)
{
    std::printf("%-56s %10.3f ms\n", what, milliseconds);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const TBenchOptions options = ParseBenchOptions(QCoreApplication::arguments(), 5);
    SetCodePages(QStringLiteral("windows-1252"), QStringLiteral("IBM437"));
    QTemporaryDir temporary(BenchTempTemplate(options, QStringLiteral("lexivane-historybench")));
    if (!temporary.isValid())
        qFatal("cannot make a temporary folder");
    // The journal goes to the state folder: this one's, not the user's.
    qputenv("XDG_STATE_HOME", QFile::encodeName(temporary.filePath(QStringLiteral("state"))));
    std::printf("best of %d runs\n", options.Runs);

    TBenchDialogs presenter;
    presenter.Entry = "An entry of the benchmark";
    const TSeamScope<TDialogPresenter> plugged(&presenter);
    TBenchView view;
    for (const int count : {1000, options.Messages}) {
        const QString file = temporary.filePath(QStringLiteral("x%1.msg").arg(count));
        SaveMsgData(file, Generate(count));
        TEditSession session(view);
        if (!session.OpenDocument(file))
            qFatal("cannot open %s", qPrintable(file));
        session.EditMessage(count / 2);
        std::printf("%d messages:\n", count);
        Report("  undo of one entry, then its redo", BestOf(options.Runs, [&] {
                   session.UndoLastEntry();
                   session.Redo();
               }));
        if (count < options.Messages) {
            session.CloseDocument(false);
            continue;
        }
        Report("  find (only the last message holds the text)", BestOf(options.Runs, [&] {
                   if (MessageSearch::FindMessage(session, -1, false, QStringLiteral("NEEDLE IN THE")) != count - 1)
                       qFatal("find did not find the last message");
               }));
        const TTextReplacer replacer(QStringLiteral("table (\\d+) is not"), QStringLiteral("relation \\1 is not"),
                                     {true, false});
        int replaced = 0;
        Report("  replace all: the preview (every hundredth message)", BestOf(options.Runs, [&] {
                   replaced = int(session.PreviewReplace(replacer).size());
               }));
        Report("  replace all: the preview and the step", BestOf(1, [&] {
                   replaced = session.ReplaceTexts(session.PreviewReplace(replacer));
               }));
        std::printf("  (%d texts replaced)\n", replaced);
        Report("  undo of the replace", BestOf(1, [&] { session.UndoLastEntry(); }));
        session.CloseDocument(false);
    }

    TJournalFile journal;
    const QString file = temporary.filePath(QStringLiteral("journal.msg"));
    journal.Begin(file, {file, 1, 1, QByteArray(20, 'x')});
    TJournalMove move;
    move.Step.Changes.push_back({7, 7, {"before", false, {}}, {"after the entry", false, {}}});
    journal.Append(move);
    Report("one journal write with its flush", BestOf(options.Runs * 4, [&] { journal.Append(move); }));
    journal.Remove();
    return 0;
}
