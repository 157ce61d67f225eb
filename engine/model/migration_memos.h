// What the band migrations of a batch can share while the flow tables stay
// as they are: the holdup-time segments of the level temperatures and the
// steps of heating ramps entered the same way.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/state/indexed.h"
#include "engine/state/numerics.h"

namespace gc {

using LevelArray = Indexed<double, 1, kLevels>;

// The holdup-time segment (find_holdup_time_segment) of each level
// temperature, looked up once for all the migrations of a batch instead of at
// every level entry of every migration. Valid only while the flow tables stay
// as they were at the first lookup: its owner keeps it for migrations between
// two flow computations. A level whose temperature changed is looked up anew.
class LevelSegmentMemo {
   public:
    // As find_holdup_time_segment(T, slope, intercept, segment) for the level.
    void find(long level, ext T, double& slope, double& intercept, long& segment);

   private:
    struct Entry {
        bool known = false;
        bool found = false;
        ext temperature = 0;
        double slope = 0;
        double intercept = 0;
        long segment = 0;
    };
    Indexed<Entry, 1, kLevels> entries_{};
};

// The steps of heating ramps, kept for migrations that enter a ramp in the
// same way: the same solute, rate, temperatures, holdup factor and holdup
// line. Until the band comes near the outlet, a step's size, temperatures,
// retention factor, holdup time and advance do not depend on how far the band
// has come or when, so a hold fit, which migrates one solute again and again
// with only an earlier hold changed, takes them from here and only adds them
// up. A step whose size followed the band's position ends the ramp's use of
// the record. Valid only while the flow tables stay as they were at the first
// migration, like LevelSegmentMemo.
class RampStepMemo {
   public:
    // The state of a migration where a ramp starts.
    struct Start {
        ext a, b, rate, temp_now, temp_next, holdup_factor, slope, intercept, lower, upper;
        long segment;
        // Equal values of equal sign: bit for bit the same, NaN never.
        bool same_as(const Start& other) const;
        std::uint64_t fingerprint() const;
    };
    // The state after the position-independent part of one step.
    // `plain` marks a step after which the step size stayed, the ramp went
    // on and the step limit was not reached.
    struct Step {
        ext dt, weight, temp_w, temp_now, k, tm, dz, slope, intercept, lower, upper;
        long m, segment, steps;
        bool plain;
    };
    // What adding up a kept step reads, kept apart from the rest of it so
    // that a replay of many steps streams through a fraction of the memory.
    struct Advance {
        ext dz, dt;
        bool plain;
    };
    // The steps of one ramp start; entry i of `advances` belongs to step i.
    class Steps {
       public:
        std::size_t size() const { return steps_.size(); }
        const Step& operator[](std::size_t i) const { return steps_[i]; }
        const Advance* advances() const { return advances_.data(); }
        void push_back(const Step& step) {
            steps_.push_back(step);
            advances_.push_back({step.dz, step.dt, step.plain});
            if (!(step.dz >= 0)) forward_ = false;
        }
        // Every step advances the band or leaves it where it was (no step
        // moves it back, none is NaN): its position never decreases.
        bool forward() const { return forward_; }
        // The last step is plain (see Step).
        void mark_last_plain() {
            steps_.back().plain = true;
            advances_.back().plain = true;
        }
        void clear() {
            steps_.clear();
            advances_.clear();
            forward_ = true;
        }

       private:
        std::vector<Step> steps_;
        std::vector<Advance> advances_;
        bool forward_ = true;
    };
    // The steps kept for a ramp start, to be taken and added to; none the
    // first time a start is seen (a ramp entered once is not worth keeping).
    // A record stays where it is until the memo, when full, gives its place
    // to a new start.
    Steps* steps_from(const Start& start);
    // Forgets every start, as a new memo would, keeping the memory of the
    // records for the next ones.
    void clear();

   private:
    static constexpr std::size_t kRecords = 16;
    struct Record {
        Start start;
        std::uint64_t fingerprint;
        Steps steps;
        bool seen_before;
    };
    std::vector<Record> records_;  // the first used_ are in use
    std::size_t used_ = 0;
    std::size_t oldest_ = 0;
};

}  // namespace gc
