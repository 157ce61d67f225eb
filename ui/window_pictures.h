// The main window's colours and the small pictures it draws itself (tool
// glyphs, set-point and selector arrows, logo, header strip): no image file
// is read from anywhere.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace gc::ui {

// A colour given as the window's 24-bit colour number: red in the low byte,
// green in the middle, blue in the high byte (14590993 = red 17, green 164,
// blue 222).
QColor colour_number(unsigned number);

// Colour numbers of the main window.
namespace colours {
inline constexpr unsigned button_normal = 14590993;       // outlet and link buttons, FC section bands
inline constexpr unsigned button_selected = 9982989;      // selected outlet button, header bands
inline constexpr unsigned button_hover = 16243082;        // outlet and link buttons under the mouse
inline constexpr unsigned transfer_hover = 16110458;      // transfer buttons under the mouse
inline constexpr unsigned transfer_fc_normal = 10769152;  // FC transfer buttons, MT section bands
inline constexpr unsigned panel_background = 15984082;    // MTmain, FCmain
inline constexpr unsigned row_caption = 7813135;          // row captions
inline constexpr unsigned result_background = 15848599;   // read-only result field
inline constexpr unsigned result_text = 9257984;
inline constexpr unsigned white = 16777215;
inline constexpr unsigned black = 0;
inline constexpr unsigned error_text = 255;  // "ERR", negative inlet pressure
}  // namespace colours

enum class ToolGlyph { open, save, print, copy, glossary };
// 22 × 22 glyph of a tool button.
QPixmap tool_glyph(ToolGlyph glyph);

// Set-point marker picture, 26 × 17, a right-pointing arrow: `editable` is
// the picture of the translated column's flow marker in the Custom mode
// (`arrow1`), otherwise the ordinary marker (`arrow2`, also used by the
// single markers of columns 1 and 5).
QPixmap setpoint_arrow(bool editable);

enum class ArrowState { normal, hover, pressed };
// The unit selector's drop-down arrow, 14 × 14.
QPixmap selector_arrow(ArrowState state);
// The flow calculator's length arrows, 13 × 10 each.
QPixmap length_arrow(bool up, ArrowState state);

// The product logo: a stylised chromatogram in a rounded frame.
QPixmap logo_picture(int width, int height);
// The header strip across the top of the background panel.
QPixmap header_strip(int width, int height);
// The window icon.
QIcon window_icon();

}  // namespace gc::ui
