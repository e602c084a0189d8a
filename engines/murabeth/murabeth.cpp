// Murabeth.dll: FindFactors (placeholder until Pollard-Brent lands).
#include "murabeth.h"

extern "C" ORVANTA_EXPORT void ORVANTA_CALL FindFactors(int64_t value, int32_t **factors)
{
    if (value <= 1) return;
    int32_t n = 0;
    int32_t found[64];
    for (int64_t d = 2; d * d <= value; ++d)
        while (value % d == 0) { found[n++] = (int32_t)d; value /= d; }
    if (value > 1) found[n++] = (int32_t)value;
    if (!DynArraySetLength(factors, n)) return;
    for (int32_t i = 0; i < n; ++i) (*factors)[i] = found[i];
}
