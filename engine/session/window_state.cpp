/*
 * Keeps one process-wide set of window statics, made on first use, and turns a handler's Recompute
 * choice into the display step or one of the two engine runs.
 */
#include "engine/session/window_state.h"

#include "engine/session/window_protocol.h"

namespace gc {

WindowState& window_state() {
    static WindowState state;
    return state;
}

void run_recompute(Recompute what) {
    switch (what) {
        case Recompute::none:
            break;
        case Recompute::display:
            reset_screen_records();
            break;
        case Recompute::get_mt:
            get_mt();
            break;
        case Recompute::get_fc:
            get_fc();
            break;
    }
}

}  // namespace gc
