#include "msgfile/FileUnit.h"

#include "base/Format.h"
#include "msgfile/FaultInjection.h"
#include "msgfile/FileUtils.h"
#include "platform/OsError.h"
#include "uitext/MsgRes.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char PlanSignature[] = "Lexivane save plan 1";

QByteArray NativeName(const QString &fileName)
{
    return QFile::encodeName(fileName);
}

// A plan line holds names percent-encoded, so that no blank or line feed in
// a name can break it.
QByteArray PlanName(const QString &fileName)
{
    return NativeName(fileName).toPercentEncoding("/");
}

QString NameFromPlan(QByteArrayView encoded)
{
    return QFile::decodeName(QByteArray::fromPercentEncoding(encoded.toByteArray()));
}

// The file behind a temporary name: unbuffered writes straight to the
// descriptor, the system's error number kept when one fails, so that the
// user learns "No space left on device" rather than that a stream failed.
class TFileSink : public QIODevice
{
public:
    explicit TFileSink(int fd) : m_fd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    int Error() const { return m_error; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (const int injected = InjectedFault(TFailPoint::Write)) {
            m_error = injected;
            return -1;
        }
        qint64 done = 0;
        while (done < size) {
            const ssize_t written = ::write(m_fd, data + done, size_t(size - done));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                m_error = errno;
                return -1;
            }
            done += written;
        }
        return done;
    }

private:
    int m_fd;
    int m_error = 0;
};

// Runs the call unless a fault is injected at Point; then it fails with the
// injected error in errno, as the call itself would.
template <typename Call>
int CallUnlessFaulted(TFailPoint point, Call call)
{
    if (const int error = InjectedFault(point)) {
        errno = error;
        return -1;
    }
    return call();
}

void WriteAllOrRaise(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            RaiseLastOSError();
        }
        done += written;
    }
}

void SyncOrRaise(int fd)
{
    if (CallUnlessFaulted(TFailPoint::SyncFile, [fd] { return ::fsync(fd); }) != 0)
        RaiseLastOSError();
}

void CloseOrRaise(int fd)
{
    if (::close(fd) != 0 && errno != EINTR)
        RaiseLastOSError();
}

QString RandomTempName(const QString &directory)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = QString::fromLatin1(SaveTempPrefix);
    for (int i = 0; i < 6; ++i)
        name.append(QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]));
    return JoinPath(directory, name + QStringLiteral(".tmp"));
}

// Whether the descriptor's file still has the name: a plan that another
// program finished and removed meanwhile has not.
bool StillNamed(int fd, const QString &name)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(NativeName(name).constData(), &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

[[noreturn]] void RaiseBusy(const QString &planName)
{
    throw EFileUnitError(Format(GetMsg(QStringLiteral("FileUnitBusy")), {planName}));
}

// Copies one open file into another; 0 or the error number.
int CopyContents(int from, int to)
{
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), size_t(buffer.size()));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t written = ::write(to, buffer.constData() + done, size_t(got - done));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += written;
        }
    }
}

// The permissions a new file takes over from the file it replaces: a file
// that was read-only stays so, and root's save keeps the owner.
void KeepPermissions(int fd, const QString &target)
{
    struct stat old {};
    if (::stat(NativeName(target).constData(), &old) != 0 || !S_ISREG(old.st_mode))
        return;
    ::fchmod(fd, old.st_mode & 07777);
    if (::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) == 0)
        ::fchmod(fd, old.st_mode & 07777); // chown drops the set-id bits
}

// The name under which the last backup's link is made before it is renamed
// into place: the temporary file's, with "-backup" before ".tmp".
QString BackupLinkName(const QString &temp)
{
    return temp.left(temp.size() - 4) + QStringLiteral("-backup.tmp");
}

} // namespace

QString FileUnitPlanName(const QString &mainFile)
{
    return FileBehindLinks(mainFile) + QStringLiteral(".saving");
}

