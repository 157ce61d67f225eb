#include "engine/model/usable_cpus.h"

#include <cerrno>
#include <cstddef>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace gc {

namespace {

#if defined(__linux__)
// CPUs in the calling thread's affinity mask, or 0 when it cannot be read.
// The mask is read into a set that grows until it holds every CPU the kernel
// knows of, so a machine with more than CPU_SETSIZE CPUs is counted too.
unsigned affinity_cpu_count() {
    for (int cpus = CPU_SETSIZE; cpus <= (1 << 20); cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (set == nullptr) return 0;
        const std::size_t size = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(size, set);
        const bool read = sched_getaffinity(0, size, set) == 0;
        const int error = errno;
        const int count = read ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (read) return static_cast<unsigned>(count);
        if (error != EINVAL) return 0;
    }
    return 0;
}
#endif

}  // namespace

unsigned usable_cpu_count() {
#if defined(__linux__)
    if (const unsigned n = affinity_cpu_count(); n > 0) return n;
#endif
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

}  // namespace gc
