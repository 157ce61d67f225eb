/*
 * Shares lookups and ramp steps between the migrations of a batch. LevelSegmentMemo::find keeps
 * one entry per clamped level and repeats find_holdup_time_segment only when that level's
 * temperature is not the one stored. RampStepMemo::steps_from matches a start first by
 * fingerprint, then by same_as. On a match it marks the record seen and returns its steps;
 * otherwise it claims a record, reusing them in turn once all are taken, and returns null.
 */
#include "engine/model/migration_memos.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/model/flow_model.h"

namespace gc {

void LevelSegmentMemo::find(long level, ext T, double& slope, double& intercept, long& segment) {
    // Levels outside 1..kLevels share the entry at the nearest end, so level 0 and level 1 use one
    // entry.
    Entry& e = entries_[std::clamp<long>(level, 1, kLevels)];
    // The negated comparison also counts a NaN temperature as changed, so a NaN is looked up on
    // every call.
    if (!e.known || !(e.temperature == T)) {
        // A found segment is at least 2: 0 marks a lookup that found none.
        double found_slope = 0;
        double found_intercept = 0;
        long found_segment = 0;
        find_holdup_time_segment(T, found_slope, found_intercept, found_segment);
        e = {true, found_segment != 0, T, found_slope, found_intercept, found_segment};
    }
    // When no segment was found, the caller's outputs are left as they were.
    if (!e.found) return;
    slope = e.slope;
    intercept = e.intercept;
    segment = e.segment;
}

namespace {

bool same_value(ext x, ext y) {
    // 0.0 == -0.0 holds, so only the sign test tells the two apart.
    return x == y && std::signbit(x) == std::signbit(y);
}

}  // namespace

bool RampStepMemo::Start::same_as(const Start& o) const {
    return same_value(a, o.a) && same_value(rate, o.rate) && same_value(temp_now, o.temp_now) &&
           same_value(b, o.b) && same_value(temp_next, o.temp_next) &&
           same_value(holdup_factor, o.holdup_factor) && same_value(slope, o.slope) &&
           same_value(intercept, o.intercept) && same_value(lower, o.lower) && same_value(upper, o.upper) &&
           segment == o.segment;
}

std::uint64_t RampStepMemo::Start::fingerprint() const {
    // Equal starts have equal fingerprints; most unequal ones differ in
    // the solute's prefactor or the rate.
    return std::bit_cast<std::uint64_t>(static_cast<double>(a)) ^
           std::bit_cast<std::uint64_t>(static_cast<double>(rate)) * 0x9E3779B97F4A7C15ULL ^
           static_cast<std::uint64_t>(segment);
}

RampStepMemo::Steps* RampStepMemo::steps_from(const Start& start) {
    const std::uint64_t print = start.fingerprint();
    for (std::size_t i = 0; i < used_; ++i) {
        Record& r = records_[i];
        if (r.fingerprint != print || !r.start.same_as(start)) continue;
        r.seen_before = true;
        return &r.steps;
    }
    // Reserved once, so a record handed out stays where it is.
    if (records_.empty()) records_.reserve(kRecords);
    Record* r = nullptr;
    if (used_ < kRecords) {
        if (used_ == records_.size()) records_.emplace_back();
        r = &records_[used_++];
    } else {
        r = &records_[oldest_];
        // Once the memo is full, records are overwritten in the order 0, 1, …, 15, 0, so the one
        // filled longest ago goes first.
        oldest_ = (oldest_ + 1) % kRecords;
    }
    r->start = start;
    r->fingerprint = print;
    // The old steps are dropped, so the next call with this start gets this emptied Steps.
    r->steps.clear();
    r->seen_before = false;
    return nullptr;
}

void RampStepMemo::clear() {
    used_ = 0;
    oldest_ = 0;
}

}  // namespace gc
