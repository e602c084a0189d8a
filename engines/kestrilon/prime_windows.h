// Sieved windows that answer ascending runs of primality queries at the cost of
// reading one bit, shared by all threads without locks on the read side.
#pragma once

#include <primesieve/iterator.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace kestrilon {

inline constexpr uint32_t kWindowSpan = uint32_t{1} << 20;    // numbers per window
inline constexpr uint32_t kWindowWords = kWindowSpan / 128;    // 64 odd numbers per word

using SieveWord = std::atomic<uint64_t>;

// What an unused slot shows: a window above INT32_MAX, where only negative
// values land and every bit is rightly clear. Never written, so it stays in
// untouched .bss.
inline constexpr uint32_t kUnusedBase = uint32_t{1} << 31;
inline constinit SieveWord kNoPrimes[kWindowWords]{};

// A few windows of kWindowSpan consecutive numbers, each an odd-only bitmap.
// Slot 0 serves the most recent ascending run and is read inline by isPrime();
// the other slots keep windows of runs that other threads may still be walking.
//
// Readers never lock: every slot is a seqlock (sequence counter, base, bitmap
// pointer) and a reader accepts a bit only when the counter was even and
// unchanged around the read. Writers (run start, advance) hold writerMutex_,
// sieve into a spare bitmap that no slot shows, then swap it into a slot. The
// kSlots + 1 bitmaps are freed only with the object, so a stale pointer always
// points at valid memory; what is read there is discarded by the counter check.
class PrimeWindows {
public:
    static constexpr int kSlots = 4;

    // Constant-initialisable, so a global instance costs no start-up work; the
    // bitmaps are allocated when the first run starts.
    constexpr PrimeWindows() noexcept = default;
    ~PrimeWindows();
    PrimeWindows(const PrimeWindows &) = delete;
    PrimeWindows &operator=(const PrimeWindows &) = delete;

    // 1 for a prime, 0 otherwise, for every int32 value.
    uint8_t isPrime(int32_t value) noexcept
    {
        const uint32_t n = static_cast<uint32_t>(value);
        if (!(n & 1))
            return n == 2;
        uint8_t verdict;
        if (readSlot(slots_[0], n, verdict)) [[likely]]
            return verdict;
        return slowPath(n);
    }

    // The primes from..to, ascending, into out[0..capacity-1]; returns how many.
    // ListPrimes's contract for capacity > 0 and a non-null out.
    int32_t listPrimes(int32_t from, int32_t to, int32_t *out, int32_t capacity) noexcept;

    // Slot whose window answers the odd value, or -1 when no window holds it.
    int slotServing(int32_t value) const noexcept;
    // Windows sieved so far (run starts and advances).
    uint64_t windowsSieved() const noexcept { return windowsSieved_.load(std::memory_order_relaxed); }

private:
    // The reader-visible part of a slot, in one cache line.
    struct alignas(64) Slot {
        std::atomic<uint32_t> sequence{0};
        std::atomic<uint32_t> base{kUnusedBase}; // even; bit i stands for base + 2i + 1
        std::atomic<const SieveWord *> bits{kNoPrimes};
    };

    // The writer's view of a slot, touched only under writerMutex_.
    struct Run {
        std::unique_ptr<SieveWord[]> buffer; // the bitmap the slot shows (none: kNoPrimes)
        uint32_t base = kUnusedBase;
        uint64_t lastTick = 0; // writer event counter at its last sieve
    };

    // A recent slow-path value and how many values in a row climbed to it.
    struct alignas(64) Candidate {
        std::atomic<uint64_t> packed{0}; // value << 32 | streak
    };

    static constexpr uint64_t kNotPositioned = UINT64_MAX;
    static constexpr int kCandidates = 16;
    static constexpr uint32_t kRunStep = 64;        // largest gap between calls of one run
    static constexpr uint32_t kRunLength = 8;       // climbing slow-path calls that start a run
    static constexpr uint32_t kAdvanceReach = 1024; // how far past its end a window follows a run
    // A listed range this long is sieved: testing its odd numbers one by one
    // would cost more. Up to a window's span it is sieved alone, unless a run
    // reaches it; a longer one gets a window at once.
    static constexpr uint32_t kSieveRange = 1 << 13;

    // Primes written by one piece of a listing, and the odd value it goes on with.
    struct Piece {
        int32_t written = 0;
        uint32_t next = 0;
    };

    [[gnu::always_inline]] static bool readSlot(const Slot &slot, uint32_t n, uint8_t &verdict) noexcept
    {
        const uint32_t sequence = slot.sequence.load(std::memory_order_acquire);
        const uint32_t offset = n - slot.base.load(std::memory_order_relaxed);
        if (offset >= kWindowSpan) [[unlikely]]
            return false;
        const uint64_t word = slot.bits.load(std::memory_order_relaxed)[offset >> 7].load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (slot.sequence.load(std::memory_order_relaxed) != sequence || (sequence & 1)) [[unlikely]]
            return false;
        verdict = static_cast<uint8_t>((word >> ((offset >> 1) & 63)) & 1);
        return true;
    }

    [[gnu::noinline]] uint8_t slowPath(uint32_t n) noexcept;
    bool lookup(uint32_t n, uint8_t &verdict) const noexcept;
    bool followsAWindow(uint32_t n) const noexcept;
    uint32_t streakTo(uint32_t n) const noexcept;
    void remember(uint32_t reached, uint32_t streak) noexcept;
    bool advanceRunTo(uint32_t n, uint8_t &verdict);
    bool startRunAt(uint32_t n, uint8_t &verdict);
    bool advanceRunLocked(uint32_t n);
    void startRunLocked(uint32_t n);
    static bool readPrimes(const Slot &slot, uint32_t n, uint32_t last, int32_t *out, int32_t capacity,
                           Piece &piece) noexcept;
    Piece listFromNewWindow(uint32_t n, uint32_t last, int32_t *out, int32_t capacity) noexcept;
    static Piece sieveAlone(uint32_t n, uint32_t last, int32_t *out, int32_t capacity);
    void advance(int slot, uint32_t base);
    void showSpare(int slot, int from, uint32_t base);
    void fill(uint32_t base);
    void publish(int slot) noexcept;

    Slot slots_[kSlots];
    Candidate candidates_[kCandidates];

    std::mutex writerMutex_;
    Run runs_[kSlots];
    std::unique_ptr<SieveWord[]> spare_;
    uint64_t tick_ = 0;
    // One prime iterator for all runs: jumping it to another run's window costs
    // little more than going on, and each iterator holds a few hundred KiB.
    std::unique_ptr<primesieve::iterator> primes_;
    uint64_t resumeAt_ = kNotPositioned; // base of the window primes_ can go on with
    uint64_t pendingPrime_ = 0;          // first prime >= resumeAt_, already taken from primes_
    std::atomic<uint64_t> windowsSieved_{0};
};

} // namespace kestrilon
