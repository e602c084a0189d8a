// A Kestrilon.dll from before ListPrimes: ISPrime alone, by trial division.
#include "kestrilon.h"

extern "C" ORVANTA_EXPORT uint8_t ORVANTA_CALL ISPrime(int32_t value)
{
    if (value < 2)
        return 0;
    for (int32_t d = 2; int64_t(d) * d <= value; ++d) {
        if (value % d == 0)
            return 0;
    }
    return 1;
}
