#include "ui/main_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QEnterEvent>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <tuple>

#include "engine/session/column_transfers.h"
#include "engine/session/method_files.h"
#include "engine/session/mode_controls.h"
#include "engine/session/window_protocol.h"
#include "engine/session/window_state.h"
#include "engine/state/constants.h"
#include "engine/state/numerics.h"
#include "engine/state/records.h"
#include "engine/strings/number_text.h"
#include "ui/glossary_window.h"
#include "ui/maker_footer.h"
#include "ui/window_pictures.h"

namespace gc::ui {

// ---------------------------------------------------------------------------
// Flat buttons and arrow pictures

FlatButton::FlatButton(const QString& text, unsigned colour, QWidget* parent) : QLabel(text, parent) {
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    QFont f;
    f.setFamilies(
        {QStringLiteral("Corbel"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(12);
    f.setBold(true);
    setFont(f);
    set_colour(colour);
}

void FlatButton::set_colour(unsigned colour) {
    colour_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, colour_number(colour));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
}

void FlatButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    QLabel::mousePressEvent(event);
}

void FlatButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click) emit clicked();
}

void FlatButton::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    emit entered();
}

void FlatButton::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    emit left();
}

ArrowImage::ArrowImage(QPixmap normal, QPixmap hover, QPixmap pressed, QWidget* parent)
    : QLabel(parent), normal_(std::move(normal)), hover_(std::move(hover)), pressed_(std::move(pressed)) {
    setPixmap(normal_);
    setFixedSize(normal_.size());
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void ArrowImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
    setPixmap(pressed_);
    emit pressed();
}

void ArrowImage::mouseReleaseEvent(QMouseEvent* event) {
    setPixmap(hover_);
    QLabel::mouseReleaseEvent(event);
}

void ArrowImage::enterEvent(QEnterEvent* event) {
    setPixmap(hover_);
    QLabel::enterEvent(event);
}

void ArrowImage::leaveEvent(QEvent* event) {
    setPixmap(normal_);
    QLabel::leaveEvent(event);
}

// ---------------------------------------------------------------------------
// Layout (pixels). Panels and their rows as designed; the display moves the
// panels, the tool buttons and the footer vertically and sizes the program
// grids and the method-translation panel to the number of oven levels.

namespace {

constexpr int kBackWidthExtra = 37;  // pback width = left of pfcmain + width of FCmain + 37
constexpr int kToolX = 6;
constexpr int kToolSize = 30;
constexpr int kToolSpacing = 40;
constexpr int kMtLeft = 42;
constexpr int kMtWidth = 464;
constexpr int kFcLeft = 543;
constexpr int kFcPanelWidth = 356;
constexpr int kFcWidth = 358;   // FCmain
constexpr int kFcHeight = 535;  // FCmain
constexpr int kFooterLeft = 528;
constexpr int kFooterHeight = 144;
constexpr int kMarginWide = 25;  // top of the panels on a work area of 800 pixels or more
constexpr int kMarginCompact = 3;
constexpr int kCompactWorkArea = 800;

constexpr int kHeaderHeight = 49;
constexpr int kBandHeight = 26;
constexpr int kEditWidth = 97;
constexpr int kEditHeight = 20;
constexpr int kCol1 = 200;  // value column of slot 1 (and of slot 5 in the flow calculator)
constexpr int kCol2 = 308;  // value column of slot 2
constexpr int kMtUnitX = 410;
constexpr int kFcUnitX = 302;
constexpr int kCaptionX = 8;

// Rows shared by both panels (top edges in MTmain / FCmain).
constexpr int kBandGas = 49;
constexpr int kRowGas = 77;
constexpr int kBandColumn = 100;
constexpr int kRowLength = 127;
constexpr int kRowDiameter = 148;
constexpr int kRowFilm = 169;
constexpr int kRowFourth = 190;  // phase ratio (MT), temperature (FC)
constexpr int kBandControl = 213;
// Method-translation rows.
constexpr int kMtRowFlow = 240;
constexpr int kMtRowLinear = 261;
constexpr int kMtRowDead = 282;
constexpr int kMtRowInlet = 303;
constexpr int kMtRowOutlet = 324;
constexpr int kMtRowOutletButtons = 347;
constexpr int kBandOven = 368;
constexpr int kRowOvenMode = 396;
constexpr int kRowGridHeadings = 417;
constexpr int kGridTop = 445;
constexpr int kGridX1 = 12;
constexpr int kGridX2 = 240;
constexpr int kGridCellWidth = 70;
// MTbot rows (relative to MTbot).
constexpr int kBotBandMethod = 2;
constexpr int kBotBandResults = 30;
constexpr int kBotRowSolve = 58;
constexpr int kBotRowRunTime = 79;
constexpr int kBotRowSpeed = 100;
constexpr int kBotTransfers = 124;
constexpr int kBotHeight = 156;
// Flow-calculator rows.
constexpr int kFcRowFlow = 240;
constexpr int kFcRowRange = 261;
constexpr int kFcRowLinear = 282;
constexpr int kFcRowDead = 303;
constexpr int kFcRowInlet = 324;
constexpr int kFcRowOutlet = 345;
constexpr int kFcRowOutletButtons = 368;
constexpr int kFcBandInlet = 389;
constexpr int kFcRowInjector = 416;
constexpr int kFcRowLiner = 437;
constexpr int kFcRowLinerFlow = 458;
constexpr int kFcRowPurge = 479;
constexpr int kFcTransfers = 503;

// Set-point rows by kind 1..4 (inlet, flow, velocity, holdup time).
constexpr int kMtSetpointRows[5] = {0, kMtRowInlet, kMtRowFlow, kMtRowLinear, kMtRowDead};
constexpr int kFcSetpointRows[5] = {0, kFcRowInlet, kFcRowFlow, kFcRowLinear, kFcRowDead};

// Hint of the set-point field of the original column.
const char* const kSetpointHint =
    "Set point: the other values of the column follow from it. Double-click another value to make it the set "
    "point.";

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

QFont font_px(std::initializer_list<const char*> families, int px, bool bold) {
    QFont f;
    QStringList names;
    for (const char* n : families) names << QString::fromLatin1(n);
    names << QStringLiteral("DejaVu Sans");
    f.setFamilies(names);
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

QFont edit_font() {
    return font_px({"Arial", "Liberation Sans"}, 13, true);
}
QFont caption_font() {
    return font_px({"Corbel", "DejaVu Sans Condensed"}, 13, true);
}

void set_background(QWidget* w, unsigned colour) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour_number(colour));
    w->setPalette(p);
}

// Text and base colour of an edit; the disabled group gets the same colours,
// so a read-only result stays readable.
void set_edit_colours(QLineEdit* e, unsigned text, unsigned base) {
    QPalette p = e->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Text, colour_number(text));
        p.setColor(group, QPalette::Base, colour_number(base));
    }
    e->setPalette(p);
}

void set_text_colour(QLineEdit* e, unsigned text) {
    QPalette p = e->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Text, colour_number(text));
    e->setPalette(p);
}

QLabel* make_caption(QWidget* parent, const QString& text, int x, int y, int w = 188) {
    auto* l = new QLabel(text, parent);
    l->setFont(caption_font());
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour_number(colours::row_caption));
    l->setPalette(p);
    l->setGeometry(x, y, w, kEditHeight);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QLabel* make_band(QWidget* parent, const QString& title, int y, int width, unsigned colour) {
    auto* band = new QLabel(parent);
    band->setGeometry(0, y, width, kBandHeight);
    set_background(band, colour);
    band->setFont(font_px({"Corbel", "DejaVu Sans Condensed"}, 20, true));
    QPalette p = band->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(p);
    band->setText(title);
    band->setIndent(8);
    band->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return band;
}

