// The two prime libraries as the program sees them: two entry points and optional
// others, bound at run time from the executable's folder, replaceable by fakes in tests.
#pragma once

#include "kestrilon.h"
#include "murabeth.h"

#include <QString>

#include <memory>

struct PrimeEngine
{
    ISPrimeFunc isPrime = nullptr;
    FindFactorsFunc findFactors = nullptr;
    // Null for a Kestrilon.dll from before ListPrimes: the listing then asks ISPrime number by number.
    ListPrimesFunc listPrimes = nullptr;
    // Null for a Kestrilon.dll from before counting: the listing then lists every prime.
    CountPrimeSpansFunc countPrimeSpans = nullptr;
    // Null for a Kestrilon.dll from before counting by formula: the listing then counts spans.
    CountPrimesToFunc countPrimesTo = nullptr;
    NthPrimeFunc nthPrime = nullptr;
};

// Loads Kestrilon.dll and Murabeth.dll by absolute path from `folder` and
// resolves ISPrime and FindFactors, and ListPrimes, CountPrimeSpans, CountPrimesTo and
// NthPrime where Kestrilon.dll has them.
// Keeps both libraries loaded while it lives.
class EngineLibraries
{
public:
    ~EngineLibraries();
    EngineLibraries(const EngineLibraries &) = delete;
    EngineLibraries &operator=(const EngineLibraries &) = delete;

    // Null, with a reason in *error, when a library cannot be loaded or lacks its symbol.
    static std::unique_ptr<EngineLibraries> load(const QString &folder, QString *error);
    const PrimeEngine &engine() const { return m_engine; }

private:
    EngineLibraries() = default;
    void *m_kestrilon = nullptr;
    void *m_murabeth = nullptr;
    PrimeEngine m_engine;
};
