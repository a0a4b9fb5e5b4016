#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant is a finding: say which one and abort, so libFuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, #cond);      \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

#include <QString>
#include <unistd.h>

// Scratch files go to memory where a tmpfs is at hand: the targets write files per input.
inline QString fuzzTempTemplate()
{
    return ::access("/dev/shm", W_OK) == 0 ? QStringLiteral("/dev/shm/tagloom-fuzz-XXXXXX")
                                           : QStringLiteral("/tmp/tagloom-fuzz-XXXXXX");
}
