// How many CPUs the engine's worker threads may share.
#pragma once

namespace gc {

// The number of CPUs this process may run on: the CPUs in its affinity mask
// where the system keeps one (so `taskset` and a container's CPU set are
// honoured), else the number of hardware threads; at least 1. Read afresh at
// every call, as the mask can change while the program runs.
unsigned usable_cpu_count();

}  // namespace gc
