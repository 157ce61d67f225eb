// The method-translation panel: the original (slot 1) and the translated
// column (slot 2), the oven programs, the control method, the results and the
// transfer bar.
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <string>
#include <tuple>
#include <utility>

#include "ui/main_window.h"
#include "ui/window_layout.h"

namespace gc::ui {

using namespace layout;

// Builds the method-translation panel inside `pback_`. `pmtmain_` holds `mtmain_`, which carries
// the bands, the fields of both columns, the two program grids and `mtbot_` with everything below
// them. The handlers are connected only at the end, so the default checks made while building run
// none of them.
void MainWindow::build_method_translation_panel() {
    pmtmain_ = new QWidget(pback_);
    pmtmain_->setObjectName(QStringLiteral("pmtmain"));
    pmtmain_->setGeometry(kMtLeft, kMarginWide, kMtWidth, 700);
    mtmain_ = new QWidget(pmtmain_);
    mtmain_->setObjectName(QStringLiteral("MTmain"));
    mtmain_->setGeometry(0, 0, kMtWidth, 702);
    set_background(mtmain_, colours::panel_background);
    QWidget* m = mtmain_;

    make_header(m, QStringLiteral("Method Translator"), kMtWidth);

    QLabel* gas_band =
        make_band(m, QStringLiteral("Carrier Gas"), kBandGas, kMtWidth, colours::transfer_fc_normal);
    // The titles are children of the band label, placed at each column's x with the edit width, so
    // each sits centred over its column's fields.
    for (auto [title, x] : {std::pair{"Original", kCol1}, std::pair{"Translation", kCol2}}) {
        auto* t = new QLabel(QString::fromLatin1(title), gas_band);
        t->setFont(font_px({"Corbel", "DejaVu Sans Condensed"}, 14, true));
        t->setAlignment(Qt::AlignCenter);
        t->setGeometry(x, 0, kEditWidth, kBandHeight);
    }
    gas_[0] = new QComboBox(m);
    gas_[0]->setObjectName(QStringLiteral("ComboGas1"));
    gas_[0]->setGeometry(kCol1, kRowGas, kEditWidth, 21);
    gas_[1] = new QComboBox(m);
    gas_[1]->setObjectName(QStringLiteral("ComboGas2"));
    gas_[1]->setGeometry(kCol2, kRowGas, kEditWidth, 21);

    make_band(m, QStringLiteral("Column"), kBandColumn, kMtWidth, colours::transfer_fc_normal);
    make_column_captions(m, QStringLiteral("Phase Ratio"), kMtUnitX);
    make_caption(m, QStringLiteral("m"), kMtUnitX, kRowLength, 50);

    // Column 1 fields first, then column 2 (tab order follows a column down).
    make_field(FieldId::Length1, m, kCol1, kRowLength);
    make_field(FieldId::Diameter1, m, kCol1, kRowDiameter);
    make_field(FieldId::Film1, m, kCol1, kRowFilm);
    phase_ratio_[0] = make_result("PhaseRatio1", m, kCol1, kRowFourth);
    make_field(FieldId::Length2, m, kCol2, kRowLength);
    make_field(FieldId::Diameter2, m, kCol2, kRowDiameter);
    make_field(FieldId::Film2, m, kCol2, kRowFilm);
    phase_ratio_[1] = make_result("PhaseRatio2", m, kCol2, kRowFourth);

    make_band(m, QStringLiteral("Control Parameters"), kBandControl, kMtWidth, colours::transfer_fc_normal);
    make_control_captions(m, {kMtRowFlow, kMtRowLinear, kMtRowDead, kMtRowInlet, kMtRowOutlet}, kMtUnitX);

    make_field(FieldId::Flow1, m, kCol1, kMtRowFlow);
    make_field(FieldId::Linear1, m, kCol1, kMtRowLinear);
    make_field(FieldId::Dead1, m, kCol1, kMtRowDead);
    make_field(FieldId::Inlet1, m, kCol1, kMtRowInlet);
    make_field(FieldId::Outlet1, m, kCol1, kMtRowOutlet);

    // The translated column's four flow quantities sit in row panels that only
    // the Custom mode enables.
    const std::pair<FieldId, const char*> row2[4] = {{FieldId::FLow2, "PFlow2"},
                                                     {FieldId::Linear2, "Plinear2"},
                                                     {FieldId::Dead2, "Pdead2"},
                                                     {FieldId::Inlet2, "Pinlet2"}};
    const int row2_tops[4] = {kMtRowFlow, kMtRowLinear, kMtRowDead, kMtRowInlet};
    // Each field is a child of its row panel at (0, 0), so disabling the panel disables the field
    // inside it; `row2_[i]` follows the order flow, velocity, holdup time, inlet.
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QFrame(m);
        panel->setObjectName(QString::fromLatin1(row2[i].second));
        panel->setGeometry(kCol2, row2_tops[i], kEditWidth, kEditHeight);
        set_background(panel, colours::result_background);
        row2_[i] = panel;
        make_field(row2[i].first, panel, 0, 0);
    }
    make_field(FieldId::Outlet2, m, kCol2, kMtRowOutlet);

