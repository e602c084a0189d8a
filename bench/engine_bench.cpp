// engine_bench: timings of ISPrime, the counting exports and FindFactors, called through symbols
// resolved at run time as the program calls them. Usage: see README.md.
#include <cstdio>
#include <cstring>

int runIsPrimeBench(int argc, char **argv);
int runFindFactorsBench(int argc, char **argv);
int runCountBench(int argc, char **argv);

int main(int argc, char **argv)
{
    const char *which = argc > 1 ? argv[1] : "all";
    int rc = 0;
    if (!std::strcmp(which, "all") || !std::strcmp(which, "isprime"))
        rc |= runIsPrimeBench(argc - 1, argv + 1);
    if (!std::strcmp(which, "all") || !std::strcmp(which, "count"))
        rc |= runCountBench(argc - 1, argv + 1);
    if (!std::strcmp(which, "all") || !std::strcmp(which, "findfactors"))
        rc |= runFindFactorsBench(argc - 1, argv + 1);
    return rc;
}
