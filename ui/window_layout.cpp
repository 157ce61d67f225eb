#include "ui/window_layout.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMap>
#include <QObject>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QtMath>
#include <algorithm>

#include "engine/state/constants.h"

namespace gc::ui {

using namespace layout;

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

QLabel* make_caption(QWidget* parent, const QString& text, int x, int y, int w) {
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

void make_grid_heading(QWidget* parent, const QString& top, const QString& unit, int x, int y) {
    auto* l = new QLabel(top + QStringLiteral("\n") + unit, parent);
    l->setFont(font_px({"Corbel", "DejaVu Sans Condensed"}, 12, true));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour_number(colours::row_caption));
    l->setPalette(p);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(x, y, kGridCellWidth, 28);
}

void make_column_captions(QWidget* parent, const QString& fourth, int unit_x) {
    make_caption(parent, QStringLiteral("Length"), kCaptionX, kRowLength);
    make_caption(parent, QStringLiteral("Inner Diameter"), kCaptionX, kRowDiameter);
    make_caption(parent, QStringLiteral("Film Thickness"), kCaptionX, kRowFilm);
    make_caption(parent, fourth, kCaptionX, kRowFourth);
    make_caption(parent, QStringLiteral("mm"), unit_x, kRowDiameter, 50);
    make_caption(parent, QStringLiteral("\u03BCm"), unit_x, kRowFilm, 50);
}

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

UnitSelector make_unit_selector(QWidget* parent, int x, int inlet_row, int outlet_row,
                                const UnitSelectorNames& names) {
    constexpr int caption_width = 34;
    constexpr int arrow_top = 3;
    const QSize arrow_size = selector_arrow(ArrowState::normal).size();
    UnitSelector u{};
    u.list = new QComboBox(parent);
    u.list->setObjectName(QString::fromLatin1(names.list));
    // Wholly under the caption and the arrow, so no edge of it shows or takes a click.
    u.list->setGeometry(x, inlet_row + arrow_top, caption_width + arrow_size.width(), arrow_size.height());
    u.list->setFocusPolicy(Qt::NoFocus);
    QStringList unit_names;
    for (std::string_view n : pressure_unit_names)
        unit_names << QString::fromLatin1(n.data(), static_cast<qsizetype>(n.size()));
    u.inlet_caption = make_caption(parent, QStringLiteral("psi"), x, inlet_row, caption_width);
    u.inlet_caption->setProperty(caption_texts_property, unit_names);
    u.inlet_caption->setObjectName(QString::fromLatin1(names.inlet_caption));
    set_background(u.inlet_caption, colours::panel_background);
    auto* arrow = make_arrow_image(parent, selector_arrow);
    arrow->setObjectName(QString::fromLatin1(names.arrow));
    arrow->move(x + caption_width, inlet_row + arrow_top);
    set_background(arrow, colours::panel_background);
    QObject::connect(arrow, &ArrowImage::pressed, u.list, &QComboBox::showPopup);
    arrow->return_to_normal_when_hidden(u.list->view()->window());
    u.outlet_caption = make_caption(parent, QStringLiteral("psi"), x, outlet_row, 50);
    u.outlet_caption->setObjectName(QString::fromLatin1(names.outlet_caption));
    u.outlet_caption->setProperty(caption_texts_property, unit_names);
    return u;
}

namespace {

constexpr int kSmallestCaptionPx = 8;

// Width and height the texts of `l` need in `font` against the room the
// label gives them: its contents less margin and, on the aligned side, indent.
bool label_fits(const QLabel* l, const QStringList& texts, const QFont& font) {
    const QFontMetrics fm(font);
    const int m = l->margin();
    QRect room = l->contentsRect().adjusted(m, m, -m, -m);
    int indent = l->indent();
    if (indent < 0) indent = l->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    if (l->alignment() & (Qt::AlignLeft | Qt::AlignRight)) room.setWidth(room.width() - indent);
    for (const QString& text : texts) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString& line : lines)
            if (fm.horizontalAdvance(line) > room.width()) return false;
        if (fm.height() * lines.size() > room.height()) return false;
    }
    return true;
}

// The text of a radio button lies right of its indicator.
bool radio_fits(const QRadioButton* r, const QFont& font) {
    QStyleOptionButton option;
    option.initFrom(r);
    option.text = r->text();
    const QRect room = r->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, r);
    const QFontMetrics fm(font);
    return fm.horizontalAdvance(r->text()) <= room.width() && fm.height() <= r->height();
}

// A list shows its current entry beside the drop-down arrow; every entry
// must fit there.
bool list_fits(const QComboBox* c, const QFont& font) {
    QStyleOptionComboBox option;
    option.initFrom(c);
    const QRect room =
        c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
    const QFontMetrics fm(font);
    for (int i = 0; i < c->count(); ++i)
        if (fm.horizontalAdvance(c->itemText(i)) > room.width()) return false;
    return true;
}

// Shrinks the font of `w` until `fits` accepts it or it reaches the floor.
template <typename Fits>
void shrink_until(QWidget* w, Fits fits) {
    QFont f = w->font();
    if (fits(f)) return;
    int px = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
    while (px > kSmallestCaptionPx) {
        f.setPixelSize(--px);
        if (fits(f)) break;
    }
    w->setFont(f);
}

