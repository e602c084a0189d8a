// The slow path of PrimeWindows: windows of other runs, spotting ascending runs,
// sieving windows with libprimesieve, and the deterministic test for the rest.
#include "prime_windows.h"

#include "primality.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace kestrilon {
namespace {

// Numbers from here up are negative int32 values; their bits stay clear.
constexpr uint64_t kValueLimit = uint64_t{1} << 31;

} // namespace

PrimeWindows::~PrimeWindows() = default;

uint8_t PrimeWindows::slowPath(uint32_t n) noexcept
{
    // n is odd here; 1 and the negative values are not prime.
    if (n < 3 || n >= kValueLimit)
        return 0;
    uint8_t verdict;
    // Another run's window, or slot 0 caught in the middle of an update.
    if (lookup(n, verdict))
        return verdict;
    try {
        // Two climbing calls in a row just past a window's end continue its
        // run; a lone stray call there leaves the window alone.
        const uint32_t streak = streakTo(n);
        remember(n, streak);
        if (streak >= 2 && followsAWindow(n)) {
            if (advanceRunTo(n, verdict))
                return verdict;
        } else if (streak >= kRunLength) {
            if (startRunAt(n, verdict))
                return verdict;
        }
    } catch (...) {
        // Out of memory or a primesieve failure: the deterministic test still answers.
    }
    return isPrimeDeterministic(static_cast<int32_t>(n)) ? 1 : 0;
}

bool PrimeWindows::lookup(uint32_t n, uint8_t &verdict) const noexcept
{
    for (const Slot &slot : slots_) {
        if (readSlot(slot, n, verdict))
            return true;
    }
    return false;
}

int PrimeWindows::slotServing(int32_t value) const noexcept
{
    uint8_t verdict;
    for (int i = 0; i < kSlots; ++i) {
        if (readSlot(slots_[i], static_cast<uint32_t>(value), verdict))
            return i;
    }
    return -1;
}

// A value just past the end of a window is the run that window serves going on.
bool PrimeWindows::followsAWindow(uint32_t n) const noexcept
{
    for (const Slot &slot : slots_) {
        const uint32_t end = slot.base.load(std::memory_order_relaxed) + kWindowSpan;
        if (n - end < kAdvanceReach)
            return true;
    }
    return false;
}

// How many slow-path calls in a row, each starting at most kRunStep above
// where the previous one ended, lead to n (capped at kRunLength). Calls are
// remembered by neighbourhood: random callers only overwrite entries, so they
// never build a streak. Lock-free and approximate: a lost update merely delays
// a run a little.
uint32_t PrimeWindows::streakTo(uint32_t n) const noexcept
{
    // Neighbourhoods four steps wide: a run's previous call lies in this one or the one below.
    const uint32_t neighbourhood = n / (4 * kRunStep);
    for (const uint32_t i : {neighbourhood, neighbourhood - 1}) {
        const uint64_t packed = candidates_[i % kCandidates].packed.load(std::memory_order_relaxed);
        const uint32_t last = static_cast<uint32_t>(packed >> 32);
        if (n > last && n - last <= kRunStep)
            return std::min(static_cast<uint32_t>(packed) + 1, kRunLength);
    }
    return 1;
}

// A call with that streak ended at `reached`: ISPrime's at its value, a listing's
// at the last number it tested.
void PrimeWindows::remember(uint32_t reached, uint32_t streak) noexcept
{
    candidates_[reached / (4 * kRunStep) % kCandidates].packed.store(uint64_t{reached} << 32 | streak,
                                                                      std::memory_order_relaxed);
}

bool PrimeWindows::advanceRunTo(uint32_t n, uint8_t &verdict)
{
    const std::lock_guard lock(writerMutex_);
    if (lookup(n, verdict)) // another thread advanced it meanwhile
        return true;
    return advanceRunLocked(n) && lookup(n, verdict);
}

// Under writerMutex_: moves the run whose window ends just below n on.
bool PrimeWindows::advanceRunLocked(uint32_t n)
{
    for (int i = 0; i < kSlots; ++i) {
        const uint32_t end = runs_[i].base + kWindowSpan;
        if (n - end < kAdvanceReach) {
            advance(i, end);
            return true;
        }
    }
    return false;
}

// Moves the run in `slot` on to the window at `base`. A run that advances while
// slot 0 has made no progress since this run's previous window takes slot 0
// over, so a lone run always ends up on the inline path.
void PrimeWindows::advance(int slot, uint32_t base)
{
    fill(base);
    const bool promote = slot != 0 && runs_[0].lastTick < runs_[slot].lastTick;
    showSpare(promote ? 0 : slot, slot, base);
}

