#include "signal/TruncatedSine.h"

#include "audio/WideVectors.h"

// The polynomial over many phases takes the processor's wider vectors where it has them.
// Only multiplications, additions and their like, each rounded on its own (no fused
// multiply-add), so every width gives the same values to the bit.

PALD_WITH_WIDE_VECTORS
void TruncatedSine::approximateAll(const double *x, double *out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = approximate(x[i]);
}
