// Print and copy: a captured panel (or both) is placed on a page image that
// is put on the clipboard or printed.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <functional>

class QMenu;
class QPrinter;
class QWidget;

namespace gc::ui {

// The page choices of the Print and Copy popup menu (`page_mode_both`,
// `page_mode_mt`, `page_mode_fc`).
enum class PageChoice { both, method_translation, flow_calculator };

// Menu texts of the three choices, in menu order.
inline constexpr const char* page_choice_texts[3] = {"Method Translator and Flow Calculator",
                                                     "Method Translator Only", "Flow Calculator Only"};

// Page geometry, pixels.
inline constexpr int fc_page_width = 358;  // flow calculator only: fixed page
inline constexpr int fc_page_height = 572;
inline constexpr int fc_page_blank_top = 518;       // rows from here down stay white
inline constexpr int mt_page_bottom_band = 54;      // white band under the panel, MT only
inline constexpr int both_page_gap = 37;            // white gap between the panels (543 - 42 - 464)
// Rows of each panel's bottom (the transfer bar) that the page leaves off,
// counted on the grabs of `pmtmain` and `pfcmain`, which are 2 rows lower
// than the `MTmain` and `FCmain` they hold: both pages of the method
// translation end at MTmain - 32 (= pmtmain - 30), and both pages of the
// flow calculator at FCmain - 34 (= pfcmain - 32), above its transfer bar.
inline constexpr int mt_page_crop = 30;
inline constexpr int both_page_crop = 30;
inline constexpr int fc_page_crop = 32;
// Printed page: the page image shifted right and down by this margin.
inline constexpr int print_margin = 28;
// Method translation only with five oven levels: the panel is printed this far
// from the top instead, so the taller panel still fits the page.
inline constexpr int print_top_five_levels = 5;

// Composes the page image (white background) from the grabs of the two panels
// (QWidget::grab of `pmtmain` and `pfcmain`, the pixels as shown, including a
// field still being edited; MT and FC below are the heights of these grabs):
// - both: width = MT width + 37 + FC width (857 with 464 and 356 wide panels),
//   height = MT height - 30; MT at (0, 0), FC at (MT width + 37, 0), cut as
//   on its own page (FC height - 32 rows, at most 518), white below; landscape.
// - method_translation: width = MT width, height = MT height - 30 + 54; the
//   panel at (0, 0) without its bottom 30 rows, then a white band; portrait.
// - flow_calculator: always 358 x 572; the panel from its column 1 on at
//   (0, 0), FC height - 32 rows high (356 x 501 for the designed 533-row
//   panel), white from row 518 down; portrait.
// `top_margin` (25, or 3 on a low work area) is where the panels begin in the
// window; the grabs start there, so every page starts at the panels' top edge
// and the value moves nothing. Pages are never smaller than 1 x 1 and never
// show a logo. Empty grabs give white pages of the sizes above.
QImage compose_page(PageChoice choice, const QPixmap& mt_panel, const QPixmap& fc_panel, int top_margin);

// The page as printed: 28 pixels larger each way, the page at (28, 28), or at
// (28, 5) for a method-translation page when the original program has 5 oven
// levels (`original_level_count` = `oven_level_count`[1]).
QImage print_layout(const QImage& page, PageChoice choice, int original_level_count);

// Landscape for both panels, portrait for one.
bool page_is_landscape(PageChoice choice);

// Prints `print_layout(page, ...)` on `printer` as it is set up (orientation
// included): one page per requested copy unless the printer makes the copies
// itself, scaled in proportion (screen pixels at 96 per inch, shrunk to the
// printable area when larger). Returns false when the printer could not start.
bool print_page_to(QPrinter& printer, const QImage& page, PageChoice choice, int original_level_count);

// Sets the orientation by `choice`, asks for a printer and the number of
// copies (page range fixed to page 1, one copy preset) and prints. Returns false when the dialog was
// cancelled or printing failed. Does not touch the clipboard.
bool print_page(QWidget* parent, const QImage& page, PageChoice choice, int original_level_count = 0);
// Same, orientation taken from the page's shape (wider than high: landscape).
bool print_page(QWidget* parent, const QImage& page);

// Replaces the clipboard's contents with the page image.
void copy_page_to_clipboard(const QImage& page);

// The popup menu of the three page choices (`PopupMenu1`); `on_choice` is
// called with the picked entry. Owned by `parent`.
QMenu* make_page_menu(QWidget* parent, std::function<void(PageChoice)> on_choice);

// Screen point where the menu pops up under the pressed tool button: window
// left + 12, window top + button top + button height + 34 (frame geometry of
// `window`, button top in the window's client coordinates).
QPoint page_menu_position(const QWidget* window, const QWidget* button);

}  // namespace gc::ui
