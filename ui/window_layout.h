// The main window's layout: where the panels and their rows lie (pixels, as
// designed) and the helpers that build the recurring pieces of both panels
// (captions, section bands, headers, unit selectors, transfer buttons) in the
// window's fonts and colours.
#pragma once

#include <QFont>
#include <QLineEdit>
#include <QRect>
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <string>

#include "ui/flat_controls.h"
#include "ui/window_pictures.h"

class QComboBox;
class QLabel;

namespace gc::ui {

// Panels and their rows as designed; the display moves the panels, the tool
// buttons and the footer vertically and sizes the program grids and the
// method-translation panel to the number of oven levels.
namespace layout {

inline constexpr int kBackWidthExtra = 37;  // pback width = left of pfcmain + width of FCmain + 37
inline constexpr int kToolX = 6;
inline constexpr int kToolSize = 30;
inline constexpr int kToolSpacing = 40;
inline constexpr int kMtLeft = 42;
inline constexpr int kMtWidth = 464;
inline constexpr int kFcLeft = 543;
inline constexpr int kFcPanelWidth = 356;
inline constexpr int kFcWidth = 358;   // FCmain
inline constexpr int kFcHeight = 535;  // FCmain
inline constexpr int kFooterLeft = 528;
inline constexpr int kFooterHeight = 144;
inline constexpr int kMarginWide = 25;  // top of the panels on a work area of 800 pixels or more
inline constexpr int kMarginCompact = 3;
inline constexpr int kCompactWorkArea = 800;

inline constexpr int kHeaderHeight = 49;
inline constexpr int kBandHeight = 26;
inline constexpr int kEditWidth = 97;
inline constexpr int kEditHeight = 20;
inline constexpr int kCol1 = 200;  // value column of slot 1 (and of slot 5 in the flow calculator)
inline constexpr int kCol2 = 308;  // value column of slot 2
inline constexpr int kMtUnitX = 410;
inline constexpr int kFcUnitX = 302;
inline constexpr int kCaptionX = 8;

// Rows shared by both panels (top edges in MTmain / FCmain).
inline constexpr int kBandGas = 49;
inline constexpr int kRowGas = 77;
inline constexpr int kBandColumn = 100;
inline constexpr int kRowLength = 127;
inline constexpr int kRowDiameter = 148;
inline constexpr int kRowFilm = 169;
inline constexpr int kRowFourth = 190;  // phase ratio (MT), temperature (FC)
inline constexpr int kBandControl = 213;
// Method-translation rows.
inline constexpr int kMtRowFlow = 240;
inline constexpr int kMtRowLinear = 261;
inline constexpr int kMtRowDead = 282;
inline constexpr int kMtRowInlet = 303;
inline constexpr int kMtRowOutlet = 324;
inline constexpr int kMtRowOutletButtons = 347;
inline constexpr int kBandOven = 368;
inline constexpr int kRowOvenMode = 396;
inline constexpr int kRowGridHeadings = 417;
inline constexpr int kGridTop = 445;
inline constexpr int kGridX1 = 12;
inline constexpr int kGridX2 = 240;
inline constexpr int kGridCellWidth = 70;
// MTbot rows (relative to MTbot).
inline constexpr int kBotBandMethod = 2;
inline constexpr int kBotBandResults = 30;
inline constexpr int kBotRowSolve = 58;
inline constexpr int kBotRowRunTime = 79;
inline constexpr int kBotRowSpeed = 100;
inline constexpr int kBotTransfers = 124;
inline constexpr int kBotHeight = 156;
// Flow-calculator rows.
inline constexpr int kFcRowFlow = 240;
inline constexpr int kFcRowRange = 261;
inline constexpr int kFcRowLinear = 282;
inline constexpr int kFcRowDead = 303;
inline constexpr int kFcRowInlet = 324;
inline constexpr int kFcRowOutlet = 345;
inline constexpr int kFcRowOutletButtons = 368;
inline constexpr int kFcBandInlet = 389;
inline constexpr int kFcRowInjector = 416;
inline constexpr int kFcRowLiner = 437;
inline constexpr int kFcRowLinerFlow = 458;
inline constexpr int kFcRowPurge = 479;
inline constexpr int kFcTransfers = 503;

// Set-point rows by kind 1..4 (inlet, flow, velocity, holdup time).
inline constexpr int kMtSetpointRows[5] = {0, kMtRowInlet, kMtRowFlow, kMtRowLinear, kMtRowDead};
inline constexpr int kFcSetpointRows[5] = {0, kFcRowInlet, kFcRowFlow, kFcRowLinear, kFcRowDead};

}  // namespace layout

QString q(const std::string& s);

// A font of the first installed family of `families` (DejaVu Sans last), in
// pixels.
QFont font_px(std::initializer_list<const char*> families, int px, bool bold);
// Value fields: bold 13-pixel Arial.
QFont edit_font();
// Row captions: bold 13-pixel Corbel.
QFont caption_font();

void set_background(QWidget* w, unsigned colour);
// Text and base colour of an edit; the disabled group gets the same colours,
// so a read-only result stays readable.
void set_edit_colours(QLineEdit* e, unsigned text, unsigned base);
void set_text_colour(QLineEdit* e, unsigned text);

// A row caption (or unit caption) at (x, y), `w` wide.
QLabel* make_caption(QWidget* parent, const QString& text, int x, int y, int w = 188);
// A section band across the panel with its white title.
QLabel* make_band(QWidget* parent, const QString& title, int y, int width, unsigned colour);
// Header band: "Orvix" (29 px), "®" and the panel title (27 px, monospaced).
void make_header(QWidget* parent, const QString& title, int width);
// Two-line column heading of a program grid.
void make_grid_heading(QWidget* parent, const QString& top, const QString& unit, int x, int y);
// Captions of the column rows, shared by both panels: length, inner diameter,
// film thickness and the panel's own fourth row, with the diameter and film
// units at unit column x (the length unit sits where each panel has room).
void make_column_captions(QWidget* parent, const QString& fourth, int unit_x);

// Top edges of a panel's control-parameter rows.
struct ControlRows {
    int flow, velocity, holdup, inlet, outlet;
};

// Captions of the control-parameter rows and the units of flow, velocity and
// holdup time at unit column x; the pressure units belong to the unit selector.
void make_control_captions(QWidget* parent, const ControlRows& rows, int unit_x);

// A picture with its three states: normal, hover, pressed.
template <typename Draw>
ArrowImage* make_arrow_image(QWidget* parent, Draw draw) {
    return new ArrowImage(draw(ArrowState::normal), draw(ArrowState::hover), draw(ArrowState::pressed),
                          parent);
}

struct UnitSelectorNames {
    const char* list;
    const char* inlet_caption;
    const char* arrow;
    const char* outlet_caption;
};

struct UnitSelector {
    QComboBox* list;
    QLabel* inlet_caption;
    QLabel* outlet_caption;
};

// Unit selector of a panel at unit column x: the inlet unit caption and the
// arrow in the inlet row, over the list hidden under them that the arrow drops
// down, and the outlet unit caption in the outlet row.
UnitSelector make_unit_selector(QWidget* parent, int x, int inlet_row, int outlet_row,
                                const UnitSelectorNames& names);

// Fits every caption under `root` to its control: the font of a label, a
// flat button, a radio button or a list that does not fit the room its
// control gives the text shrinks a pixel at a time (down to 8 pixels) until
// it does, so no caption is clipped whichever font the machine substitutes
// for the designed one. Flat buttons side by side in one row then share the
// smallest of their sizes. A label that shows several texts in turn lists
// them in its property `caption_texts_property` and is fitted to the widest.
void fit_captions(QWidget* root);
inline constexpr char caption_texts_property[] = "gc_caption_texts";

// Keeps the text of field `e` clear of `marker`, a set-point arrow drawn
// over the field's left end: the field's left text margin reaches to the
// marker's right edge, so that the fitting below, and the field's scrolling
// while it is edited, count the room the arrow takes. With no marker
// (nullptr) the field has its whole room again.
void leave_room_for_marker(QLineEdit* e, const QWidget* marker);

// Fits a figure (a field or a result label written by the display) to the
// text it shows now: starting from the figure's designed font each time, the
// face narrows to half its width, and then shrinks a pixel at a time, until
// the whole text fits, with no floor, so no digit is ever cut off whatever
// value the records hold. A figure that fits keeps its designed font; one
// narrowed for a long value widens again when a shorter one follows. The
// designed font is the one the figure has at its first fitting.
void fit_figure(QLineEdit* e);
void fit_figure(QLabel* l);

// A button that moves a column between the panels: `normal` colour, the
// transfer hover colour while the mouse is over it.
FlatButton* make_transfer_button(QWidget* parent, const QString& text, const char* name,
                                 const QRect& geometry, unsigned normal);

}  // namespace gc::ui