// Header band: "Orvix" (29 px), "®" and the panel title (27 px, monospaced).
void make_header(QWidget* parent, const QString& title, int width) {
    auto* band = new QWidget(parent);
    band->setGeometry(0, 0, width, kHeaderHeight);
    set_background(band, colours::button_selected);
    QPalette white = band->palette();
    white.setColor(QPalette::WindowText, Qt::white);

    auto* family = new QLabel(QStringLiteral("Orvix"), band);
    family->setFont(font_px({"Tahoma"}, 29, true));
    family->setPalette(white);
    family->adjustSize();
    family->move(8, (kHeaderHeight - family->height()) / 2);

    auto* mark = new QLabel(QStringLiteral("\u00AE"), band);
    mark->setFont(font_px({"Tahoma"}, 11, true));
    mark->setPalette(white);
    mark->adjustSize();
    mark->move(family->x() + family->width(), family->y() + 2);

    auto* name = new QLabel(title, band);
    QFont f = font_px({"Courier New", "Courier", "DejaVu Sans Mono"}, 27, true);
    const int left = mark->x() + mark->width() + 6;
    const int room = width - left - 4;
    // The monospaced face may be wider than the designed one: shrink to fit.
    while (f.pixelSize() > 16 && QFontMetrics(f).horizontalAdvance(title) > room)
        f.setPixelSize(f.pixelSize() - 1);
    name->setFont(f);
    name->setPalette(white);
    name->adjustSize();
    name->move(left, (kHeaderHeight - name->height()) / 2);
}

// Two-line column heading of a program grid.
void make_grid_heading(QWidget* parent, const QString& top, const QString& unit, int x, int y) {
    auto* l = new QLabel(top + QStringLiteral("\n") + unit, parent);
    l->setFont(font_px({"Corbel", "DejaVu Sans Condensed"}, 12, true));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour_number(colours::row_caption));
    l->setPalette(p);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(x, y, kGridCellWidth, 28);
}

// Captions of the column rows, shared by both panels: length, inner diameter,
// film thickness and the panel's own fourth row, with the diameter and film
// units at unit column x (the length unit sits where each panel has room).
void make_column_captions(QWidget* parent, const QString& fourth, int unit_x) {
    make_caption(parent, QStringLiteral("Length"), kCaptionX, kRowLength);
    make_caption(parent, QStringLiteral("Inner Diameter"), kCaptionX, kRowDiameter);
    make_caption(parent, QStringLiteral("Film Thickness"), kCaptionX, kRowFilm);
    make_caption(parent, fourth, kCaptionX, kRowFourth);
    make_caption(parent, QStringLiteral("mm"), unit_x, kRowDiameter, 50);
    make_caption(parent, QStringLiteral("\u03BCm"), unit_x, kRowFilm, 50);
}

// Top edges of a panel's control-parameter rows.
struct ControlRows {
    int flow, velocity, holdup, inlet, outlet;
};

// Captions of the control-parameter rows and the units of flow, velocity and
// holdup time at unit column x; the pressure units belong to the unit selector.
void make_control_captions(QWidget* parent, const ControlRows& rows, int unit_x) {
    make_caption(parent, QStringLiteral("Outlet Flow"), kCaptionX, rows.flow);
    make_caption(parent, QStringLiteral("Average Velocity"), kCaptionX, rows.velocity);
    make_caption(parent, QStringLiteral("Holdup Time"), kCaptionX, rows.holdup);
    make_caption(parent, QStringLiteral("Inlet Pressure (gauge)"), kCaptionX, rows.inlet);
    make_caption(parent, QStringLiteral("Outlet Pressure (abs)"), kCaptionX, rows.outlet);
    make_caption(parent, QStringLiteral("mL/min"), unit_x, rows.flow, 54);
    make_caption(parent, QStringLiteral("cm/sec"), unit_x, rows.velocity, 54);
    make_caption(parent, QStringLiteral("min"), unit_x, rows.holdup, 54);
}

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
                                const UnitSelectorNames& names) {
    UnitSelector u{};
    u.list = new QComboBox(parent);
    u.list->setObjectName(QString::fromLatin1(names.list));
    u.list->setGeometry(x, inlet_row, 50, kEditHeight);
    u.list->setFocusPolicy(Qt::NoFocus);
    u.inlet_caption = make_caption(parent, QStringLiteral("psi"), x, inlet_row, 34);
    u.inlet_caption->setObjectName(QString::fromLatin1(names.inlet_caption));
    set_background(u.inlet_caption, colours::panel_background);
    auto* arrow = make_arrow_image(parent, selector_arrow);
    arrow->setObjectName(QString::fromLatin1(names.arrow));
    arrow->move(x + 34, inlet_row + 3);
    set_background(arrow, colours::panel_background);
    QObject::connect(arrow, &ArrowImage::pressed, u.list, &QComboBox::showPopup);
    u.outlet_caption = make_caption(parent, QStringLiteral("psi"), x, outlet_row, 50);
    u.outlet_caption->setObjectName(QString::fromLatin1(names.outlet_caption));
    return u;
}

// A button that moves a column between the panels: `normal` colour, the
// transfer hover colour while the mouse is over it.
FlatButton* make_transfer_button(QWidget* parent, const QString& text, const char* name,
                                 const QRect& geometry, unsigned normal) {
    auto* t = new FlatButton(text, normal, parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setGeometry(geometry);
    QObject::connect(t, &FlatButton::entered, t, [t] { t->set_colour(colours::transfer_hover); });
    QObject::connect(t, &FlatButton::left, t, [t, normal] { t->set_colour(normal); });
    return t;
}

// --- number texts of the display -------------------------------------------

std::string general(double v) {
    return general_number_text_display(v);
}
template <typename Float>
std::string fixed_trim(Float v, int width, int decimals) {
    return trimmed(fixed_point_text(v, width, decimals));
}

// Below 1 m the length shows every digit; from 1 m on two decimals.
std::string length_text(double v) {
    return v < 1.0 ? general(v) : fixed_trim(v, 10, 2);
}

// Whether the two-decimal text `text` ("-12.34") read back at extended
// precision gives exactly `v`. The decimal digits form an integer n that is
// exact in a long double, and n / 100 is then the correctly rounded reading.
bool reads_back_exactly(const std::string& text, double v) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    unsigned long long digits = 0;
    int count = 0;
    int decimals = -1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9') return false;  // "+Inf", "Nan"
        if (++count > 18) return false;
        digits = digits * 10 + static_cast<unsigned>(c - '0');
        if (decimals >= 0) ++decimals;
    }
    if (count == 0 || decimals > 2) return false;
    static constexpr ext kPowers[3] = {1.0L, 10.0L, 100.0L};
    ext value = static_cast<ext>(digits) / kPowers[std::max(decimals, 0)];
    if (negative) value = -value;
    return value == static_cast<ext>(v);
}

// Inner diameter: two decimals when that text stands for exactly the stored
// value (0.25, 0.50), otherwise every digit (0.1, 0.32, 0.125).
std::string diameter_text(double v) {
    const std::string fixed = fixed_trim(v, 10, 2);
    return reads_back_exactly(fixed, v) ? fixed : general(v);
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QString::fromUtf8(caption));
    setWindowIcon(window_icon());
    // Number texts never go through the locale: every value is written by
    // engine/strings/number_text and read by the session layer with '.'.

    pback_ = new QWidget(this);
    pback_->setObjectName(QStringLiteral("pback"));
    set_background(pback_, colours::white);
    pback_->setGeometry(0, 0, kFcLeft + kFcWidth + kBackWidthExtra, 730);

    image4_ = new QLabel(pback_);
    image4_->setObjectName(QStringLiteral("Image4"));
    image4_->setScaledContents(true);
    image4_->setPixmap(header_strip(pback_->width(), 22));
    image4_->setGeometry(0, 0, pback_->width(), 22);

    arrow1_ = setpoint_arrow(true);
    arrow2_ = setpoint_arrow(false);

    build_tool_column();
    build_method_translation_panel();
    build_flow_calculator_panel();
    build_footer();

    // The diagnostics memo lies beyond the part of pback the window shows.
    memo_ = new QPlainTextEdit(pback_);
    memo_->setObjectName(QStringLiteral("pelmarstrings"));
    memo_->setReadOnly(true);
    memo_->setFocusPolicy(Qt::NoFocus);
    memo_->setGeometry(pback_->width() + 100, 0, 400, 300);

    page_menu_ = make_page_menu(this, [this](PageChoice choice) { print_or_copy(choice, print_requested_); });
    page_menu_->setObjectName(QStringLiteral("PopupMenu1"));

    set_tab_order();
    form_resize();

    // Texts of one blank in the first hold and the first ramp row: the first
    // display fills them (it fills program fields whose text is not empty).
    for (FieldId id : {FieldId::hold11, FieldId::ramp11, FieldId::temp12, FieldId::hold12})
        field(id)->setText(QStringLiteral(" "));

    window_state().file_loading = false;
    fill_lists();
    create_form_state(QDate::currentDate().year());
    reset_screen();
}