TFileUnit::TFileUnit(const QString &mainFile) : m_planName(FileUnitPlanName(mainFile))
{
    RecoverFileUnit(mainFile);
    const QByteArray name = NativeName(m_planName);
    const int fd = CallUnlessFaulted(TFailPoint::WritePlan, [&] {
        return ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    });
    if (fd < 0) {
        // Another program began a unit since the recovery above.
        if (errno == EEXIST)
            RaiseBusy(m_planName);
        RaiseLastOSError();
    }
    m_plan = fd;
    try {
        // A program that looks at the plan before it is locked finds it
        // empty and takes it for one cut short: it is then no longer named,
        // and this unit cannot go on without it.
        if (::flock(m_plan, LOCK_EX | LOCK_NB) != 0 || !StillNamed(m_plan, m_planName))
            RaiseBusy(m_planName);
        AddPlanLine(PlanSignature);
        SyncDirectory(GetFileDir(m_planName));
    } catch (...) {
        Undo();
        throw;
    }
}

TFileUnit::~TFileUnit()
{
    if (!m_committed)
        Undo();
    // A commit that failed half-way leaves its plan for the next run; the
    // lock goes with the descriptor.
    if (m_plan >= 0)
        ::close(m_plan);
}

void TFileUnit::AddPlanLine(const QByteArray &line)
{
    const QByteArray bytes = line + '\n';
    if (const int error = InjectedFault(TFailPoint::WritePlan))
        RaiseOSError(error);
    WriteAllOrRaise(m_plan, bytes);
    if (::fsync(m_plan) != 0)
        RaiseLastOSError();
}

