// The main window's creation (the pieces both panels share, the tool column,
// the footer, the lists and the tab order), its placement and sizing, and the
// two recompute routines. The panels, the display, the field and control
// events and the tools each have a file of their own.
#include "ui/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "engine/session/window_protocol.h"
#include "engine/session/window_state.h"
#include "engine/state/constants.h"
#include "ui/glossary_window.h"
#include "ui/maker_footer.h"
#include "ui/window_layout.h"
#include "ui/window_pictures.h"

namespace gc::ui {

using namespace layout;

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QString::fromUtf8(caption));
    // The window has a fixed size: a caption, a system menu, minimize and
    // close, but nothing that would maximize it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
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
    gate_record_controls();
    form_resize();

    // Texts of one blank in the first hold and the first ramp row: the first
    // display fills them (it fills program fields whose text is not empty).
    for (FieldId id : {FieldId::hold11, FieldId::ramp11, FieldId::temp12, FieldId::hold12})
        field(id)->setText(QStringLiteral(" "));

    window_state().file_loading = false;
    fill_lists();
    fit_captions(pback_);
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
        b->setFocusPolicy(Qt::StrongFocus);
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
        connect(btn, &FlatButton::clicked, this, [this, slot, a] { outlet_clicked(slot, a); });
        connect(btn, &FlatButton::entered, this, [this, btn, slot, a] { outlet_hover(slot, a, btn, true); });
        connect(btn, &FlatButton::left, this, [this, btn, slot, a] { outlet_hover(slot, a, btn, false); });
    }
    return {atm, vac};
}

void MainWindow::build_footer() {
    // The footer panel: logo, the two lines, the link and the notice. It is
    // the window's only footer: a second link line under the flow-calculator
    // panel would lie beneath it, neither seen nor clickable.
    logopanel_ = make_footer_panel(pback_, year_text(), kFooterHeight);
    logopanel_->setObjectName(QStringLiteral("logopanel"));
    logopanel_->move(kFooterLeft, 570);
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

// The tool column, then each panel from top to bottom (the method
// translation one column after the other), then the footer's link. An arrow
// beside a field (the length arrows, a unit selector's arrow in the inlet
// row) comes right after that field, as it stands on screen.
void MainWindow::set_tab_order() {
    using F = FieldId;
    QList<QWidget*> order;
    const auto add = [&](std::initializer_list<F> ids) {
        for (F id : ids) order << field(id);
    };
    const auto add_named = [&](std::initializer_list<const char*> names) {
        for (const char* name : names) order << findChild<QWidget*>(QString::fromLatin1(name));
    };
    for (QToolButton* b : tool_buttons_) order << b;
    order << gas_[0];
    add({F::Length1, F::Diameter1, F::Film1, F::Flow1, F::Linear1, F::Dead1, F::Inlet1, F::Outlet1});
    order << atm1_ << vac1_ << gas_[1];
    add({F::Length2, F::Diameter2, F::Film2, F::FLow2, F::Linear2, F::Dead2, F::Inlet2});
    add_named({"Image2"});
    add({F::Outlet2});
    order << patm2_ << vac2_ << isothermal_ << ramps_;
    add({F::MaxLevel1, F::temp11, F::hold11, F::ramp11, F::temp12, F::hold12, F::ramp12, F::temp13, F::hold13,
         F::ramp13, F::temp14, F::hold14, F::ramp14, F::temp15, F::hold15});
    order << regulation_ << efficiency_ << speed_ << translate_ << custom_;
    add_named({"Panel79", "Panel83"});
    order << gas_[2] << field(F::length5);
    add_named({"fc_len_up", "fc_len_down"});
    add({F::Diameter5, F::Film5, F::tempset5, F::Flow5, F::Linear5, F::Dead5, F::Inlet5});
    add_named({"Image3"});
    add({F::Outlet5});
    order << panel90_ << vac5_;
    add({F::injectortemp, F::linervolume});
    add_named({"MTORGtoFC", "MTTRANStoFC"});

    if (auto* link = findChild<QWidget*>(QStringLiteral("footer_link"))) order << link;

    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    // Enter moves on from every control as from a field (it presses no button).
    for (QWidget* w : order) w->installEventFilter(this);

    // The toolkit keeps only the focused button of a radio group a tab stop
    // and moves between the others with the arrow keys, which check each one
    // passed. Every choice stays a tab stop here, so the keyboard reaches
    // Custom without choosing Speed and Translate on the way.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (qobject_cast<QRadioButton*>(now) == nullptr || !isAncestorOf(now)) return;
        for (QRadioButton* r : {isothermal_, ramps_, efficiency_, speed_, translate_, custom_})
            r->setFocusPolicy(Qt::StrongFocus);
    });
}

// ---------------------------------------------------------------------------
// Placement and sizing

void MainWindow::place_off_taskbar() {
    // The work area excludes the taskbar and docks, wherever they are; the
    // frame, caption included, goes to its top left corner.
    if (QScreen* s = screen()) move(s->availableGeometry().topLeft());
}

void MainWindow::form_resize() {
    setFixedSize(pback_->size());
}

// Placed once, before it is first shown (a window manager takes the position
// a window asks for when it maps it, and places it itself otherwise); from
// then on the window stays where the user puts it.
void MainWindow::setVisible(bool visible) {
    if (visible && !placed_) {
        placed_ = true;
        place_off_taskbar();
    }
    QWidget::setVisible(visible);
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

}  // namespace gc::ui
