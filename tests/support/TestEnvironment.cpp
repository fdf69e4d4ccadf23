/*
 * Sets up a temporary tree with system, user and home folders and points the program's folder
 * variables, HOME and the XDG variables into it. The variables are set for the whole process, and
 * nothing here resets them, so the TestEnvironment made last decides them.
 */
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

TestEnvironment::TestEnvironment()
{
    Q_ASSERT(m_dir.isValid());
    QDir(m_dir.path()).mkpath(QStringLiteral("system"));
    QDir(m_dir.path()).mkpath(QStringLiteral("user"));
    QDir(m_dir.path()).mkpath(QStringLiteral("home"));
    qputenv("LEXIVANE_SYSTEM_DIR", QFile::encodeName(systemDir()));
    qputenv("LEXIVANE_USER_DIR", QFile::encodeName(userDir()));
    // Only home itself is created; .config, .local/share and .local/state are left to whatever
    // first writes there.
    qputenv("HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("home"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("home/.config"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateDir()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("home/.local/share"))));
}

QString TestEnvironment::systemDir() const
{
    return m_dir.filePath(QStringLiteral("system"));
}

QString TestEnvironment::userDir() const
{
    return m_dir.filePath(QStringLiteral("user"));
}

QString TestEnvironment::stateDir() const
{
    return m_dir.filePath(QStringLiteral("home/.local/state"));
}

QStringList FilesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

QByteArray ReadWholeFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool WriteWholeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write or a failed flush both count as failure; an empty bytes array just truncates
    // the file.
    return file.write(bytes) == bytes.size() && file.flush();
}