    // The four object names go to the pieces the selector builds; only the list and the two unit
    // captions are kept for the display.
    const UnitSelector unit_mt = make_unit_selector(
        m, kMtUnitX, kMtRowInlet, kMtRowOutlet, {"Combogasmt1", "unitsinletmt", "Image2", "unitsoutletmt"});
    unit_mt_ = unit_mt.list;
    units_inlet_mt_ = unit_mt.inlet_caption;
    units_outlet_mt_ = unit_mt.outlet_caption;

    // The slot numbers 1 and 2 tie each pair's click and hover handlers to the original or the
    // translated column.
    std::tie(atm1_, vac1_) = make_outlet_buttons(1, m, kCol1, kMtRowOutletButtons, "atm1", "vac1");
    std::tie(patm2_, vac2_) = make_outlet_buttons(2, m, kCol2, kMtRowOutletButtons, "patm2", "vac2");

    // Oven program.
    make_band(m, QStringLiteral("Oven Program"), kBandOven, kMtWidth, colours::transfer_fc_normal);
    auto* oven_mode = new QWidget(m);  // the two oven-mode buttons exclude each other
    oven_mode->setGeometry(kCaptionX, kRowOvenMode, 200, kEditHeight);
    isothermal_ = new QRadioButton(QStringLiteral("Isothermal"), oven_mode);
    isothermal_->setObjectName(QStringLiteral("RadioButton1"));
    isothermal_->setGeometry(0, 0, 100, kEditHeight);
    ramps_ = new QRadioButton(QStringLiteral("Ramps"), oven_mode);
    ramps_->setObjectName(QStringLiteral("RadioButton2"));
    ramps_->setGeometry(104, 0, 90, kEditHeight);
    // Ramps is the starting oven mode; it is checked before its handler is connected, so no
    // handler runs.
    ramps_->setChecked(true);
    for (QRadioButton* r : {isothermal_, ramps_}) r->setFont(caption_font());

    label79_ = make_caption(m, QStringLiteral("Number of Ramps"), 232, kRowOvenMode, 118);
    label79_->setObjectName(QStringLiteral("Label79"));
    pmaxlevel_ = new QWidget(m);
    pmaxlevel_->setObjectName(QStringLiteral("pmaxlevel"));
    pmaxlevel_->setGeometry(352, kRowOvenMode, 100, kEditHeight);
    // The level-count field and its "(1-4)" caption share `pmaxlevel_`, so the two can be handled
    // as one widget.
    make_field(FieldId::MaxLevel1, pmaxlevel_, 0, 0, 44, kEditHeight);
    make_caption(pmaxlevel_, QStringLiteral("(1-4)"), 48, 0, 50);