int TFileUnit::BeginFile(const QString &fileName, TPlace place, int mode)
{
    const QString target = FileBehindLinks(fileName);
    // What would stop the rename is found now, while the unit can still be
    // undone.
    const QFileInfo existing(target);
    if (place == TPlace::CreateNew && existing.exists())
        RaiseOSError(EEXIST);
    if (existing.isDir())
        RaiseOSError(EISDIR);
    const QString temp = RandomTempName(GetFileDir(target));
    // The plan names the temporary file before it exists, so that whatever
    // stops this run, the next one knows it for ours.
    AddPlanLine(QByteArray("put ") + char(place) + ' ' + PlanName(temp) + ' ' + PlanName(target));
    m_entries.push_back({'P', place, temp, target});
    const int fd = CallUnlessFaulted(TFailPoint::CreateTemp, [&] {
        return ::open(NativeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    });
    if (fd < 0)
        RaiseLastOSError();
    return fd;
}

void TFileUnit::Write(const QString &fileName, const TWriter &writer, TPlace place)
{
    // The usual permissions (0666 less the umask), since the file becomes
    // the message file itself; those of a file it replaces win.
    const int fd = BeginFile(fileName, place, 0666);
    try {
        KeepPermissions(fd, m_entries.back().Target);
        TFileSink sink(fd);
        try {
            writer(sink);
        } catch (const EWriteError &) {
            if (sink.Error() != 0)
                RaiseOSError(sink.Error());
            throw;
        }
        // A writer that let a failed write pass.
        if (sink.Error() != 0)
            RaiseOSError(sink.Error());
        // Only contents that reached the disk may replace a file.
        SyncOrRaise(fd);
    } catch (...) {
        ::close(fd);
        throw;
    }
    CloseOrRaise(fd);
}

void TFileUnit::Copy(const QString &fileName, const QString &source, TPlace place)
{
    const int from = ::open(NativeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        RaiseLastOSError();
    struct stat sourceInfo {};
    if (::fstat(from, &sourceInfo) != 0) {
        const int error = errno;
        ::close(from);
        RaiseOSError(error);
    }
    int to = -1;
    try {
        to = BeginFile(fileName, place, int(sourceInfo.st_mode & 0777));
        int error = InjectedFault(TFailPoint::CopyFile);
        if (error == 0)
            error = CopyContents(from, to);
        if (error != 0)
            RaiseOSError(error);
        SyncOrRaise(to);
        const struct timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
        ::futimens(to, times);
    } catch (...) {
        ::close(from);
        if (to >= 0)
            ::close(to);
        throw;
    }
    ::close(from);
    CloseOrRaise(to);
}

void TFileUnit::Remove(const QString &fileName)
{
    const QString target = QFileInfo(fileName).absoluteFilePath();
    AddPlanLine(QByteArray("delete ") + PlanName(target));
    m_entries.push_back({'D', TPlace::Replace, QString(), target});
}

void TFileUnit::Commit()
{
    AddPlanLine("commit");
    m_committed = true;
    Apply(m_entries);
    // The new unit stands: the plan has done its work.
    if (CallUnlessFaulted(TFailPoint::RemoveFile, [&] { return ::unlink(NativeName(m_planName).constData()); }) != 0)
        RaiseLastOSError();
    ::close(m_plan);
    m_plan = -1;
    SyncDirectory(GetFileDir(m_planName));
}

void TFileUnit::Undo() noexcept
{
    for (const TEntry &entry : m_entries) {
        if (entry.Action == 'P')
            DeleteFileQuiet(entry.Temp);
    }
    if (m_plan >= 0) {
        // The plan goes last: while it is there, it names the files above.
        if (StillNamed(m_plan, m_planName))
            DeleteFileQuiet(m_planName);
        ::close(m_plan);
        m_plan = -1;
    }
}

void TFileUnit::Apply(const std::vector<TEntry> &entries)
{
    QSet<QString> folders;
    for (const TEntry &entry : entries) {
        folders.insert(GetFileDir(entry.Target));
        if (entry.Action == 'D') {
            const QByteArray target = NativeName(entry.Target);
            const auto remove = [&] { return ::unlink(target.constData()); };
            if (CallUnlessFaulted(TFailPoint::RemoveFile, remove) != 0 && errno != ENOENT)
                RaiseLastOSError();
            continue;
        }
        // A file already in place (by this run or an earlier one) has no
        // temporary file left.
        if (!QFileInfo::exists(entry.Temp))
            continue;
        if (entry.Place == TPlace::KeepLastBackup) {
            // The backup's link has a name the plan implies, so that the
            // next run knows one a kill left behind.
            ReplaceFileKeepingBackup(entry.Temp, entry.Target, BackupLinkName(entry.Temp));
            continue;
        }
        const QByteArray from = NativeName(entry.Temp);
        const QByteArray to = NativeName(entry.Target);
        if (CallUnlessFaulted(TFailPoint::ReplaceFile, [&] { return ::rename(from.constData(), to.constData()); }) != 0)
            RaiseLastOSError();
    }
    for (const QString &folder : folders)
        SyncDirectory(folder);
}

std::vector<TFileUnit::TEntry> TFileUnit::ReadPlan(int plan, const QString &planName, bool &committed)
{
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(plan, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            RaiseLastOSError();
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    committed = false;
    std::vector<TEntry> entries;
    // A line without its line feed was being written when the run stopped:
    // its step was never taken.
    const QList<QByteArray> lines = bytes.left(bytes.lastIndexOf('\n') + 1).split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> words = lines.at(i).split(' ');
        const QByteArray &verb = words.value(0);
        const bool signature = i == 0 && lines.at(i) == PlanSignature;
        if (signature)
            continue;
        if (i > 0 && verb == "commit" && words.size() == 1) {
            committed = true;
        } else if (i > 0 && verb == "put" && words.size() == 4 && words.at(1).size() == 1
                   && QByteArray("RBN").contains(words.at(1).at(0))) {
            entries.push_back({'P', TPlace(words.at(1).at(0)), NameFromPlan(words.at(2)), NameFromPlan(words.at(3))});
        } else if (i > 0 && verb == "delete" && words.size() == 2) {
            entries.push_back({'D', TPlace::Replace, QString(), NameFromPlan(words.at(1))});
        } else {
            throw EFileUnitError(Format(GetMsg(QStringLiteral("FileUnitDamaged")), {planName, int(i + 1)}));
        }
    }
    return entries;
}

void RecoverFileUnit(const QString &mainFile)
{
    const QString planName = FileUnitPlanName(mainFile);
    const QByteArray name = NativeName(planName);
    const int plan = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (plan < 0) {
        if (errno == ENOENT)
            return;
        RaiseLastOSError();
    }
    try {
        if (::flock(plan, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK)
                RaiseBusy(planName);
            RaiseLastOSError();
        }
        // Another program finished it between the open and the lock.
        if (!StillNamed(plan, planName)) {
            ::close(plan);
            return;
        }
        bool committed = false;
        const std::vector<TFileUnit::TEntry> entries = TFileUnit::ReadPlan(plan, planName, committed);
        if (committed) {
            TFileUnit::Apply(entries);
        } else {
            for (const TFileUnit::TEntry &entry : entries) {
                if (entry.Action == 'P' && !DeleteFileQuiet(entry.Temp) && errno != ENOENT)
                    RaiseLastOSError();
            }
        }
        DeleteFileChecked(planName);
        SyncDirectory(GetFileDir(planName));
    } catch (...) {
        ::close(plan);
        throw;
    }
    ::close(plan);
}