MainWindow::~MainWindow() {
    for (auto& [edit, flash] : flashes_) delete flash.timer;
}

void MainWindow::build_tool_column() {
    struct Tool {
        const char* name;
        const char* hint;
        ToolGlyph glyph;
    };
    const Tool tools[5] = {{"OpenBtn", "Open", ToolGlyph::open},
                           {"SaveBtn", "Save", ToolGlyph::save},
                           {"PrtBtn", "Print", ToolGlyph::print},
                           {"CopyBtn", "Copy", ToolGlyph::copy},
                           {"helpbtn", "Glossary", ToolGlyph::glossary}};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QToolButton(pback_);
        b->setObjectName(QString::fromLatin1(tools[i].name));
        b->setToolTip(QString::fromLatin1(tools[i].hint));
        b->setIcon(QIcon(tool_glyph(tools[i].glyph)));
        b->setIconSize(QSize(22, 22));
        // Not a tab stop, but a click takes the focus, which commits the
        // field being edited.
        b->setFocusPolicy(Qt::ClickFocus);
        b->setGeometry(kToolX, kMarginWide + kToolSpacing * i, kToolSize, kToolSize);
        tool_buttons_[static_cast<std::size_t>(i)] = b;
    }
    connect(tool_buttons_[0], &QToolButton::clicked, this, &MainWindow::open_method_file);
    connect(tool_buttons_[1], &QToolButton::clicked, this, &MainWindow::save_method_file);
    connect(tool_buttons_[2], &QToolButton::clicked, this,
            [this] { show_page_menu(true, tool_buttons_[2]); });
    connect(tool_buttons_[3], &QToolButton::clicked, this,
            [this] { show_page_menu(false, tool_buttons_[3]); });
    connect(tool_buttons_[4], &QToolButton::clicked, this, [this] { GlossaryWindow::open_glossary(this); });
}

QLineEdit* MainWindow::make_field(FieldId id, QWidget* parent, int x, int y, int w, int h) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(q(std::string(field_name(id))));
    e->setProperty("gc_field", static_cast<int>(id));
    e->setGeometry(x, y, w, h);
    e->setFont(edit_font());
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setTextMargins(0, 0, 2, 0);
    set_edit_colours(e, colours::black, colours::white);
    e->installEventFilter(this);
    fields_[static_cast<std::size_t>(id)] = e;
    return e;
}

QLineEdit* MainWindow::make_result(const char* name, QWidget* parent, int x, int y, int w, int h) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(x, y, w, h);
    e->setFont(edit_font());
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setTextMargins(0, 0, 2, 0);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    set_edit_colours(e, colours::result_text, colours::result_background);
    return e;
}

