// CpuPin: keeps a benchmark and the commands it starts on one CPU, since the
// CPUs of a virtual machine can differ widely in speed.
#pragma once

#include <sched.h>

namespace bench {

// Pins this thread (and the children it starts) to the CPU it runs on, and
// restores the previous affinity when it goes.
class CpuPin {
public:
    explicit CpuPin(bool enabled)
    {
        if (!enabled || sched_getaffinity(0, sizeof previous_, &previous_) != 0)
            return;
        cpu_ = sched_getcpu();
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu_, &one);
        if (sched_setaffinity(0, sizeof one, &one) != 0)
            cpu_ = -1;
    }
    ~CpuPin()
    {
        if (cpu_ >= 0)
            sched_setaffinity(0, sizeof previous_, &previous_);
    }
    int cpu() const { return cpu_; }

private:
    cpu_set_t previous_{};
    int cpu_ = -1;
};

} // namespace bench
