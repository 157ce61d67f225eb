// Window values that live outside the engine records, and the recompute that
// ends every handler of the main window.
//
// The handlers of the input fields (input_fields.h) and of the mode and
// choice controls (mode_controls.h) change the records, run the recompute
// their panel needs and report which one ran; the window then refreshes its
// fields from the records. Nothing here uses the window toolkit.
#pragma once

namespace gc {

// Statics of the main window that the records do not hold. One set exists per
// process (`window_state()`); the window writes them, the handlers read them.
// Whether a glossary window exists is not kept here: the glossary window
// knows that from its own existence.
struct WindowState {
    // 1 while an opened method file is being restored into the window: the
    // oven-mode radio buttons then change no program levels.
    bool file_loading = false;
    // Top margin of both panels and of the tool buttons, pixels: 25, or 3
    // when the work area of the window's monitor is below 800 pixels high.
    // Written by the display, read by print and copy.
    int top_margin = 25;
};

// The process-wide window statics.
WindowState& window_state();

// What a handler ran on the records before returning.
enum class Recompute {
    none,     // nothing changed that needs the display: leave the fields as they are
    display,  // the display step alone (`reset_screen_records`), no engine run
    get_mt,   // `get_mt`: method translation of slots 1 and 2, then the display step
    get_fc,   // `get_fc`: flow calculator of slot 5, then the display step
};

// Runs `what` on the records (nothing for Recompute::none).
void run_recompute(Recompute what);

}  // namespace gc
