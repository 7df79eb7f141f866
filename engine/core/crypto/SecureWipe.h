// Clearing memory that held passwords or keys. A plain memset before a
// free is dead to the optimiser and may be dropped; the volatile writes
// here are not.
#pragma once

#include <cstddef>

namespace tolvane::crypto {

inline void SecureWipe(void *p, size_t n)
{
    volatile unsigned char *v = static_cast<volatile unsigned char *>(p);
    while (n--)
        *v++ = 0;
}

}  // namespace tolvane::crypto