QLabel* MainWindow::make_marker(const char* name, QWidget* parent) {
    auto* m = new QLabel(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setPixmap(arrow2_);
    m->setFixedSize(arrow2_.size());
    m->setAttribute(Qt::WA_TransparentForMouseEvents);
    return m;
}

std::pair<FlatButton*, FlatButton*> MainWindow::make_outlet_buttons(int slot, QWidget* parent, int x, int y,
                                                                    const char* atm_name,
                                                                    const char* vac_name) {
    auto* atm = new FlatButton(QStringLiteral("Atm"), colours::button_normal, parent);
    atm->setObjectName(QString::fromLatin1(atm_name));
    atm->setGeometry(x, y, 47, 18);
    auto* vac = new FlatButton(QStringLiteral("Vacuum"), colours::button_normal, parent);
    vac->setObjectName(QString::fromLatin1(vac_name));
    vac->setGeometry(x + 50, y, 47, 18);
    for (auto [btn, a] : {std::pair{atm, true}, std::pair{vac, false}}) {
        connect(btn, &FlatButton::clicked, this, [this, btn, slot, a] { outlet_clicked(slot, a, btn); });
        connect(btn, &FlatButton::entered, this, [this, btn] { outlet_hover(btn, true); });
        connect(btn, &FlatButton::left, this, [this, btn] { outlet_hover(btn, false); });
    }
    return {atm, vac};
}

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
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QFrame(m);
        panel->setObjectName(QString::fromLatin1(row2[i].second));
        panel->setGeometry(kCol2, row2_tops[i], kEditWidth, kEditHeight);
        set_background(panel, colours::result_background);
        row2_[i] = panel;
        make_field(row2[i].first, panel, 0, 0);
    }
    make_field(FieldId::Outlet2, m, kCol2, kMtRowOutlet);

    const UnitSelector unit_mt = make_unit_selector(
        m, kMtUnitX, kMtRowInlet, kMtRowOutlet, {"Combogasmt1", "unitsinletmt", "Image2", "unitsoutletmt"});
    unit_mt_ = unit_mt.list;
    units_inlet_mt_ = unit_mt.inlet_caption;
    units_outlet_mt_ = unit_mt.outlet_caption;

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
    ramps_->setChecked(true);
    for (QRadioButton* r : {isothermal_, ramps_}) r->setFont(caption_font());

    label79_ = make_caption(m, QStringLiteral("Number of Ramps"), 232, kRowOvenMode, 118);
    label79_->setObjectName(QStringLiteral("Label79"));
    pmaxlevel_ = new QWidget(m);
    pmaxlevel_->setObjectName(QStringLiteral("pmaxlevel"));
    pmaxlevel_->setGeometry(352, kRowOvenMode, 100, kEditHeight);
    make_field(FieldId::MaxLevel1, pmaxlevel_, 0, 0, 44, kEditHeight);
    make_caption(pmaxlevel_, QStringLiteral("(1-4)"), 48, 0, 50);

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
    temp1grid_->setGeometry(kGridX1, kGridTop, 3 * kGridCellWidth, pitch * 5);
    temp2grid_ = new QWidget(m);
    temp2grid_->setObjectName(QStringLiteral("Temp2grid"));
    temp2grid_->setGeometry(kGridX2, kGridTop, 3 * kGridCellWidth, pitch * 5);
    temp2grid_->setEnabled(false);
    const FieldId temps[5] = {FieldId::temp11, FieldId::temp12, FieldId::temp13, FieldId::temp14,
                              FieldId::temp15};
    const FieldId holds[5] = {FieldId::hold11, FieldId::hold12, FieldId::hold13, FieldId::hold14,
                              FieldId::hold15};
    const FieldId ramps[4] = {FieldId::ramp11, FieldId::ramp12, FieldId::ramp13, FieldId::ramp14};
    for (int k = 0; k < 5; ++k) {
        const int y = k * pitch;
        if (k > 0) make_field(ramps[k - 1], temp1grid_, 0, y, kGridCellWidth, kEditHeight);
        make_field(temps[k], temp1grid_, kGridCellWidth, y, kGridCellWidth, kEditHeight);
        make_field(holds[k], temp1grid_, 2 * kGridCellWidth, y, kGridCellWidth, kEditHeight);
        const std::string n = std::to_string(k + 1);
        if (k > 0)
            ramp2_[k - 1] =
                make_result(("ramp2" + std::to_string(k)).c_str(), temp2grid_, 0, y, kGridCellWidth);
        temp2_[k] = make_result(("temp2" + n).c_str(), temp2grid_, kGridCellWidth, y, kGridCellWidth);
        hold2_[k] = make_result(("hold2" + n).c_str(), temp2grid_, 2 * kGridCellWidth, y, kGridCellWidth);
    }

    // Everything under the grids moves with the grid height.
    mtbot_ = new QWidget(m);
    mtbot_->setObjectName(QStringLiteral("MTbot"));
    mtbot_->setGeometry(0, kGridTop + pitch * 2, kMtWidth, kBotHeight);
    QWidget* b = mtbot_;
    QLabel* method_band =
        make_band(b, QStringLiteral("Control Method"), kBotBandMethod, kMtWidth, colours::transfer_fc_normal);
    regulation_ = new QComboBox(b);
    regulation_->setObjectName(QStringLiteral("comboregulation1"));
    regulation_->setGeometry(kCol1, method_band->y() + 3, 205, kEditHeight);
    regulation_->raise();

    make_band(b, QStringLiteral("Results"), kBotBandResults, kMtWidth, colours::transfer_fc_normal);
    make_caption(b, QStringLiteral("Solve for"), kCaptionX, kBotRowSolve, 70);
    auto* solve = new QWidget(b);
    solve->setGeometry(80, kBotRowSolve, kMtWidth - 84, kEditHeight);
    solve_group_ = new QButtonGroup(this);
    const std::tuple<QRadioButton**, const char*, int, int> solve_buttons[4] = {
        {&efficiency_, "Efficiency", 0, 96},
        {&speed_, "Speed", 98, 72},
        {&translate_, "Translate", 172, 94},
        {&custom_, "Custom", 268, 84}};
    for (const auto& [slot, name, x, w] : solve_buttons) {
        auto* r = new QRadioButton(QString::fromLatin1(name), solve);
        r->setObjectName(QString::fromLatin1(name));
        r->setFont(caption_font());
        r->setGeometry(x, 0, w, kEditHeight);
        solve_group_->addButton(r);
        *slot = r;
    }
    translate_->setChecked(true);

    make_caption(b, QStringLiteral("Run Time"), kCaptionX, kBotRowRunTime);
    make_caption(b, QStringLiteral("Speed"), kCaptionX, kBotRowSpeed);
    runtime_[0] = make_result("Runtime1", b, kCol1, kBotRowRunTime);
    runtime_[1] = make_result("Runtime2", b, kCol2, kBotRowRunTime);
    speed2_ = make_result("Speed2", b, kCol2, kBotRowSpeed);
    make_caption(b, QStringLiteral("min"), kMtUnitX, kBotRowRunTime, 50);
    make_caption(b, QStringLiteral("x"), kMtUnitX, kBotRowSpeed, 50);

    auto* to_original =
        make_transfer_button(b, QStringLiteral("Use FC  Values for Original"), "Panel79",
                             QRect(kCaptionX, kBotTransfers, 220, 26), colours::button_normal);
    auto* to_translation = make_transfer_button(
        b, QStringLiteral("Use FC  Values for Translation"), "Panel83",
        QRect(kMtWidth - kCaptionX - 220, kBotTransfers, 220, 26), colours::button_normal);
    connect(to_original, &FlatButton::clicked, this, [this] {
        use_fc_column_in_mt(1);
        select_lists_from_records();
        reset_screen();
    });
    connect(to_translation, &FlatButton::clicked, this, [this] {
        use_fc_column_in_mt(2);
        select_lists_from_records();
        check_solve_for_from_records();
        reset_screen();
    });

    // Set-point markers, above the fields they point at.
    ppointer1_ = make_marker("Ppointer1", m);
    const char* const markers2[4] = {"pfpointer2", "pLpointer2", "pdpointeR2", "pIpointer2"};
    for (int i = 0; i < 4; ++i) pointer2_[i] = make_marker(markers2[i], m);
    plengthp2_ = make_marker("Plengthp2", m);
    plengthp2_->move(kCol2 + 2, kRowLength + 1);
    plengthp2_->hide();

    // Handlers of the controls.
    connect(gas_[0], &QComboBox::activated, this, [this](int i) { refresh_after(choose_carrier_gas(1, i)); });
    connect(gas_[1], &QComboBox::activated, this, [this](int i) { refresh_after(choose_carrier_gas(2, i)); });
    connect(unit_mt_, &QComboBox::activated, this,
            [this](int i) { refresh_after(choose_pressure_unit(Panel::method_translation, i)); });
    connect(regulation_, &QComboBox::activated, this, [this](int i) { refresh_after(choose_regulation(i)); });
    // A radio button acts when the user checks it: a click (or key) on a
    // button that was not checked. Clicking the checked one changes nothing,
    // and a button that the window checks from code (`checking_from_code_`)
    // runs no action.
    const std::pair<QRadioButton*, SolveFor> solve_choices[4] = {{efficiency_, SolveFor::efficiency},
                                                                 {speed_, SolveFor::speed},
                                                                 {translate_, SolveFor::translate},
                                                                 {custom_, SolveFor::custom}};
    for (auto [button, choice] : solve_choices) {
        const SolveFor c = choice;
        connect(button, &QRadioButton::toggled, this, [this, c](bool on) {
            if (on && !checking_from_code_) refresh_after(choose_solve_for(c, true));
        });
    }
    connect(isothermal_, &QRadioButton::toggled, this, [this](bool on) {
        if (!on || checking_from_code_) return;
        const OvenModeResult r = choose_isothermal(true);
        if (r.isothermal_set) {
            pmaxlevel_->hide();
            label79_->hide();
        }
        refresh_after(r.recompute);
    });
    connect(ramps_, &QRadioButton::toggled, this, [this](bool on) {
        if (!on || checking_from_code_) return;
        const OvenModeResult r = choose_ramps(true, isothermal_->isChecked());
        if (r.blank_first_ramp_row) blank_program_rows(1, 1);
        refresh_after(r.recompute);
    });
}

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
    gas_[2] = new QComboBox(f);
    gas_[2]->setObjectName(QStringLiteral("ComboGas5"));
    gas_[2]->setGeometry(kCol1, kRowGas, kEditWidth, 21);

    make_band(f, QStringLiteral("Column"), kBandColumn, kFcWidth, colours::button_normal);
    make_column_captions(f, QStringLiteral("Temperature"), kFcUnitX);
    make_field(FieldId::length5, f, kCol1, kRowLength);
    make_field(FieldId::Diameter5, f, kCol1, kRowDiameter);
    make_field(FieldId::Film5, f, kCol1, kRowFilm);
    make_field(FieldId::tempset5, f, kCol1, kRowFourth);
    auto* up = make_arrow_image(f, [](ArrowState s) { return length_arrow(true, s); });
    up->setObjectName(QStringLiteral("fc_len_up"));
    up->move(kCol1 + kEditWidth + 1, kRowLength);
    auto* down = make_arrow_image(f, [](ArrowState s) { return length_arrow(false, s); });
    down->setObjectName(QStringLiteral("fc_len_down"));
    down->move(kCol1 + kEditWidth + 1, kRowLength + 10);
    connect(up, &ArrowImage::pressed, this, [this] { refresh_after(step_fc_length_up()); });
    connect(down, &ArrowImage::pressed, this, [this] { refresh_after(step_fc_length_down()); });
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
    flow_range_->setGeometry(100, 0, range_box->width() - 106, kEditHeight);

    const UnitSelector unit_fc = make_unit_selector(
        f, kFcUnitX, kFcRowInlet, kFcRowOutlet, {"combogasfc1", "unitsinletfc", "Image3", "unitsoutletfc"});
    unit_fc_ = unit_fc.list;
    units_inlet_fc_ = unit_fc.inlet_caption;
    units_outlet_fc_ = unit_fc.outlet_caption;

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

    auto* from_original = make_transfer_button(f, QStringLiteral("Use MT  Original Values"), "MTORGtoFC",
                                               QRect(6, kFcTransfers, 170, 26), colours::transfer_fc_normal);
    auto* from_translation =
        make_transfer_button(f, QStringLiteral("Use MT  Translation Values"), "MTTRANStoFC",
                             QRect(180, kFcTransfers, kFcPanelWidth - 184, 26), colours::transfer_fc_normal);
    connect(from_original, &FlatButton::clicked, this, [this] {
        use_mt_column_in_fc(1);
        select_lists_from_records();
        reset_screen();
    });
    connect(from_translation, &FlatButton::clicked, this, [this] {
        use_mt_column_in_fc(2);
        select_lists_from_records();
        reset_screen();
    });

    ppointer5_ = make_marker("ppointer5", f);

    connect(gas_[2], &QComboBox::activated, this, [this](int i) { refresh_after(choose_carrier_gas(5, i)); });
    connect(unit_fc_, &QComboBox::activated, this,
            [this](int i) { refresh_after(choose_pressure_unit(Panel::flow_calculator, i)); });
}

