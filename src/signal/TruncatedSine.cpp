#include "signal/TruncatedSine.h"

// The polynomial over many phases takes the processor's wider vectors where it has them,
// chosen when the program loads, so the same build still runs on processors without them.
// Only multiplications, additions and their like, each rounded on its own (no fused
// multiply-add), so every width gives the same values to the bit.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
#define PALD_WITH_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define PALD_WITH_WIDE_VECTORS
#endif

PALD_WITH_WIDE_VECTORS
void TruncatedSine::approximateAll(const double *x, double *out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = approximate(x[i]);
}
