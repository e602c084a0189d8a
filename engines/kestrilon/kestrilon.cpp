// Kestrilon.dll: exports ISPrime, answered by one process-wide set of sieved
// windows (see prime_windows.h) with a deterministic test behind it.
#include "kestrilon.h"

#include "prime_windows.h"

namespace {

// Constant-initialised, so no constructor runs when the library is loaded; the
// bitmaps and the prime iterator are allocated when the first run starts, and
// freed when the library is unloaded.
constinit kestrilon::PrimeWindows g_windows;

} // namespace

extern "C" ORVANTA_EXPORT uint8_t ORVANTA_CALL ISPrime(int32_t value)
{
    return g_windows.isPrime(value);
}