void MainWindow::build_footer() {
    // The second link group under the flow-calculator panel; the display
    // places it from the panel's height.
    zandrellabel_ =
        new QLabel(QStringLiteral("For updates, examples, and technical support, visit us at..."), pback_);
    zandrellabel_->setObjectName(QStringLiteral("zandrellabel"));
    zandrellabel_->setFont(font_px({"Arial", "Liberation Sans"}, 12, false));
    zandrellabel_->setAlignment(Qt::AlignCenter);
    zandrellabel_->setGeometry(kFcLeft, 0, kFcPanelWidth, 18);
    zandrelvisit_ = new QLabel(pback_);
    zandrelvisit_->setObjectName(QStringLiteral("ZandrelVisit"));
    zandrelvisit_->setGeometry(kFcLeft, 0, kFcPanelWidth, 18);
    zandrellink_ = new QWidget(pback_);
    zandrellink_->setObjectName(QStringLiteral("zandrellink"));
    set_background(zandrellink_, colours::button_selected);
    zandrellink_->setGeometry(kFcLeft + (kFcPanelWidth - 220) / 2, 0, 220, 32);
    auto* badfiel = new LinkButton(zandrellink_);
    badfiel->setObjectName(QStringLiteral("badfiel"));
    badfiel->move(2, 2);
    for (QWidget* w :
         {static_cast<QWidget*>(zandrellabel_), static_cast<QWidget*>(zandrelvisit_), zandrellink_})
        w->hide();

    // The footer panel: logo, the two lines, the link and the notice. It is
    // created after the second link group and so lies above it where the two
    // meet.
    logopanel_ = make_footer_panel(pback_, year_text(), kFooterHeight);
    logopanel_->setObjectName(QStringLiteral("logopanel"));
    logopanel_->move(kFooterLeft, 570);
    auto* logo = new QLabel(logopanel_);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setPixmap(logo_picture(64, 34));
    logo->setGeometry(8, kFooterHeight - 42, 64, 34);
}

void MainWindow::fill_lists() {
    for (QComboBox* g : gas_) {
        g->clear();
        for (int i = 1; i <= 3; ++i)
            g->addItem(QStringLiteral(" ") +
                       QString::fromLatin1(gas_names[static_cast<std::size_t>(i)].data(),
                                           static_cast<int>(gas_names[static_cast<std::size_t>(i)].size())) +
                       QStringLiteral("  "));
        g->setCurrentIndex(0);
    }
    for (QComboBox* u : {unit_mt_, unit_fc_}) {
        u->clear();
        for (std::string_view n : pressure_unit_names)
            u->addItem(QString::fromLatin1(n.data(), static_cast<int>(n.size())));
        u->setCurrentIndex(0);
    }
    regulation_->clear();
    for (int i = 1; i <= 3; ++i) {
        const std::string_view n = regulation_names[static_cast<std::size_t>(i)];
        regulation_->addItem(QStringLiteral(" ") + QString::fromLatin1(n.data(), static_cast<int>(n.size())));
    }
    regulation_->setCurrentIndex(1);
    // The lists change by mouse only.
    for (QComboBox* c : {gas_[0], gas_[1], gas_[2], unit_mt_, unit_fc_, regulation_})
        c->installEventFilter(this);
}

void MainWindow::set_tab_order() {
    using F = FieldId;
    QList<QWidget*> order;
    const auto add = [&](std::initializer_list<F> ids) {
        for (F id : ids) order << field(id);
    };
    order << gas_[0];
    add({F::Length1, F::Diameter1, F::Film1, F::Flow1, F::Linear1, F::Dead1, F::Inlet1, F::Outlet1});
    order << gas_[1];
    add({F::Length2, F::Diameter2, F::Film2, F::FLow2, F::Linear2, F::Dead2, F::Inlet2, F::Outlet2});
    order << isothermal_ << ramps_;
    add({F::temp11, F::hold11, F::ramp11, F::temp12, F::hold12, F::ramp12, F::temp13, F::hold13, F::ramp13,
         F::temp14, F::hold14, F::ramp14, F::temp15, F::hold15, F::MaxLevel1});
    order << regulation_ << efficiency_ << speed_ << translate_ << custom_;
    order << gas_[2];
    add({F::length5, F::Diameter5, F::Film5, F::tempset5, F::Flow5, F::Linear5, F::Dead5, F::Inlet5,
         F::Outlet5, F::injectortemp, F::linervolume});
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// ---------------------------------------------------------------------------
// Placement and sizing

void MainWindow::place_off_taskbar() {
    // The work area excludes the taskbar and docks, wherever they are.
    if (QScreen* s = screen()) move(s->availableGeometry().topLeft());
}

void MainWindow::form_resize() {
    setFixedSize(pback_->size());
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    place_off_taskbar();
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) place_off_taskbar();
}

// ---------------------------------------------------------------------------
// Recompute routines

void MainWindow::get_mt() {
    gc::get_mt();
    reset_screen();
}

void MainWindow::get_fc() {
    gc::get_fc();
    reset_screen();
}

void MainWindow::refresh_after(Recompute what) {
    if (what != Recompute::none) reset_screen();
}

// ---------------------------------------------------------------------------
// Number fields

