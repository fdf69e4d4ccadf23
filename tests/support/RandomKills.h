#pragma once
// For the tests that kill a real program at random moments and check what
// the kill left.

#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// The seed of the kills' moments: LEXIVANE_CRASH_SEED repeats a run.
inline quint64 CrashSeed()
{
    bool ok = false;
    const quint64 seed = qEnvironmentVariable("LEXIVANE_CRASH_SEED").toULongLong(&ok);
    return ok ? seed : QRandomGenerator::global()->generate64();
}

// Starts a program that is to be killed at a random moment. Built with the
// sanitizers, it runs without LeakSanitizer's check at exit: a kill landing
// in that check kills the threads the check has stopped, and the check
// leaves a report that only says it could not read them (or an empty one).
// The runs that are not killed check the leaks.
inline void StartToBeKilled(QProcess &process, const QString &program, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString sanitizerOptions = environment.value(QStringLiteral("ASAN_OPTIONS"));
    if (!sanitizerOptions.isEmpty())
        environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizerOptions + QStringLiteral(":detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
}
