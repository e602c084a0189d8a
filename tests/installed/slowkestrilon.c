/* A Kestrilon.dll that answers right but slowly, and only by ISPrime: a listing then takes
   long enough for a person to stop it. It waits by the clock, not by sleeping, so that the
   window still gets its turn every few milliseconds. */
#include "honestprimes.h"
#include "kestrilon.h"

#include <time.h>

static int64_t nowNs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

ORVANTA_EXPORT uint8_t ORVANTA_CALL ISPrime(int32_t value)
{
    const int64_t until = nowNs() + 10000;
    while (nowNs() < until) {
    }
    return isPrimeHonestly(value);
}
