/* Kestrilon.dll's exports called by a plain C caller whose address space may grow by little
   more than it already holds: each keeps its word and returns, none ends the process. */
#define _GNU_SOURCE
#include "kestrilon.h"

#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

enum { kCapacity = 1 << 17, kRunLength = 20000, kSkip = 77 };

/* In .bss, so mapped before the limit is taken. */
static int32_t g_limited[kCapacity];
static int32_t g_unlimited[kCapacity];

/* One call of an export: its result, and what it wrote in out[0..result-1] when it writes. */
typedef int32_t (*Call)(int32_t *out);

static int32_t ascendingRun(int32_t *out)
{
    for (int32_t k = 0; k < kRunLength; ++k)
        out[k] = ISPrime(2000000000 + k);
    return kRunLength;
}

static int32_t listLongRange(int32_t *out)
{
    return ListPrimes(2000000000, 2000000000 + (1 << 21), out, kCapacity);
}

static int32_t listStrayRange(int32_t *out)
{
    return ListPrimes(2000000000, 2000000000 + (1 << 14), out, kCapacity);
}

static int32_t countAll(int32_t *out)
{
    (void)out;
    return CountPrimes(2, INT32_MAX);
}

static int32_t countSpans(int32_t *out)
{
    return CountPrimeSpans(1 << 30, INT32_MAX, 1 << 22, out, 64);
}

static int32_t countByFormula(int32_t *out)
{
    (void)out;
    return CountPrimesTo(INT32_MAX);
}

static int32_t lastByRank(int32_t *out)
{
    (void)out;
    return NthPrime(KESTRILON_PRIMES_IN_INT32);
}

/* mayFail: KESTRILON_FAILED is its word when memory runs out; otherwise only the answer it
   gives without the limit is. */
static const struct {
    const char *name;
    Call call;
    int writes;
    int mayFail;
} kCases[] = {
    {"ISPrime, an ascending run", ascendingRun, 1, 0},
    {"ListPrimes, a range longer than a window", listLongRange, 1, 0},
    {"ListPrimes, a stray range", listStrayRange, 1, 0},
    {"CountPrimes, all of int32", countAll, 0, 1},
    {"CountPrimeSpans, 64 spans", countSpans, 1, 1},
    {"CountPrimesTo, all of int32", countByFormula, 0, 1},
    {"NthPrime, the last of int32", lastByRank, 0, 1},
};

/* How far the address space may grow: room for no new thread, for one thread's stack (it
   starts, then cannot allocate), or for a few. */
static const struct {
    const char *name;
    int stacks;
    long slack;
} kBudgets[] = {
    {"no thread", 0, 64 << 10},
    {"one thread", 1, 64 << 10},
    {"four threads", 4, 1 << 20},
};

static long mappedBytes(void)
{
    FILE *status = fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kib = -1;
    while (fgets(line, sizeof line, status)) {
        if (strncmp(line, "VmSize:", 7) == 0)
            kib = atol(line + 7);
    }
    fclose(status);
    return kib < 0 ? -1 : kib * 1024;
}

/* What a thread started with the default attributes maps: its stack and guard page. */
static long threadBytes(void)
{
    pthread_attr_t attr;
    size_t stack = 0, guard = 0;
    if (pthread_getattr_default_np(&attr) != 0)
        return -1;
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_getguardsize(&attr, &guard);
    pthread_attr_destroy(&attr);
    return (long)(stack + guard);
}

/* In the child: 0 when the call under the limit kept its word. */
static int callLimited(int c, int b)
{
    struct rlimit limit;
    const long held = mappedBytes();
    const long thread = threadBytes();
    if (held < 0 || thread < 0 || getrlimit(RLIMIT_AS, &limit) != 0) {
        fprintf(stderr, "cannot measure the address space\n");
        return 2;
    }
    const rlim_t before = limit.rlim_cur;
    const rlim_t wanted = (rlim_t)(held + kBudgets[b].stacks * thread + kBudgets[b].slack);
    limit.rlim_cur = limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted ? limit.rlim_max : wanted;
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        fprintf(stderr, "cannot limit the address space\n");
        return 2;
    }
    const int32_t got = kCases[c].call(g_limited);
    limit.rlim_cur = before;
    setrlimit(RLIMIT_AS, &limit);

    if (kCases[c].mayFail && got == KESTRILON_FAILED) {
        printf("%s, room for %s: KESTRILON_FAILED\n", kCases[c].name, kBudgets[b].name);
        return 0;
    }
    const int32_t want = kCases[c].call(g_unlimited);
    if (got != want || (kCases[c].writes && got > 0 && memcmp(g_limited, g_unlimited, sizeof(int32_t) * got) != 0)) {
        fprintf(stderr, "%s, room for %s: returned %d, %d without the limit%s\n", kCases[c].name,
                kBudgets[b].name, got, want, got == want ? ", and other values" : "");
        return 1;
    }
    printf("%s, room for %s: answered\n", kCases[c].name, kBudgets[b].name);
    return 0;
}

int main(void)
{
#ifdef __SANITIZE_ADDRESS__
    printf("AddressSanitizer maps its shadow memory: no address-space limit can be taken\n");
    return kSkip;
#endif
    int failures = 0;
    for (int b = 0; b < (int)(sizeof kBudgets / sizeof kBudgets[0]); ++b) {
        for (int c = 0; c < (int)(sizeof kCases / sizeof kCases[0]); ++c) {
            fflush(stdout);
            const pid_t child = fork();
            if (child == 0) {
                const int kept = callLimited(c, b);
                fflush(stdout);
                _exit(kept);
            }
            int status = 0;
            if (child < 0 || waitpid(child, &status, 0) != child) {
                perror("fork");
                return 2;
            }
            if (WIFSIGNALED(status)) {
                fprintf(stderr, "%s, room for %s: ended by signal %d\n", kCases[c].name, kBudgets[b].name,
                        WTERMSIG(status));
                ++failures;
            } else if (WEXITSTATUS(status) != 0) {
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
