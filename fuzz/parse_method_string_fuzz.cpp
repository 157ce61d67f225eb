// libFuzzer target of the method-string parser: any bytes as one method
// string. After each parse the indices the engine uses afterwards must lie in
// their ranges (slot 1..12, pressure units 0..3, list and level counts inside
// their tables), the outcome must agree with the records, and the builder must
// describe whatever the parse left without reading outside an array.
//
// The records live across inputs (a fresh start-up per input would slow the
// run a hundredfold); the invariants hold whatever an earlier input stored.
//
// Built and run by scripts/run-fuzz.sh with -fsanitize=fuzzer,address,undefined
// and bounds-checked indexing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/state/records.h"
#include "engine/strings/method_string_builder.h"
#include "engine/strings/method_string_parser.h"

namespace {

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken after the parse: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gc::allocate_engine_records();
    gc::records().colvar.current_column = 5;  // as the window leaves it after start-up
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gc::EngineRecords& r = gc::records();
    r.colvar.method_string_buffer.assign(reinterpret_cast<const char*>(data), size);

    const gc::MethodStringParseOutcome outcome = gc::parse_method_string();

    const gc::MainState& ms = r.main_state;
    const gc::ParseWork& pw = r.parse_work;
    require(r.colvar.current_column >= 1 && r.colvar.current_column <= 12, "slot within 1..12");
    require(ms.pressure_unit_mt >= 0 && ms.pressure_unit_mt <= 3, "method-translation unit within 0..3");
    require(ms.pressure_unit_fc >= 0 && ms.pressure_unit_fc <= 3, "flow-calculator unit within 0..3");
    require(r.colvar.ramp_set_index >= -250 && r.colvar.ramp_set_index <= 1000,
            "ramp number within -250..1000");
    require(r.rt_list.rt_list_count >= 0 && r.rt_list.rt_list_count <= 300, "retention times within 0..300");
    require(ms.solute_count[1] >= 0 && ms.solute_count[1] <= 300, "list entries within 0..300");
    require(ms.oven_level_count[1] >= 0 && ms.oven_level_count[1] <= 128, "program levels within 0..128");
    require(pw.setpoint_value_count >= 0 && pw.setpoint_value_count <= 128, "set-point values within 0..128");
    require(outcome.valid == (pw.parse_valid != 0), "outcome and valid flag agree");
    require(outcome.valid || !outcome.reason.empty(), "a failure has a reason");
    require(outcome.error_position >= 0 && static_cast<std::size_t>(outcome.error_position) <= size + 1,
            "error position inside the text or just past it");
    require(outcome.error_segment.size() <= 80 && pw.parse_error_segment.size() <= 80,
            "segment of 80 at most");

    r.colvar.input_string_mode = (size & 1) ? 1 : 0;
    r.main_state.error_code = 0;
    gc::build_method_string();
    return 0;
}