// A new run takes slot 0; the window it displaces moves to the slot sieved
// least recently, whose own window is dropped.
bool PrimeWindows::startRunAt(uint32_t n, uint8_t &verdict)
{
    const std::lock_guard lock(writerMutex_);
    if (lookup(n, verdict))
        return true;
    startRunLocked(n);
    return lookup(n, verdict);
}

void PrimeWindows::startRunLocked(uint32_t n)
{
    int victim = 0;
    for (int i = 1; i < kSlots; ++i) {
        if (runs_[i].lastTick < runs_[victim].lastTick)
            victim = i;
    }
    const uint32_t base = n & ~uint32_t{127};
    fill(base);
    showSpare(0, victim, base);
}

int32_t PrimeWindows::listPrimes(int32_t from, int32_t to, int32_t *out, int32_t capacity) noexcept
{
    if (from > to || to < 2)
        return 0;
    int32_t count = 0;
    if (from <= 2)
        out[count++] = 2; // the bitmaps hold odd numbers only
    const uint32_t last = static_cast<uint32_t>(to);
    for (uint32_t n = from <= 3 ? 3 : static_cast<uint32_t>(from) | 1; n <= last && count < capacity;) {
        Piece piece;
        bool read = false;
        for (const Slot &slot : slots_) {
            if ((read = readPrimes(slot, n, last, out + count, capacity - count, piece)))
                break;
        }
        if (!read)
            piece = listFromNewWindow(n, last, out + count, capacity - count);
        count += piece.written;
        n = piece.next;
    }
    return count;
}

// Copies the primes of the slot's window from the odd value n up to last (or the
// window's end) into out, a seqlock read like readSlot's; false when the slot
// does not hold n or changed meanwhile, and then what out received is void.
bool PrimeWindows::readPrimes(const Slot &slot, uint32_t n, uint32_t last, int32_t *out, int32_t capacity,
                              Piece &piece) noexcept
{
    const uint32_t sequence = slot.sequence.load(std::memory_order_acquire);
    const uint32_t base = slot.base.load(std::memory_order_relaxed);
    const uint32_t offset = n - base;
    if (offset >= kWindowSpan)
        return false;
    const SieveWord *bits = slot.bits.load(std::memory_order_relaxed);
    // Bit i stands for offset 2i + 1: the last one read is the last odd offset.
    const uint32_t lastOffset = (std::min(last - base, kWindowSpan - 1) - 1) | 1;
    const uint32_t lastIndex = lastOffset >> 7;
    uint32_t index = offset >> 7;
    uint64_t word = bits[index].load(std::memory_order_relaxed) & (~uint64_t{0} << ((offset >> 1) & 63));
    int32_t written = 0;
    for (;;) {
        if (index == lastIndex)
            word &= ~uint64_t{0} >> (63 - ((lastOffset >> 1) & 63));
        const uint32_t wordBase = base + index * 128 + 1;
        for (; word != 0 && written < capacity; word &= word - 1)
            out[written++] = static_cast<int32_t>(wordBase + 2 * static_cast<uint32_t>(std::countr_zero(word)));
        if (index == lastIndex || written == capacity)
            break;
        word = bits[++index].load(std::memory_order_relaxed);
    }
    std::atomic_thread_fence(std::memory_order_acquire);
    if (slot.sequence.load(std::memory_order_relaxed) != sequence || (sequence & 1))
        return false;
    piece = {written, (base + lastOffset + 1) | 1};
    return true;
}

// The odd value n that no window holds: a window when the listing is a run or
// as long as one, read under the writer lock so that no other run can take it
// away first; a stray range too long for the deterministic test is sieved on
// its own, leaving the windows to the runs; otherwise, or when sieving fails,
// the deterministic test over a short piece.
PrimeWindows::Piece PrimeWindows::listFromNewWindow(uint32_t n, uint32_t last, int32_t *out, int32_t capacity) noexcept
{
    const uint32_t streak = streakTo(n);
    const bool run = streak >= kRunLength || followsAWindow(n);
    if (!run && last - n >= kSieveRange && last - n < kWindowSpan) {
        try {
            const Piece piece = sieveAlone(n, last, out, capacity);
            remember(piece.written == capacity ? static_cast<uint32_t>(out[capacity - 1]) : last, streak);
            return piece;
        } catch (...) {
            // Out of memory or a primesieve failure: the deterministic test still answers.
        }
    }
    if (run || last - n >= kSieveRange) {
        try {
            const std::lock_guard lock(writerMutex_);
            uint8_t verdict;
            if (!lookup(n, verdict) && !advanceRunLocked(n))
                startRunLocked(n);
            Piece piece;
            for (const Slot &slot : slots_) {
                if (readPrimes(slot, n, last, out, capacity, piece))
                    return piece;
            }
        } catch (...) {
            // Out of memory or a primesieve failure: the deterministic test still answers.
        }
    }
    const uint32_t end = std::min(last, n + kSieveRange);
    Piece piece;
    uint32_t v = n;
    for (; v <= end && piece.written < capacity; v += 2) {
        if (isPrimeDeterministic(static_cast<int32_t>(v)))
            out[piece.written++] = static_cast<int32_t>(v);
    }
    // A full buffer ends the call at its last prime; the caller goes on from there.
    remember(piece.written == capacity ? v - 2 : end, streak);
    piece.next = v;
    return piece;
}