    // Both grids get the same three headings: g = 0 over the original grid at kGridX1, g = 1 over
    // the translated one at kGridX2.
    for (int g = 0; g < 2; ++g) {
        const int x = g == 0 ? kGridX1 : kGridX2;
        make_grid_heading(m, QStringLiteral("Ramp"), QStringLiteral("(\u00B0C/min)"), x, kRowGridHeadings);
        make_grid_heading(m, QStringLiteral("Temp"), QStringLiteral("(\u00B0C)"), x + kGridCellWidth,
                          kRowGridHeadings);
        make_grid_heading(m, QStringLiteral("Hold"), QStringLiteral("(min)"), x + 2 * kGridCellWidth,
                          kRowGridHeadings);
    }
    // Grid rows overlap by two pixels (row pitch = edit height − 2); the grid's
    // height shows as many rows as the program has levels.
    constexpr int pitch = kEditHeight - 2;
    temp1grid_ = new QWidget(m);
    temp1grid_->setObjectName(QStringLiteral("temp1grid"));
    // Five rows tall at first, since row k starts at k × pitch.
    temp1grid_->setGeometry(kGridX1, kGridTop, 3 * kGridCellWidth, pitch * 5);
    temp2grid_ = new QWidget(m);
    temp2grid_->setObjectName(QStringLiteral("Temp2grid"));
    temp2grid_->setGeometry(kGridX2, kGridTop, 3 * kGridCellWidth, pitch * 5);
    // The translated grid is disabled as a whole, because its cells only show the translation's
    // results.
    temp2grid_->setEnabled(false);
    const FieldId temps[5] = {FieldId::temp11, FieldId::temp12, FieldId::temp13, FieldId::temp14,
                              FieldId::temp15};
    const FieldId holds[5] = {FieldId::hold11, FieldId::hold12, FieldId::hold13, FieldId::hold14,
                              FieldId::hold15};
    const FieldId ramps[4] = {FieldId::ramp11, FieldId::ramp12, FieldId::ramp13, FieldId::ramp14};
    // Row k holds level k + 1's temperature and hold. A ramp leads into each level after the
    // first, so row 0 has no ramp cell. For example, k = 2 sits at y = 2 × pitch with ramp12,
    // temp13 and hold13.
    for (int k = 0; k < 5; ++k) {
        const int y = k * pitch;
        if (k > 0) make_field(ramps[k - 1], temp1grid_, 0, y, kGridCellWidth, kEditHeight);
        make_field(temps[k], temp1grid_, kGridCellWidth, y, kGridCellWidth, kEditHeight);
        make_field(holds[k], temp1grid_, 2 * kGridCellWidth, y, kGridCellWidth, kEditHeight);
        const std::string n = std::to_string(k + 1);
        // The translated ramp names use k itself, so row k = 1 gets "ramp21" next to "temp22",
        // matching the original grid's ramp11 beside temp12.
        if (k > 0)
            ramp2_[k - 1] =
                make_result(("ramp2" + std::to_string(k)).c_str(), temp2grid_, 0, y, kGridCellWidth);
        temp2_[k] = make_result(("temp2" + n).c_str(), temp2grid_, kGridCellWidth, y, kGridCellWidth);
        hold2_[k] = make_result(("hold2" + n).c_str(), temp2grid_, 2 * kGridCellWidth, y, kGridCellWidth);
    }

    // Everything under the grids moves with the grid height.
    mtbot_ = new QWidget(m);
    mtbot_->setObjectName(QStringLiteral("MTbot"));
    // Its starting top is two row pitches under the grid top, and it spans the whole panel width.
    mtbot_->setGeometry(0, kGridTop + pitch * 2, kMtWidth, kBotHeight);
    QWidget* b = mtbot_;
    QLabel* method_band =
        make_band(b, QStringLiteral("Control Method"), kBotBandMethod, kMtWidth, colours::transfer_fc_normal);
    regulation_ = new QComboBox(b);
    regulation_->setObjectName(QStringLiteral("comboregulation1"));
    regulation_->setGeometry(kCol1, method_band->y() + 3, 205, kEditHeight);
    // Raised so the list stays above the band label it overlaps and above any sibling created
    // after it.
    regulation_->raise();

    make_band(b, QStringLiteral("Results"), kBotBandResults, kMtWidth, colours::transfer_fc_normal);
    make_caption(b, QStringLiteral("Solve for"), kCaptionX, kBotRowSolve, 70);
    auto* solve = new QWidget(b);
    solve->setGeometry(80, kBotRowSolve, kMtWidth - 84, kEditHeight);
    // The group is owned by the window and is exclusive, so checking one of the four buttons
    // unchecks the one checked before.
    solve_group_ = new QButtonGroup(this);
    const std::tuple<QRadioButton**, const char*, int, int> solve_buttons[4] = {
        {&efficiency_, "Efficiency", 0, 96},
        {&speed_, "Speed", 98, 72},
        {&translate_, "Translate", 172, 94},
        {&custom_, "Custom", 268, 84}};
    // Each tuple gives the member to fill, the caption (also used as the object name), x and
    // width. The buttons leave 2-pixel gaps; for example, Speed starts at 98 = 0 + 96 + 2.
    for (const auto& [slot, name, x, w] : solve_buttons) {
        auto* r = new QRadioButton(QString::fromLatin1(name), solve);
        r->setObjectName(QString::fromLatin1(name));
        r->setFont(caption_font());
        r->setGeometry(x, 0, w, kEditHeight);
        solve_group_->addButton(r);
        *slot = r;
    }
    // Translate is the starting solve-for choice, set before the toggled handlers are connected.
    translate_->setChecked(true);