// The margin a line edit keeps on each side of its text, inside the text
// margins.
constexpr int edit_margin = 2;

// The rectangle a line edit lays its text out in, before the text margins.
QRect line_edit_contents(const QLineEdit* e) {
    QStyleOptionFrame option;
    option.initFrom(e);
    option.rect = e->contentsRect();
    option.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, e) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    return e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e);
}

// Whether `text` in `font` lies wholly inside the line edit: its contents
// rectangle less the text margins and the edit's own margin of 2 pixels on
// each side, with a pixel for the cursor and the room the edit keeps right
// of the text for the font's overhang. A wider text scrolls to keep the
// cursor, which the display leaves at the end, in view, and a right-aligned
// figure then loses its leading digits. (The edit's own test for aligning
// the text also counts the overhang on the left, which some faces make
// large; a text that fails only that test is still shown whole.)
bool line_edit_fits(const QLineEdit* e, const QString& text, const QFont& font) {
    const QRect contents = line_edit_contents(e);
    const int room = contents.marginsRemoved(e->textMargins()).width() - 2 * edit_margin;
    const int overhang = std::max(0, -QFontMetrics(font).minRightBearing());
    return qCeil(QFontMetricsF(font).horizontalAdvance(text)) + 1 + overhang <= room;
}

constexpr char figure_font_property[] = "gc_figure_font";

// The figure's designed font, kept from its first fitting.
QFont designed_font(QWidget* w) {
    const QVariant kept = w->property(figure_font_property);
    if (kept.isValid()) return kept.value<QFont>();
    w->setProperty(figure_font_property, w->font());
    return w->font();
}

// Gives figure `w` the first font that `fits` accepts: the designed one,
// then narrower faces of the same height down to half the width (digits stay
// legible), then that half width a pixel smaller at a time. The font is set
// only when it changes.
template <typename Fits>
void fit_figure_font(QWidget* w, Fits fits) {
    constexpr int narrowest_stretch = 50;
    QFont f = designed_font(w);
    if (!fits(f)) {
        int stretch = QFont::Unstretched;
        do {
            stretch -= 10;
            f.setStretch(stretch);
        } while (stretch > narrowest_stretch && !fits(f));
        int px = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
        while (px > 1 && !fits(f)) f.setPixelSize(--px);
    }
    if (w->font() != f) w->setFont(f);
}

}  // namespace

void fit_captions(QWidget* root) {
    for (QLabel* l : root->findChildren<QLabel*>()) {
        QStringList texts = l->property(caption_texts_property).toStringList();
        if (texts.isEmpty()) texts << l->text();
        if (l->textFormat() == Qt::RichText || l->wordWrap() || texts.join(QString()).isEmpty()) continue;
        shrink_until(l, [&](const QFont& f) { return label_fits(l, texts, f); });
    }
    for (QRadioButton* r : root->findChildren<QRadioButton*>())
        shrink_until(r, [&](const QFont& f) { return radio_fits(r, f); });
    for (QComboBox* c : root->findChildren<QComboBox*>())
        shrink_until(c, [&](const QFont& f) { return list_fits(c, f); });

    // Buttons of one row (Atm and Vacuum, a transfer pair) keep one size.
    QMap<std::pair<QWidget*, int>, int> row_px;
    const QList<FlatButton*> buttons = root->findChildren<FlatButton*>();
    for (FlatButton* b : buttons) {
        const auto row = std::pair{b->parentWidget(), b->y()};
        const int px = b->font().pixelSize();
        row_px[row] = row_px.contains(row) ? std::min(row_px[row], px) : px;
    }
    for (FlatButton* b : buttons) {
        QFont f = b->font();
        f.setPixelSize(row_px[std::pair{b->parentWidget(), b->y()}]);
        b->setFont(f);
    }
}

void leave_room_for_marker(QLineEdit* e, const QWidget* marker) {
    int left = 0;
    if (marker != nullptr) {
        QWidget* window = e->window();
        const int marker_right = e->mapFrom(window, marker->mapTo(window, QPoint(marker->width(), 0))).x();
        left = std::max(0, marker_right - (line_edit_contents(e).left() + edit_margin));
    }
    QMargins margins = e->textMargins();
    if (margins.left() == left) return;
    margins.setLeft(left);
    e->setTextMargins(margins);
}

void fit_figure(QLineEdit* e) {
    const QString text = e->text();
    fit_figure_font(e, [&](const QFont& f) { return line_edit_fits(e, text, f); });
}

void fit_figure(QLabel* l) {
    const QStringList texts{l->text()};
    fit_figure_font(l, [&](const QFont& f) { return label_fits(l, texts, f); });
}

FlatButton* make_transfer_button(QWidget* parent, const QString& text, const char* name,
                                 const QRect& geometry, unsigned normal) {
    auto* t = new FlatButton(text, normal, parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setGeometry(geometry);
    QObject::connect(t, &FlatButton::entered, t, [t] { t->set_colour(colours::transfer_hover); });
    QObject::connect(t, &FlatButton::left, t, [t, normal] { t->set_colour(normal); });
    return t;
}

}  // namespace gc::ui
