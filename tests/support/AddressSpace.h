#pragma once
// A bound on a process's address space (RLIMIT_AS), as on a machine with
// less memory: for the tests of what the program does when memory runs out
// and of files that must not make it grow. No such bound can be set under
// AddressSanitizer, whose shadow memory takes terabytes of address space
// from the start.

#include <QtGlobal>

#include <sys/resource.h>

// Whether this build can bound a process's address space.
[[nodiscard]] bool CanBoundAddressSpace();

// Bounds this process's address space to what it takes now and Headroom
// bytes more while the object lives; the limit before is put back after.
class TAddressSpaceBound
{
public:
    explicit TAddressSpaceBound(qint64 headroom);
    ~TAddressSpaceBound();
    TAddressSpaceBound(const TAddressSpaceBound &) = delete;
    TAddressSpaceBound &operator=(const TAddressSpaceBound &) = delete;

private:
    rlimit m_before{};
};

// Bounds the address space of the child process this is called in to Bytes:
// for QProcess::setChildProcessModifier, between fork and exec, and safe
// there (a system call and nothing else).
void BoundChildAddressSpace(rlim_t bytes);
