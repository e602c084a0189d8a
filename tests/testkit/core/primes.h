// The primes tests expect and the real libraries they list them with: a sieve that owes nothing
// to the code under test, and the build's libraries loaded once for the test program's life.
#pragma once

#include "tasks/engine.h"

#include <QString>

#include <memory>
#include <vector>

namespace testkit {

// The primes from 2 to n, by the sieve of Eratosthenes.
inline std::vector<qint32> sievedPrimes(qint32 n)
{
    std::vector<bool> composite(size_t(std::max(n, 1)) + 1, false);
    std::vector<qint32> primes;
    for (qint64 i = 2; i <= n; ++i) {
        if (composite[size_t(i)])
            continue;
        primes.push_back(qint32(i));
        for (qint64 m = i * i; m <= n; m += i)
            composite[size_t(m)] = true;
    }
    return primes;
}

// The two libraries of the folder, loaded at the first call; null, with the reason warned,
// where they do not load. One folder per test program.
inline const PrimeEngine *librariesOf(const QString &folder)
{
    static const std::unique_ptr<EngineLibraries> libraries = [&folder] {
        QString error;
        auto loaded = EngineLibraries::load(folder, &error);
        if (!loaded)
            qWarning("%s", qPrintable(error));
        return loaded;
    }();
    return libraries ? &libraries->engine() : nullptr;
}

} // namespace testkit
