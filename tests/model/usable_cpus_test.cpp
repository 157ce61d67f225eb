// The count of CPUs the worker threads may share follows the affinity mask
// (what `taskset` or a container's CPU set leaves), not the machine's size.
#include "engine/model/usable_cpus.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <sched.h>
#endif

#include <vector>

namespace {

#if defined(__linux__)

// Restores the calling thread's affinity mask when the test ends.
class AffinityGuard {
public:
    AffinityGuard() { ok_ = sched_getaffinity(0, sizeof saved_, &saved_) == 0; }
    ~AffinityGuard() {
        if (ok_) sched_setaffinity(0, sizeof saved_, &saved_);
    }
    bool ok() const { return ok_; }
    const cpu_set_t& saved() const { return saved_; }

private:
    cpu_set_t saved_{};
    bool ok_ = false;
};

TEST(UsableCpus, FollowTheAffinityMask) {
    const AffinityGuard guard;
    ASSERT_TRUE(guard.ok());
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &guard.saved())) allowed.push_back(cpu);
    ASSERT_FALSE(allowed.empty());
    EXPECT_EQ(gc::usable_cpu_count(), allowed.size());

    // Masks made of the CPUs this test may use: the first, the first and the
    // last (not neighbours), and all of them.
    const std::vector<std::vector<int>> masks = {
        {allowed.front()}, {allowed.front(), allowed.back()}, allowed};
    for (const std::vector<int>& cpus : masks) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (const int cpu : cpus) CPU_SET(cpu, &set);
        ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
        EXPECT_EQ(gc::usable_cpu_count(), static_cast<unsigned>(CPU_COUNT(&set)))
            << "first CPU " << cpus.front() << ", " << cpus.size() << " named";
    }
}

#endif

}  // namespace
