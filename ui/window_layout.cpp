#include "ui/window_layout.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QObject>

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
