#include "support/AddressSpace.h"

#include <QFile>

#include <unistd.h>

bool CanBoundAddressSpace()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

namespace {

// The address space the process takes now: the first figure of
// /proc/self/statm, in pages.
qint64 AddressSpaceInUse()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/statm");
    return statm.readLine().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
}

} // namespace

TAddressSpaceBound::TAddressSpaceBound(qint64 headroom)
{
    getrlimit(RLIMIT_AS, &m_before);
    rlimit bound = m_before;
    bound.rlim_cur = rlim_t(AddressSpaceInUse() + headroom);
    if (setrlimit(RLIMIT_AS, &bound) != 0)
        qFatal("cannot bound the address space");
}

TAddressSpaceBound::~TAddressSpaceBound()
{
    setrlimit(RLIMIT_AS, &m_before);
}

void BoundChildAddressSpace(rlim_t bytes)
{
    const rlimit bound{bytes, bytes};
    setrlimit(RLIMIT_AS, &bound);
}