namespace {

// Focus changes that the user made inside the window; focus that leaves with
// the window (another application, a popup menu) and returns with it is not
// an edit's entry or exit.
bool user_focus_reason(Qt::FocusReason reason) {
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
           reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason ||
           reason == Qt::OtherFocusReason;
}

}  // namespace

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
        const QVariant prop = edit->property("gc_field");
        if (prop.isValid()) {
            const auto id = static_cast<FieldId>(prop.toInt());
            switch (event->type()) {
                case QEvent::FocusIn: {
                    const auto* fe = static_cast<QFocusEvent*>(event);
                    if (user_focus_reason(fe->reason()) || edit->property("gc_entered").toBool() == false)
                        field_entered(id);
                    break;
                }
                case QEvent::FocusOut: {
                    const auto* fe = static_cast<QFocusEvent*>(event);
                    if (!user_focus_reason(fe->reason())) break;
                    edit->setProperty("gc_entered", false);
                    if (!in_handler_ && !flashing(edit)) field_left(id);
                    break;
                }
                case QEvent::KeyPress:
                    return field_key(id, static_cast<QKeyEvent*>(event));
                case QEvent::MouseButtonDblClick:
                    if (!in_handler_ && !flashing(edit)) field_double_clicked(id);
                    break;
                default:
                    break;
            }
        }
    } else if (qobject_cast<QComboBox*>(watched) != nullptr &&
               (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        return true;  // the lists change by mouse only
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::field_entered(FieldId id) {
    QLineEdit* e = field(id);
    e->setProperty("gc_entered", true);
    enter_field(id, e->text().toStdString());
}

void MainWindow::field_left(FieldId id) {
    QLineEdit* e = field(id);
    const bool saved = in_handler_;
    in_handler_ = true;
    const FieldCommit c = commit_field(id, e->text().toStdString());
    if (c.flash_error) {
        start_flash(e, c.field_text);
    } else {
        if (c.field_text) e->setText(q(*c.field_text));
        if (c.blank_rows_to >= c.blank_rows_from) blank_program_rows(c.blank_rows_from, c.blank_rows_to);
        refresh_after(c.recompute);
    }
    in_handler_ = saved;
}

bool MainWindow::field_key(FieldId id, QKeyEvent* event) {
    QLineEdit* e = field(id);
    if (flashing(e)) return true;
    const int key = event->key();
    char32_t ch = 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        ch = 13;
    } else if (key == Qt::Key_Tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        ch = 9;
    } else if (key == Qt::Key_Backspace) {
        ch = 8;
    } else {
        // Keys that type nothing (arrows, Delete, Home, shortcuts such as
        // paste) are editing, not characters: they pass unfiltered.
        const QString text = event->text();
        if (text.isEmpty() ||
            (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        for (QChar c : text) {
            if (c.unicode() < 32 || c.unicode() == 127) return false;
        }
        // Every character of the text must pass (a composed key may type several).
        for (char32_t c : text.toUcs4()) {
            if (key_action(id, c) != KeyAction::keep) return true;
        }
        return false;
    }
    switch (key_action(id, ch)) {
        case KeyAction::keep:
            return false;
        case KeyAction::discard:
            return true;
        case KeyAction::commit:
            move_focus_on(e);
            return true;
    }
    return true;
}

void MainWindow::field_double_clicked(FieldId id) {
    const bool saved = in_handler_;
    in_handler_ = true;
    refresh_after(double_click_setpoint(id));
    in_handler_ = saved;
}

void MainWindow::move_focus_on(QWidget* from) {
    // The next tab stop after `from` in tab order (forward, tab stops only).
    for (QWidget* w = from->nextInFocusChain(); w != nullptr && w != from; w = w->nextInFocusChain()) {
        if (w->window() != this) continue;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
        if (!w->isEnabled() || !w->isVisible()) continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

void MainWindow::commit_field_being_edited() {
    QWidget* f = QApplication::focusWidget();
    if (f == nullptr || f->window() != this) return;
    auto* e = qobject_cast<QLineEdit*>(f);
    if (e != nullptr && e->property("gc_field").isValid()) move_focus_on(e);
}

// A refused value: the field shows a red "ERR" and takes neither focus nor
// input until the flash ends; then its previous text returns. A timer stands
// in for a busy wait, so the rest of the window keeps painting meanwhile.
void MainWindow::start_flash(QLineEdit* edit, std::optional<std::string> restore_text) {
    end_flash(edit);
    Flash f;
    f.restore = restore_text.has_value();
    if (restore_text) f.restore_text = *restore_text;
    f.timer = new QTimer(this);
    f.timer->setSingleShot(true);
    connect(f.timer, &QTimer::timeout, this, [this, edit] { end_flash(edit); });
    set_text_colour(edit, colours::error_text);
    edit->setText(QStringLiteral("ERR"));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->repaint();
    f.timer->start(error_flash_ms);
    flashes_[edit] = f;
}

void MainWindow::end_flash(QLineEdit* edit) {
    auto it = flashes_.find(edit);
    if (it == flashes_.end()) return;
    Flash f = it->second;
    flashes_.erase(it);
    f.timer->stop();
    f.timer->deleteLater();
    QLineEdit* e = const_cast<QLineEdit*>(edit);
    set_text_colour(e, colours::black);
    e->setReadOnly(false);
    e->setFocusPolicy(Qt::StrongFocus);
    if (f.restore) e->setText(q(f.restore_text));
}

void MainWindow::end_all_flashes() {
    while (!flashes_.empty()) end_flash(const_cast<QLineEdit*>(flashes_.begin()->first));
}

bool MainWindow::flashing(const QLineEdit* edit) const {
    return flashes_.count(edit) != 0;
}

void MainWindow::blank_program_rows(int from, int to) {
    const FieldId ramps[4] = {FieldId::ramp11, FieldId::ramp12, FieldId::ramp13, FieldId::ramp14};
    const FieldId temps[5] = {FieldId::temp11, FieldId::temp12, FieldId::temp13, FieldId::temp14,
                              FieldId::temp15};
    const FieldId holds[5] = {FieldId::hold11, FieldId::hold12, FieldId::hold13, FieldId::hold14,
                              FieldId::hold15};
    for (int r = std::max(from, 1); r <= std::min(to, 4); ++r) {
        field(ramps[r - 1])->clear();
        field(temps[r])->clear();
        field(holds[r])->clear();
        ramp2_[r - 1]->clear();
        temp2_[r]->clear();
        hold2_[r]->clear();
    }
}

// ---------------------------------------------------------------------------
// Controls

void MainWindow::outlet_clicked(int slot, bool atm, FlatButton* button) {
    commit_field_being_edited();
    refresh_after(atm ? click_outlet_atm(slot) : click_outlet_vacuum(slot));
    saved_hover_colour_ = button->colour();
}

void MainWindow::outlet_hover(FlatButton* button, bool entering) {
    if (entering) {
        saved_hover_colour_ = button->colour();
        button->set_colour(colours::button_hover);
    } else {
        button->set_colour(saved_hover_colour_);
    }
}

void MainWindow::select_lists_from_records() {
    const MainState& ms = records().main_state;
    // An index without an entry (a gas or regulation the window does not
    // offer) leaves the list without a selection.
    const auto select = [](QComboBox* c, int index) {
        c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
    };
    select(gas_[0], ms.carrier_gas[1] - 1);
    select(gas_[1], ms.carrier_gas[2] - 1);
    select(gas_[2], ms.carrier_gas[5] - 1);
    select(unit_mt_, ms.pressure_unit_mt);
    select(unit_fc_, ms.pressure_unit_fc);
    select(regulation_, records().oven_programs.regulation_mode[1] - 1);
}

void MainWindow::check_solve_for_from_records() {
    const MainState& ms = records().main_state;
    const bool saved = checking_from_code_;
    checking_from_code_ = true;
    solve_group_->setExclusive(false);
    for (QRadioButton* r : {efficiency_, speed_, translate_, custom_}) r->setChecked(false);
    if (ms.solve_custom) custom_->setChecked(true);
    if (ms.solve_translate) translate_->setChecked(true);
    if (ms.solve_best) efficiency_->setChecked(true);
    if (ms.solve_fast) speed_->setChecked(true);
    solve_group_->setExclusive(true);
    checking_from_code_ = saved;
}

void MainWindow::save_method_file() {
    const std::string& last = records().colvar.last_file_name;
    // The dialog starts with the last name; "*.mt" as a name becomes the filter.
    const QString chosen = QFileDialog::getSaveFileName(this, QString(), q(last),
                                                        QStringLiteral("Method files (*.mt);;All files (*)"));
    if (chosen.isEmpty()) return;
    std::string error;
    if (!gc::save_method_file(method_file_name(chosen.toStdString()), &error))
        QMessageBox::critical(this, windowTitle(), q(error));
}

void MainWindow::open_method_file() {
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                        QStringLiteral("Method files (*.mt);;All files (*)"));
    if (chosen.isEmpty()) {
        end_method_file_open();
        return;
    }
    load_method_file(chosen);
}

void MainWindow::load_method_file(const QString& chosen) {
    std::string error;
    const auto lines = read_method_file(chosen.toStdString(), &error);
    if (!lines) {
        end_method_file_open();
        QMessageBox::critical(this, windowTitle(), q(error));
        return;
    }
    records().colvar.last_file_name = chosen.toStdString();
    window_state().file_loading = true;
    MethodFileOpenHooks hooks;
    hooks.after_fc_recompute = [this] { reset_screen(); };
    hooks.before_mt_recompute = [this] {
        const int levels = records().main_state.oven_level_count[1];
        const bool isothermal = levels == 1;
        checking_from_code_ = true;
        isothermal_->setChecked(isothermal);
        ramps_->setChecked(!isothermal);
        checking_from_code_ = false;
        pmaxlevel_->setVisible(!isothermal);
        label79_->setVisible(!isothermal);
        if (!isothermal) field(FieldId::MaxLevel1)->setText(q(general(levels - 1)));
        // Rows the program uses get one blank, so the display fills them.
        const FieldId ramps[4] = {FieldId::ramp11, FieldId::ramp12, FieldId::ramp13, FieldId::ramp14};
        const FieldId temps[4] = {FieldId::temp12, FieldId::temp13, FieldId::temp14, FieldId::temp15};
        const FieldId holds[4] = {FieldId::hold12, FieldId::hold13, FieldId::hold14, FieldId::hold15};
        for (int k = 1; k <= 4; ++k) {
            if (levels < k) continue;
            for (QLineEdit* e : {field(ramps[k - 1]), field(temps[k - 1]), field(holds[k - 1]), ramp2_[k - 1],
                                 temp2_[k], hold2_[k]})
                e->setText(QStringLiteral(" "));
        }
        check_solve_for_from_records();
        select_lists_from_records();
    };
    hooks.after_mt_recompute = [this] { reset_screen(); };
    const MethodFileOpenReport report = open_method_file_lines(*lines, hooks);
    window_state().file_loading = false;
    if (report.damaged()) QMessageBox::warning(this, windowTitle(), q(method_file_damage_text(report)));
}

void MainWindow::show_page_menu(bool print, QWidget* button) {
    print_requested_ = print;
    page_menu_->popup(page_menu_position(this, button));
}

void MainWindow::print_or_copy(PageChoice choice, bool print) {
    const QImage page = compose_page(choice, pmtmain_->grab(), pfcmain_->grab(), window_state().top_margin);
    if (print)
        print_page(this, page, choice, records().main_state.oven_level_count[1]);
    else
        copy_page_to_clipboard(page);
}

// ---------------------------------------------------------------------------
// Display

void MainWindow::reset_screen() {
    end_all_flashes();
    const bool saved = in_handler_;
    in_handler_ = true;
    const MainState& ms = records().main_state;

    show_outlet_buttons();
    pointer2_[0]->setPixmap(ms.solve_custom ? arrow1_ : arrow2_);

    const auto unit_name = [](int code) {
        return code >= 0 && code <= 3
                   ? QString::fromLatin1(pressure_unit_names[static_cast<std::size_t>(code)].data())
                   : QString();
    };
    units_inlet_mt_->setText(unit_name(ms.pressure_unit_mt));
    units_outlet_mt_->setText(unit_name(ms.pressure_unit_mt));
    units_inlet_fc_->setText(unit_name(ms.pressure_unit_fc));
    units_outlet_fc_->setText(unit_name(ms.pressure_unit_fc));

    show_column_fields();

    // Program levels and panel heights.
    const int levels = ms.oven_level_count[1];
    field(FieldId::MaxLevel1)->setText(q(general(levels - 1)));
    if (levels > 1) {
        pmaxlevel_->show();
        label79_->show();
    }
    const int row = field(FieldId::temp11)->height() - 2;
    const int rows1 = std::clamp(levels, 0, 5);
    const int rows2 = std::clamp(static_cast<int>(ms.oven_level_count[2]), 0, 5);
    temp1grid_->resize(temp1grid_->width(), row * rows1);
    temp2grid_->resize(temp2grid_->width(), row * rows2);
    mtbot_->move(mtbot_->x(), temp1grid_->y() + temp1grid_->height());
    mtmain_->resize(mtmain_->width(), mtbot_->y() + mtbot_->height());
    pmtmain_->resize(pmtmain_->width(), mtmain_->height() - 2);
    pfcmain_->resize(pfcmain_->width(), fcmain_->height() - 2);

    show_layout_by_screen();
    show_program_grids();
    show_run_times();
    show_inlet_figures();
    show_markers();
    show_translated_column_style();
    image4_->resize(pback_->width(), image4_->height());
    show_memo();
    in_handler_ = saved;
}

void MainWindow::show_outlet_buttons() {
    const std::pair<FlatButton*, FlatButton*> buttons[3] = {
        {atm1_, vac1_}, {patm2_, vac2_}, {panel90_, vac5_}};
    const int column_slots[3] = {1, 2, 5};
    for (int i = 0; i < 3; ++i) {
        const OutletSelection sel = outlet_selection(column_slots[i]);
        buttons[i].first->set_colour(sel.atm ? colours::button_selected : colours::button_normal);
        buttons[i].second->set_colour(sel.vacuum ? colours::button_selected : colours::button_normal);
    }
}

void MainWindow::show_column_fields() {
    const MainState& ms = records().main_state;
    using F = FieldId;
    struct Column {
        int slot;
        F length, diameter, film, flow, linear, inlet, dead, outlet;
        QLineEdit* phase_ratio;
        int unit;
    };
    const Column columns[3] = {{1, F::Length1, F::Diameter1, F::Film1, F::Flow1, F::Linear1, F::Inlet1,
                                F::Dead1, F::Outlet1, phase_ratio_[0], ms.pressure_unit_mt},
                               {2, F::Length2, F::Diameter2, F::Film2, F::FLow2, F::Linear2, F::Inlet2,
                                F::Dead2, F::Outlet2, phase_ratio_[1], ms.pressure_unit_mt},
                               {5, F::length5, F::Diameter5, F::Film5, F::Flow5, F::Linear5, F::Inlet5,
                                F::Dead5, F::Outlet5, nullptr, ms.pressure_unit_fc}};
    for (const Column& c : columns) {
        const long s = c.slot;
        // Pressures: kPa times the panel's unit factor, formed in extended precision.
        const ext factor = c.unit >= 0 && c.unit <= 3
                               ? static_cast<ext>(pressure_unit_factors[static_cast<std::size_t>(c.unit)])
                               : 0.0L;
        field(c.length)->setText(q(length_text(ms.column_length[s])));
        field(c.diameter)->setText(q(diameter_text(ms.inner_diameter[s])));
        field(c.film)->setText(q(fixed_trim(ms.film_thickness[s], 10, 2)));
        if (c.phase_ratio != nullptr) {
            const ext ratio =
                250.0L * static_cast<ext>(ms.inner_diameter[s]) / static_cast<ext>(ms.film_thickness[s]);
            c.phase_ratio->setText(q(fixed_point_text(ratio, 6, 0)));
        }
        field(c.flow)->setText(q(fixed_trim(ms.column_flow[s], 10, 2)));
        field(c.linear)->setText(q(fixed_trim(ms.average_velocity[s], 10, 2)));
        field(c.inlet)->setText(
            q(fixed_trim(static_cast<ext>(ms.inlet_pressure_gauge[s]) * factor, 10, 2)));
        if (s != 2)
            set_text_colour(field(c.inlet),
                            ms.inlet_pressure_gauge[s] < 0 ? colours::error_text : colours::black);
        field(c.dead)->setText(q(fixed_trim(ms.holdup_time[s], 10, 2)));
        field(c.outlet)->setText(
            q(fixed_trim(static_cast<ext>(ms.outlet_pressure[s]) * factor, 10, 2)));
    }
}

void MainWindow::show_program_grids() {
    const MainState& ms = records().main_state;
    const OvenPrograms& op = records().oven_programs;
    const FieldId temps[5] = {FieldId::temp11, FieldId::temp12, FieldId::temp13, FieldId::temp14,
                              FieldId::temp15};
    const FieldId holds[5] = {FieldId::hold11, FieldId::hold12, FieldId::hold13, FieldId::hold14,
                              FieldId::hold15};
    const FieldId ramps[4] = {FieldId::ramp11, FieldId::ramp12, FieldId::ramp13, FieldId::ramp14};
    const auto set_if_not_empty = [](QLineEdit* e, double v) {
        if (!e->text().isEmpty()) e->setText(q(general(v)));
    };

    // Original program: temp11 always, every other edit only when not empty
    // (an empty edit waits for the user's value; one blank counts as text).
    field(FieldId::temp11)->setText(q(general(op.oven_temperature[1][1])));
    set_if_not_empty(field(FieldId::hold11), op.oven_hold_time[1][1] / 60.0);
    for (int k = 2; k <= 5; ++k) {
        set_if_not_empty(field(ramps[k - 2]), op.oven_ramp_rate[1][k - 1]);
        set_if_not_empty(field(temps[k - 1]), op.oven_temperature[1][k]);
        set_if_not_empty(field(holds[k - 1]), op.oven_hold_time[1][k] / 60.0);
    }

    // Translated program, laid out the same way, each text followed by a blank.
    const auto program2 = [](double v) { return q(general(v) + " "); };
    temp2_[0]->setText(program2(op.oven_temperature[2][1]));
    for (int k = 2; k <= 5; ++k) {
        if (!field(temps[k - 1])->text().isEmpty())
            temp2_[k - 1]->setText(program2(op.oven_temperature[2][k]));
        if (!field(ramps[k - 2])->text().isEmpty())
            ramp2_[k - 2]->setText(program2(op.oven_ramp_rate[2][k - 1]));
    }
    for (int k = 1; k <= 5; ++k) {
        if (field(holds[k - 1])->text().isEmpty())
            hold2_[k - 1]->clear();
        else
            hold2_[k - 1]->setText(program2(op.oven_hold_time[2][k] / 60.0));
    }
    if (ms.oven_level_count[1] == 1 && !field(FieldId::hold11)->text().isEmpty()) {
        const double h = op.oven_hold_time[2][1];
        const int decimals = h < 60.0 ? 2 : h < 600.0 ? 1 : 0;
        hold2_[0]->setText(
            q(fixed_point_text(static_cast<ext>(h) / 60.0L, 4, decimals) + " "));
    }

    // Rows beyond the program's levels take no input.
    for (int k = 2; k <= 5; ++k) {
        for (FieldId id : {ramps[k - 2], temps[k - 1], holds[k - 1]})
            field(id)->setEnabled(field_enabled(id));
    }
}

void MainWindow::show_layout_by_screen() {
    const MainState& ms = records().main_state;
    const QScreen* s = screen();
    const int work_area_height = s != nullptr ? s->availableGeometry().height() : kCompactWorkArea;
    int margin = kMarginWide;
    if (work_area_height < kCompactWorkArea) {
        margin = kMarginCompact;
        logopanel_->move(logopanel_->x(), 536);
        pback_->resize(pback_->width(), 706);
    } else {
        logopanel_->move(logopanel_->x(), 570);
        pback_->resize(pback_->width(), 730);
    }
    window_state().top_margin = margin;
    pmtmain_->move(pmtmain_->x(), margin);
    pfcmain_->move(pfcmain_->x(), margin);

    const int y0 = pfcmain_->y() + fcmain_->height() + 10 * (ms.oven_level_count[1] - 1) - 6;
    zandrellabel_->move(zandrellabel_->x(), y0 + 54);
    zandrelvisit_->move(zandrelvisit_->x(), y0 + 75);
    zandrellink_->move(zandrellink_->x(), y0 + 73);
    for (QWidget* w :
         {static_cast<QWidget*>(zandrellabel_), static_cast<QWidget*>(zandrelvisit_), zandrellink_})
        w->show();

    for (int i = 0; i < 5; ++i)
        tool_buttons_[static_cast<std::size_t>(i)]->move(kToolX, margin + kToolSpacing * i);
    form_resize();
}

void MainWindow::show_run_times() {
    const MainState& ms = records().main_state;
    const bool has_run_time =
        ms.oven_level_count[1] > 1 ||
        (ms.oven_level_count[1] == 1 && records().oven_programs.oven_hold_time[1][1] > 0.001);
    if (!has_run_time) {
        runtime_[0]->clear();
        runtime_[1]->clear();
        speed2_->clear();
        return;
    }
    const ext t1 = ms.run_time[1];
    const ext t2 = ms.run_time[2];
    runtime_[0]->setText(q(fixed_point_text(t1 / 60.0L, 10, 2)));
    runtime_[1]->setText(q(fixed_point_text(t2 / 60.0L, 10, 2)));
    // The speed gain: a zero translated run time gives "+Inf", two give "Nan".
    speed2_->setText(q(fixed_point_text(t1 / t2, 10, 2)));
}

void MainWindow::show_inlet_figures() {
    const MainState& ms = records().main_state;
    const auto range_end = [](double v) { return fixed_trim(v, 5, v < 1.0 ? 2 : 1); };
    flow_range_->setText(q(trimmed(range_end(ms.optimum_flow_range[5][0]) + " to " +
                                   range_end(ms.optimum_flow_range[5][1]) + " mL/min")));
    const double injector = ms.injector_temperature[5];
    field(FieldId::injectortemp)->setText(q(fixed_trim(injector, injector >= 100.0 ? 3 : 2, 0)));
    field(FieldId::linervolume)->setText(q(fixed_trim(ms.liner_volume[5], 6, 2)));
    inlet_flow_->setText(q(fixed_point_text(ms.liner_flow[5], 6, 2)));
    purge_time_->setText(q(fixed_trim(ms.splitless_time_range[5][0], 5, 1) + "  to  " +
                           fixed_trim(ms.splitless_time_range[5][1], 5, 1)));
    const double t = ms.flow_temperature[5];
    const int width = t >= 100.0 ? 3 : t >= 10.0 ? 2 : t >= 0.0 ? 1 : 4;
    field(FieldId::tempset5)->setText(q(fixed_point_text(t, width, 0)));
}

void MainWindow::show_markers() {
    const MainState& ms = records().main_state;
    // Column 1: one marker, and only the set point's field shows its hint.
    const FieldId hinted[5] = {FieldId::MaxLevel1, FieldId::Inlet1, FieldId::Flow1, FieldId::Linear1,
                               FieldId::Dead1};
    for (int k = 1; k <= 4; ++k) field(hinted[k])->setToolTip(QString());
    const int kind1 = ms.setpoint_kind[1];
    if (kind1 >= 1 && kind1 <= 4) {
        ppointer1_->move(kCol1 + 2, kMtSetpointRows[kind1] + 1);
        field(hinted[kind1])->setToolTip(QString::fromUtf8(kSetpointHint));
    }
    ppointer1_->raise();

    // Column 2: one marker per quantity, shown for the set point only.
    const int kind_of_marker[4] = {2, 3, 4, 1};  // flow, velocity, holdup time, inlet
    for (int i = 0; i < 4; ++i) {
        const bool shown = ms.setpoint_kind[2] == kind_of_marker[i];
        pointer2_[i]->setVisible(shown);
        if (shown) {
            pointer2_[i]->move(kCol2 + 2, row2_[i]->y() + 1);
            pointer2_[i]->raise();
        }
    }

    const int kind5 = ms.setpoint_kind[5];
    if (kind5 >= 1 && kind5 <= 4) ppointer5_->move(kCol1 + 2, kFcSetpointRows[kind5] + 1);
    ppointer5_->raise();
}

void MainWindow::show_translated_column_style() {
    const MainState& ms = records().main_state;
    const bool custom = ms.solve_custom != 0;
    const FieldId edits[4] = {FieldId::FLow2, FieldId::Linear2, FieldId::Dead2, FieldId::Inlet2};
    for (int i = 0; i < 4; ++i) {
        QFrame* panel = row2_[i];
        QLineEdit* e = field(edits[i]);
        panel->setEnabled(custom);
        e->setFrame(custom);
        // Without a frame the text sits where a framed one would.
        if (custom)
            e->setGeometry(0, 0, panel->width(), panel->height());
        else
            e->setGeometry(-1, 0, panel->width() + 1, panel->height());
        const unsigned base = custom ? colours::white : colours::result_background;
        set_edit_colours(e, custom ? colours::black : colours::result_text, base);
        set_background(panel, base);
    }
    if (ms.inlet_pressure_gauge[2] < 0) set_text_colour(field(FieldId::Inlet2), colours::error_text);
    if (ms.setpoint_kind[2] == 2) {
        pointer2_[0]->move(kCol2 + 2, row2_[0]->y() + 1);
        pointer2_[0]->show();
        pointer2_[0]->raise();
    }

    // The translated column's dimensions are always editable.
    for (FieldId id : {FieldId::Length2, FieldId::Diameter2, FieldId::Film2}) {
        field(id)->setEnabled(true);
        set_edit_colours(field(id), colours::black, colours::white);
    }
    plengthp2_->hide();
}

void MainWindow::show_memo() {
    const Colvar& cv = records().colvar;
    QStringList lines;
    lines << QStringLiteral("MT input ") << q(cv.mt_input_string);
    if (window_state().file_loading) lines << q(cv.mt_file_line);
    lines << QString() << QStringLiteral("MT output ") << q(cv.mt_output_string) << QString() << QString()
          << QStringLiteral("FC input ") << q(cv.fc_input_string) << QString() << QStringLiteral("FC output ")
          << q(cv.fc_output_string) << QString();
    memo_->setPlainText(lines.join(QLatin1Char('\n')));
}

}  // namespace gc::ui
