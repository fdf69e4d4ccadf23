#pragma once
// Writing files stopped at a chosen step, for the tests that every step of
// a unit of files (FileUnit.h) leaves a state the next run recognises.
//
// RunStoppedAtStep runs the work in a child process (fork) with a fault
// injector that stops it at the N-th fail point it passes (from 1):
// Kill ends the child there with SIGKILL, so that none of the work's own
// cleanup runs, as with a real kill or a power cut; Fail makes that step
// fail with EIO, as a failing disk would.

#include "msgfile/FaultInjection.h"

#include <QDir>
#include <QMap>
#include <QString>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

enum class TStop { Kill, Fail };
enum class TStopped { Stopped, Finished, Broken };

class StopAtStep : public TFaultInjector
{
public:
    StopAtStep(int step, TStop how) : m_step(step), m_how(how) {}
    int Fault(TFailPoint) override
    {
        if (++m_passed != m_step)
            return 0;
        m_reached = true;
        if (m_how == TStop::Kill)
            ::raise(SIGKILL);
        return EIO;
    }
    bool Reached() const { return m_reached; }

private:
    int m_step;
    TStop m_how;
    int m_passed = 0;
    bool m_reached = false;
};

// Stopped: the child was stopped at the step; Finished: the work ended
// before reaching it (every step has been tried); Broken: the work failed
// where nothing stopped it, or the child ended otherwise.
inline TStopped RunStoppedAtStep(int step, TStop how, const std::function<bool()> &work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        StopAtStep injector(step, how);
        SetFaultInjector(&injector);
        const bool done = work();
        ::_exit(injector.Reached() ? (done ? 3 : 2) : (done ? 0 : 1));
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return TStopped::Broken;
    if (how == TStop::Kill && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return TStopped::Stopped;
    if (!WIFEXITED(status))
        return TStopped::Broken;
    switch (WEXITSTATUS(status)) {
    case 0:
        return TStopped::Finished;
    case 2: // the step failed, and the work reported the failure
        return how == TStop::Fail ? TStopped::Stopped : TStopped::Broken;
    default:
        return TStopped::Broken;
    }
}

// Every file of a folder by name, with its bytes: a state to compare.
inline QMap<QString, QByteArray> FolderContents(const QString &dir)
{
    QMap<QString, QByteArray> contents;
    const QStringList names = QDir(dir).entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &name : names) {
        QFile file(QDir(dir).filePath(name));
        contents.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)"));
    }
    return contents;
}
