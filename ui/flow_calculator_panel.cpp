// The flow-calculator panel: one column (slot 5) with its temperature, the
// inlet figures and the transfer bar.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <tuple>

#include "ui/main_window.h"
#include "ui/window_layout.h"

namespace gc::ui {

using namespace layout;

// Builds the panel in two layers: FCmain, kFcWidth by kFcHeight, sits inside pfcmain, which is
// kFcPanelWidth wide and two pixels shorter. A child widget is clipped to its parent, so whatever
// FCmain has beyond pfcmain's rectangle is never shown.
void MainWindow::build_flow_calculator_panel() {
    pfcmain_ = new QWidget(pback_);
    pfcmain_->setObjectName(QStringLiteral("pfcmain"));
    pfcmain_->setGeometry(kFcLeft, kMarginWide, kFcPanelWidth, kFcHeight - 2);
    fcmain_ = new QWidget(pfcmain_);
    fcmain_->setObjectName(QStringLiteral("FCmain"));
    fcmain_->setGeometry(0, 0, kFcWidth, kFcHeight);
    set_background(fcmain_, colours::panel_background);
    QWidget* f = fcmain_;

    make_header(f, QStringLiteral("Flow Calculator"), kFcPanelWidth);
    make_band(f, QStringLiteral("Carrier Gas"), kBandGas, kFcWidth, colours::button_normal);
    // The list starts empty. fill_lists, which the constructor runs after every panel is built,
    // fills all three gas lists and selects the first entry.
    gas_[2] = new QComboBox(f);
    gas_[2]->setObjectName(QStringLiteral("ComboGas5"));
    gas_[2]->setGeometry(kCol1, kRowGas, kEditWidth, 21);

    make_band(f, QStringLiteral("Column"), kBandColumn, kFcWidth, colours::button_normal);
    make_column_captions(f, QStringLiteral("Temperature"), kFcUnitX);
    make_field(FieldId::length5, f, kCol1, kRowLength);
    make_field(FieldId::Diameter5, f, kCol1, kRowDiameter);
    make_field(FieldId::Film5, f, kCol1, kRowFilm);
    make_field(FieldId::tempset5, f, kCol1, kRowFourth);
    // The two arrows share the length row, one 10 pixels below the other. Each press reports once.
    // set_tab_order finds them by their object names, so renaming them drops them from the
    // keyboard order.
    auto* up = make_arrow_image(f, [](ArrowState s) { return length_arrow(true, s); });
    up->setObjectName(QStringLiteral("fc_len_up"));
    up->move(kCol1 + kEditWidth + 1, kRowLength);
    auto* down = make_arrow_image(f, [](ArrowState s) { return length_arrow(false, s); });
    down->setObjectName(QStringLiteral("fc_len_down"));
    down->move(kCol1 + kEditWidth + 1, kRowLength + 10);
    connect(up, &ArrowImage::pressed, this, [this] { fc_length_arrow_pressed(true); });
    connect(down, &ArrowImage::pressed, this, [this] { fc_length_arrow_pressed(false); });
    make_caption(f, QStringLiteral("m"), kFcUnitX + 14, kRowLength, 30);
    make_caption(f, QStringLiteral("\u00B0C"), kFcUnitX, kRowFourth, 50);

    make_band(f, QStringLiteral("Control Parameters"), kBandControl, kFcWidth, colours::button_normal);
    make_control_captions(f, {kFcRowFlow, kFcRowLinear, kFcRowDead, kFcRowInlet, kFcRowOutlet}, kFcUnitX);
    make_field(FieldId::Flow5, f, kCol1, kFcRowFlow);
    make_field(FieldId::Linear5, f, kCol1, kFcRowLinear);
    make_field(FieldId::Dead5, f, kCol1, kFcRowDead);
    make_field(FieldId::Inlet5, f, kCol1, kFcRowInlet);
    make_field(FieldId::Outlet5, f, kCol1, kFcRowOutlet);

    // "Optimum Range" box under the flow.
    auto* range_box = new QFrame(f);
    range_box->setObjectName(QStringLiteral("optimum_range_box"));
    range_box->setFrameShape(QFrame::Box);
    // The box starts at x 96 and is sized to end 54 pixels right of the field column's right edge:
    // 96 + (kCol1 + kEditWidth - 96 + 54) = kCol1 + kEditWidth + 54.
    range_box->setGeometry(96, kFcRowRange, kCol1 + kEditWidth - 96 + 54, kEditHeight);
    auto* range_title = new QLabel(QStringLiteral("Optimum Range"), range_box);
    range_title->setFont(font_px({"Corbel", "DejaVu Sans Condensed"}, 11, true));
    QPalette caption_palette = range_title->palette();
    caption_palette.setColor(QPalette::WindowText, colour_number(colours::row_caption));
    range_title->setPalette(caption_palette);
    range_title->setGeometry(4, 0, 96, kEditHeight);
    flow_range_ = new QLabel(range_box);
    flow_range_->setObjectName(QStringLiteral("flowrange"));
    flow_range_->setFont(font_px({"Arial", "Liberation Sans"}, 12, true));
    flow_range_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The title fills x 4 to 100 of the box. The value starts at 100 and stops 6 pixels short of
    // the box's right edge, right-aligned.
    flow_range_->setGeometry(100, 0, range_box->width() - 106, kEditHeight);

    // "Image3" becomes the selector arrow's object name, which set_tab_order looks up to put it
    // after the inlet field. fill_lists later fills the list with the pressure unit names.
    const UnitSelector unit_fc = make_unit_selector(
        f, kFcUnitX, kFcRowInlet, kFcRowOutlet, {"combogasfc1", "unitsinletfc", "Image3", "unitsoutletfc"});
    unit_fc_ = unit_fc.list;
    units_inlet_fc_ = unit_fc.inlet_caption;
    units_outlet_fc_ = unit_fc.outlet_caption;

    // The Atm button comes first in the pair. Clicking either button calls outlet_clicked with
    // slot 5 and true for Atm, false for Vacuum.
    std::tie(panel90_, vac5_) = make_outlet_buttons(5, f, kCol1, kFcRowOutletButtons, "Panel90", "vac5");

    make_band(f, QStringLiteral("Inlet"), kFcBandInlet, kFcWidth, colours::button_normal);
    make_caption(f, QStringLiteral("Temperature"), kCaptionX, kFcRowInjector);
    make_caption(f, QStringLiteral("Liner Volume"), kCaptionX, kFcRowLiner);
    make_caption(f, QStringLiteral("Flow"), kCaptionX, kFcRowLinerFlow);
    make_caption(f, QStringLiteral("Splitless Valve Time"), kCaptionX, kFcRowPurge);
    make_field(FieldId::injectortemp, f, kCol1, kFcRowInjector);
    make_field(FieldId::linervolume, f, kCol1, kFcRowLiner);
    inlet_flow_ = make_result("InletFLow", f, kCol1, kFcRowLinerFlow);
    purge_time_ = make_result("Purgetime", f, kCol1, kFcRowPurge, 110);
    make_caption(f, QStringLiteral("\u00B0C"), kFcUnitX, kFcRowInjector, 50);
    make_caption(f, QStringLiteral("mL"), kFcUnitX, kFcRowLiner, 50);
    make_caption(f, QStringLiteral("mL/min"), kFcUnitX, kFcRowLinerFlow, 54);
    make_caption(f, QStringLiteral("min"), kFcUnitX + 14, kFcRowPurge, 40);

    // The first button spans x 6 to 176. The second starts at 180 and ends 4 pixels inside
    // kFcPanelWidth, so both lie within pfcmain's visible width.
    auto* from_original = make_transfer_button(f, QStringLiteral("Use MT  Original Values"), "MTORGtoFC",
                                               QRect(6, kFcTransfers, 170, 26), colours::transfer_fc_normal);
    auto* from_translation =
        make_transfer_button(f, QStringLiteral("Use MT  Translation Values"), "MTTRANStoFC",
                             QRect(180, kFcTransfers, kFcPanelWidth - 184, 26), colours::transfer_fc_normal);
    // Choice 1 takes the method translation's original values and choice 2 its translated ones.
    connect(from_original, &FlatButton::clicked, this, [this] { mt_column_to_fc_clicked(1); });
    connect(from_translation, &FlatButton::clicked, this, [this] { mt_column_to_fc_clicked(2); });

    // The marker shows arrow2_ and lets mouse events pass through. The constructor sets arrow2_
    // before calling the build routines, so the picture already exists here.
    ppointer5_ = make_marker("ppointer5", f);

    // activated fires only on a user's choice, not on setCurrentIndex. The selections fill_lists
    // makes from code therefore call neither gas_chosen nor unit_chosen.
    connect(gas_[2], &QComboBox::activated, this, [this](int i) { gas_chosen(5, i); });
    connect(unit_fc_, &QComboBox::activated, this, [this](int i) { unit_chosen(Panel::flow_calculator, i); });
}

}  // namespace gc::ui
