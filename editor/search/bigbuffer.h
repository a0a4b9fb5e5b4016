#pragma once

#include <QByteArray>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <cstdint>

namespace bigbuffer {

/**
 * A buffer of size bytes, not filled in, for a result that is written once from start to
 * end. Megabytes of fresh memory cost a page fault every 4 KB, which takes longer than
 * writing them; the kernel is asked to back such a buffer with 2 MB pages where it can.
 */
inline QByteArray uninitialized(qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
    if (size >= qsizetype(4 * kHuge)) {
        const auto begin = reinterpret_cast<std::uintptr_t>(out.data());
        const std::uintptr_t from = (begin + kHuge - 1) & ~(kHuge - 1);
        const std::uintptr_t to = (begin + std::uintptr_t(size)) & ~(kHuge - 1);
        // Advice only: where the kernel does not follow it, nothing changes.
        if (to > from)
            madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
    }
#endif
    return out;
}

} // namespace bigbuffer