// The primes of the odd value n up to last, sieved for this call alone: a few
// hundred microseconds for the 4096 primes of a prime list's block, where a
// window would sieve a million numbers and move a run's window aside.
PrimeWindows::Piece PrimeWindows::sieveAlone(uint32_t n, uint32_t last, int32_t *out, int32_t capacity)
{
    primesieve::iterator primes(n, last);
    Piece piece;
    for (uint64_t prime = primes.next_prime(); prime <= last && piece.written < capacity; prime = primes.next_prime())
        out[piece.written++] = static_cast<int32_t>(prime);
    // A full buffer ends the call at its last prime; the caller goes on from there.
    piece.next = piece.written == capacity ? static_cast<uint32_t>(out[capacity - 1]) + 2 : last + 1;
    return piece;
}

// Shows the freshly sieved spare, a window at `base`, in `slot`. When `from`
// differs, the run in `from` moves to `slot` first and the window `slot`
// showed moves to `from`. The bitmap the run showed before becomes the spare.
void PrimeWindows::showSpare(int slot, int from, uint32_t base)
{
    if (from != slot)
        std::swap(runs_[slot], runs_[from]);
    Run &run = runs_[slot];
    std::swap(run.buffer, spare_);
    run.base = base;
    run.lastTick = ++tick_;
    // The displaced window reappears in `from` before `slot` changes.
    if (from != slot)
        publish(from);
    publish(slot);
}

// Sieves the window at `base` into spare_, which no slot shows. Readers that
// loaded an old pointer to it may still read it, so every store is atomic.
void PrimeWindows::fill(uint32_t base)
{
    if (!spare_)
        spare_ = std::make_unique<SieveWord[]>(kWindowWords);
    SieveWord *bitmap = spare_.get();
    // Pairs with the readers' acquire fence: a reader that sees any of the
    // stores below also sees the counter change that retired this bitmap.
    std::atomic_thread_fence(std::memory_order_release);
    if (!primes_)
        primes_ = std::make_unique<primesieve::iterator>();
    if (resumeAt_ != base) {
        resumeAt_ = kNotPositioned;
        // A stop hint of one window keeps a jump cheap; going on past it costs no more.
        primes_->jump_to(std::max<uint64_t>(base, 3), uint64_t{base} + kWindowSpan); // 2 has no bit
        pendingPrime_ = primes_->next_prime();
    }
    resumeAt_ = kNotPositioned; // until the window is complete

    const uint64_t windowEnd = uint64_t{base} + kWindowSpan;
    const uint64_t end = std::min(windowEnd, kValueLimit);
    uint64_t prime = pendingPrime_;
    uint32_t index = 0;
    uint64_t word = 0;
    while (prime < end) {
        const uint32_t offset = static_cast<uint32_t>(prime - base);
        for (const uint32_t wordIndex = offset >> 7; index < wordIndex; word = 0)
            bitmap[index++].store(word, std::memory_order_relaxed);
        word |= uint64_t{1} << ((offset >> 1) & 63);
        prime = primes_->next_prime();
    }
    for (; index < kWindowWords; word = 0)
        bitmap[index++].store(word, std::memory_order_relaxed);

    pendingPrime_ = prime;
    if (end == windowEnd)
        resumeAt_ = windowEnd;
    windowsSieved_.fetch_add(1, std::memory_order_relaxed);
}

void PrimeWindows::publish(int slot) noexcept
{
    Slot &s = slots_[slot];
    const uint32_t sequence = s.sequence.load(std::memory_order_relaxed);
    s.sequence.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    s.base.store(runs_[slot].base, std::memory_order_relaxed);
    const SieveWord *bits = runs_[slot].buffer ? runs_[slot].buffer.get() : kNoPrimes;
    s.bits.store(bits, std::memory_order_relaxed);
    s.sequence.store(sequence + 2, std::memory_order_release);
}

} // namespace kestrilon
