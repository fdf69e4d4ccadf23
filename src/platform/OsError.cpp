/*
 * Turns errno values into the messages and exceptions the rest of the program reports.
 * OSErrorMessage builds the Windows-shaped text that EOSError carries, and FailureReason strips it
 * back to the system's words for display. RaiseInOutError maps common file errors to fixed texts.
 */
#include "platform/OsError.h"

#include "base/Format.h"

#include <cerrno>
#include <cstring>

QString SystemErrorText(int errorCode)
{
    // strerror gives its text in the locale's encoding, hence fromLocal8Bit.
    return QString::fromLocal8Bit(std::strerror(errorCode));
}

QString OSErrorMessage(int errorCode)
{
    if (errorCode == 0)
        return QStringLiteral("A Win32 API function failed");
    return Format(QStringLiteral("Win32 Error.  Code: %d.\n%s"), {errorCode, SystemErrorText(errorCode)});
}

QString FailureReason(const std::exception &error)
{
    const auto *own = dynamic_cast<const Exception *>(&error);
    // An exception outside the program's own hierarchy has only what() to offer.
    if (!own)
        return QString::fromLocal8Bit(error.what());
    // The Windows shape puts the system's words on the line after the number.
    if (dynamic_cast<const EOSError *>(&error) && own->Message().contains(QLatin1Char('\n')))
        return own->Message().section(QLatin1Char('\n'), 1);
    return own->Message();
}

void RaiseOSError(int errorCode)
{
    throw EOSError(OSErrorMessage(errorCode));
}

void RaiseLastOSError()
{
    RaiseOSError(errno);
}

void RaiseInOutError(int errorCode)
{
    // Several errno values share one text: EACCES, EPERM and EROFS all give "File access denied".
    // Any number not listed gives "I/O error" followed by the number itself.
    switch (errorCode) {
    case ENOENT:
        throw EInOutError(QStringLiteral("File not found"));
    case EINVAL:
    case ENAMETOOLONG:
        throw EInOutError(QStringLiteral("Invalid filename"));
    case EMFILE:
    case ENFILE:
        throw EInOutError(QStringLiteral("Too many open files"));
    case EACCES:
    case EPERM:
    case EROFS:
        throw EInOutError(QStringLiteral("File access denied"));
    case ENOSPC:
    case EDQUOT:
        throw EInOutError(QStringLiteral("Disk full"));
    default:
        throw EInOutError(Format(QStringLiteral("I/O error %d"), {errorCode}));
    }
}
