/*
 * Builds the footer that windows share: a white panel with two centred lines, a link button that
 * opens the maker's web page, and a year notice under it. The year is read from the system date
 * once and cached, and the panel builder takes it as a parameter. Clicking the link button asks
 * the desktop to open the address. If that fails, a modal warning with selectable text shows the
 * address, and only after it closes is `clicked` emitted with the result.
 */
#include "ui/maker_footer.h"

#include <QDate>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QUrl>

#include "ui/flat_controls.h"
#include "ui/window_pictures.h"

namespace gc::ui {

bool open_maker_page() {
    return QDesktopServices::openUrl(QUrl(QString::fromLatin1(maker_web_address)));
}

const QString& year_text() {
    // The function-local static is set on the first call, so a run that goes past a new year keeps
    // the year it started with.
    static const QString year = QString::number(QDate::currentDate().year());
    return year;
}

QString footer_notice(const QString& year) {
    return QStringLiteral("Copyright \u00A9 %1. All rights reserved.").arg(year);
}

LinkButton::LinkButton(QWidget* parent) : QLabel(parent) {
    // Shown without the scheme; the button widens when the font needs it.
    QString shown = QString::fromLatin1(maker_web_address);
    shown.remove(QRegularExpression(QStringLiteral("^[a-z]+://")));
    setText(shown);
    setToolTip(QString::fromLatin1(maker_web_address));
    setAlignment(Qt::AlignCenter);
    // Tab focus only, so the button is reached by the keyboard while a mouse click leaves the
    // focus where it was.
    setFocusPolicy(Qt::TabFocus);
    add_focus_ring(this);
    take_keys_as_clicks(this);
    setCursor(Qt::PointingHandCursor);
    QFont f(QStringLiteral("Corbel"));
    f.setPixelSize(13);
    f.setBold(true);
    setFont(f);
    setFixedSize(button_width, button_height);
    // The text keeps clear of the button's ends; a face wider than the
    // designed one gets a smaller size (`fit_captions`), not a wider button.
    setContentsMargins(6, 0, 6, 0);
    setAutoFillBackground(true);
    // Starts in the normal colour; `setAutoFillBackground` above is what makes the palette's
    // window colour fill the label.
    paint_background(link_colour_normal);
}

void LinkButton::paint_background(unsigned rgb) {
    // Sets both the fill and the text colour, so every colour change keeps the text white.
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(rgb));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
}

void LinkButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    paint_background(link_colour_hover);
    QLabel::enterEvent(event);
}

void LinkButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    paint_background(link_colour_normal);
    QLabel::leaveEvent(event);
}

QString page_not_opened_text() {
    return QStringLiteral(
               "The web page could not be opened: no web browser is set up on this computer to open it.\n\n"
               "Its address is:\n%1")
        .arg(QString::fromLatin1(maker_web_address));
}

void LinkButton::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release inside the button counts as a click, so moving off before
    // releasing cancels it; every other release goes on to QLabel.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        const bool opened = open_maker_page();
        if (!opened) {
            QWidget* owner = window();
            // The box is parented to the button's window and takes its title; `exec` blocks until
            // it is closed, so `clicked` follows the message.
            QMessageBox box(QMessageBox::Warning, owner->windowTitle(), page_not_opened_text(),
                            QMessageBox::Ok, owner);
            // The address can be copied into a browser by hand.
            box.setTextInteractionFlags(Qt::TextSelectableByMouse);
            box.exec();
        }
        emit clicked(opened);
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

QWidget* make_footer_panel(QWidget* parent, const QString& year, int height) {
    constexpr int width = 400;
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("footer_panel"));
    panel->setFixedSize(width, height);
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(p);

    QFont text_font(QStringLiteral("Arial"));
    text_font.setPixelSize(13);
    const auto centred_line = [&](const QString& text, int top) {
        auto* l = new QLabel(text, panel);
        l->setFont(text_font);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(0, top, width, 18);
        return l;
    };
    centred_line(QStringLiteral("For software updates, web-based application,"), 10);
    centred_line(QStringLiteral("and technical support, visit us at..."), 28);

    auto* link = new LinkButton(panel);
    link->setObjectName(QStringLiteral("footer_link"));
    // (400 − 216) / 2 = 92 centres the button across the panel, below the two text lines at 10 and
    // 28.
    link->move((width - link->width()) / 2, 54);

    auto* logo = new QLabel(panel);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setPixmap(logo_picture(64, 34));
    // Kept 8 pixels from the left and bottom edges: a top of height − 42 leaves 8 pixels under the
    // 34-pixel picture.
    logo->setGeometry(8, height - 42, 64, 34);

    // The notice is built with the 13-pixel font and then switched to 11 pixels.
    QLabel* notice = centred_line(footer_notice(year), 92);
    notice->setObjectName(QStringLiteral("footer_notice"));
    QFont small = text_font;
    small.setPixelSize(11);
    notice->setFont(small);
    return panel;
}

}  // namespace gc::ui