    make_caption(b, QStringLiteral("Run Time"), kCaptionX, kBotRowRunTime);
    make_caption(b, QStringLiteral("Speed"), kCaptionX, kBotRowSpeed);
    runtime_[0] = make_result("Runtime1", b, kCol1, kBotRowRunTime);
    runtime_[1] = make_result("Runtime2", b, kCol2, kBotRowRunTime);
    speed2_ = make_result("Speed2", b, kCol2, kBotRowSpeed);
    make_caption(b, QStringLiteral("min"), kMtUnitX, kBotRowRunTime, 50);
    make_caption(b, QStringLiteral("x"), kMtUnitX, kBotRowSpeed, 50);

    // The left button writes the flow-calculator values into the original column (1). The right
    // one writes them into the translation (2) and is placed kCaptionX from the right edge,
    // mirroring the left margin.
    auto* to_original =
        make_transfer_button(b, QStringLiteral("Use FC  Values for Original"), "Panel79",
                             QRect(kCaptionX, kBotTransfers, 220, 26), colours::button_normal);
    auto* to_translation = make_transfer_button(
        b, QStringLiteral("Use FC  Values for Translation"), "Panel83",
        QRect(kMtWidth - kCaptionX - 220, kBotTransfers, 220, 26), colours::button_normal);
    connect(to_original, &FlatButton::clicked, this, [this] { fc_column_to_mt_clicked(1); });
    connect(to_translation, &FlatButton::clicked, this, [this] { fc_column_to_mt_clicked(2); });

    // Set-point markers, above the fields they point at.
    ppointer1_ = make_marker("Ppointer1", m);
    const char* const markers2[4] = {"pfpointer2", "pLpointer2", "pdpointeR2", "pIpointer2"};
    for (int i = 0; i < 4; ++i) pointer2_[i] = make_marker(markers2[i], m);
    plengthp2_ = make_marker("Plengthp2", m);
    // Column 2's length marker sits just inside the length field, 2 pixels in and 1 down, and
    // starts hidden.
    plengthp2_->move(kCol2 + 2, kRowLength + 1);
    plengthp2_->hide();

    // Handlers of the controls.
    connect(gas_[0], &QComboBox::activated, this, [this](int i) { gas_chosen(1, i); });
    connect(gas_[1], &QComboBox::activated, this, [this](int i) { gas_chosen(2, i); });
    connect(unit_mt_, &QComboBox::activated, this,
            [this](int i) { unit_chosen(Panel::method_translation, i); });
    connect(regulation_, &QComboBox::activated, this, &MainWindow::regulation_chosen);
    const std::pair<QRadioButton*, SolveFor> solve_choices[4] = {{efficiency_, SolveFor::efficiency},
                                                                 {speed_, SolveFor::speed},
                                                                 {translate_, SolveFor::translate},
                                                                 {custom_, SolveFor::custom}};
    for (auto [button, choice] : solve_choices) {
        // Copied out of the structured binding, because a C++17 lambda cannot capture a structured
        // binding.
        const SolveFor c = choice;
        // `toggled` fires for the button turned off as well as for the one turned on, so
        // `solve_for_toggled` receives both, with `on` telling them apart.
        connect(button, &QRadioButton::toggled, this, [this, c](bool on) { solve_for_toggled(c, on); });
    }
    // Both oven-mode buttons report each change, one with true and the other with false, since
    // they exclude each other within `oven_mode`.
    connect(isothermal_, &QRadioButton::toggled, this, &MainWindow::isothermal_toggled);
    connect(ramps_, &QRadioButton::toggled, this, &MainWindow::ramps_toggled);
}

}  // namespace gc::ui
