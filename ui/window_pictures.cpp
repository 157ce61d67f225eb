/*
 * Draws the main window's pictures in code with QPainter, each on a fresh pixmap of fixed or given
 * size, and returns them by value. Colours come from the window's colour numbers through
 * colour_number. Most pictures start from a transparent pixmap and are painted with antialiasing.
 * The arrow pictures pick their fill from an ArrowState through arrow_fill. logo_picture plots a
 * sum of Gaussian peaks over a baseline, and window_icon reuses it at 32 × 32.
 */
#include "ui/window_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace gc::ui {

// The masks drop any bits above the low 24, and alpha is always opaque, so error_text 255 gives
// pure red (255, 0, 0).
QColor colour_number(unsigned number) {
    return QColor(static_cast<int>(number & 0xFFu), static_cast<int>((number >> 8) & 0xFFu),
                  static_cast<int>((number >> 16) & 0xFFu));
}

namespace {

// A new QPixmap's contents are undefined, so it is filled transparent first; anything left
// unpainted then shows what lies behind the picture.
QPixmap transparent_pixmap(int w, int h) {
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

// Both are built once at static initialisation. Ink is the selected-button colour and light is the
// normal-button colour.
const QColor kInk = colour_number(colours::button_selected);
const QColor kLight = colour_number(colours::button_normal);

// Fill of an arrow picture in its state: light, hover colour, ink when pressed.
QColor arrow_fill(ArrowState state) {
    return state == ArrowState::normal  ? kLight
           : state == ArrowState::hover ? colour_number(colours::button_hover)
                                        : kInk;
}

}  // namespace

QPixmap tool_glyph(ToolGlyph glyph) {
    QPixmap pm = transparent_pixmap(22, 22);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(kInk, 1.4);
    p.setPen(pen);
    switch (glyph) {
        case ToolGlyph::open: {
            p.setBrush(QColor(250, 214, 110));
            // Edges sit on half-pixel coordinates so the 1.4-wide stroke is centred on pixel rows
            // and columns.
            p.drawRect(QRectF(2.5, 6.5, 15, 11));
            p.drawRect(QRectF(2.5, 4.5, 6, 2));
            p.setBrush(QColor(255, 232, 150));
            QPolygonF flap;
            // The flap is drawn after the folder body, so it overlaps the body's lower part and
            // reads as the open front.
            flap << QPointF(5.5, 9.5) << QPointF(20.5, 9.5) << QPointF(17.5, 17.5) << QPointF(2.5, 17.5);
            p.drawPolygon(flap);
            break;
        }
        case ToolGlyph::save: {
            p.setBrush(kLight);
            p.drawRoundedRect(QRectF(3.5, 3.5, 15, 15), 1.5, 1.5);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(6.5, 3.5, 9, 6));
            p.setBrush(kInk);
            p.drawRect(QRectF(6.5, 12.5, 9, 6));
            break;
        }
        case ToolGlyph::print: {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(6.5, 2.5, 9, 7));
            p.setBrush(kLight);
            p.drawRoundedRect(QRectF(2.5, 8.5, 17, 8), 1.5, 1.5);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(6.5, 13.5, 9, 6));
            p.drawLine(QPointF(8, 16), QPointF(14, 16));
            break;
        }
        case ToolGlyph::copy: {
            p.setBrush(QColor(235, 242, 250));
            p.drawRect(QRectF(3.5, 3.5, 10, 12));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(8.5, 7.5, 10, 12));
            for (int i = 0; i < 3; ++i) p.drawLine(QPointF(10.5, 11 + 2.5 * i), QPointF(16.5, 11 + 2.5 * i));
            break;
        }
        case ToolGlyph::glossary: {
            p.setBrush(kLight);
            p.drawRoundedRect(QRectF(3.5, 2.5, 15, 17), 1.5, 1.5);
            // The white pen is only for the "?" text; the painter is discarded right after.
            p.setPen(QPen(Qt::white, 1.8));
            QFont f = p.font();
            f.setPixelSize(13);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRectF(3.5, 2.5, 15, 17), Qt::AlignCenter, QStringLiteral("?"));
            break;
        }
    }
    return pm;
}

QPixmap setpoint_arrow(bool editable) {
    QPixmap pm = transparent_pixmap(26, 17);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // An editable marker is orange; the ordinary marker uses the ink colour.
    const QColor fill = editable ? QColor(230, 120, 20) : kInk;
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    QPolygonF arrow;
    // The shaft runs from x 2 to 13 between y 6 and 11. The head spans y 2 to 15 with its tip at
    // (22, 8.5), the vertical middle of the 17-pixel height.
    arrow << QPointF(2, 6) << QPointF(13, 6) << QPointF(13, 2) << QPointF(22, 8.5) << QPointF(13, 15)
          << QPointF(13, 11) << QPointF(2, 11);
    p.drawPolygon(arrow);
    return pm;
}

QPixmap selector_arrow(ArrowState state) {
    QPixmap pm = transparent_pixmap(14, 14);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(arrow_fill(state));
    // The rounded square covers the whole pixmap in the state colour, and a white downward
    // triangle is drawn over it.
    p.drawRoundedRect(QRectF(0, 0, 14, 14), 3, 3);
    p.setBrush(Qt::white);
    QPolygonF tri;
    tri << QPointF(3.5, 5) << QPointF(10.5, 5) << QPointF(7, 10);
    p.drawPolygon(tri);
    return pm;
}

QPixmap length_arrow(bool up, ArrowState state) {
    QPixmap pm = transparent_pixmap(13, 10);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(arrow_fill(state));
    QPolygonF tri;
    // The thin ink outline keeps the normal-state fill visible on a light background.
    if (up)
        tri << QPointF(1, 9) << QPointF(12, 9) << QPointF(6.5, 1);
    else
        tri << QPointF(1, 1) << QPointF(12, 1) << QPointF(6.5, 9);
    p.drawPolygon(tri);
    return pm;
}

QPixmap logo_picture(int width, int height) {
    QPixmap pm = transparent_pixmap(width, height);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The frame is inset by 1 so the 2-wide pen stays inside the pixmap.
    const QRectF frame(1, 1, width - 2, height - 2);
    p.setPen(QPen(kInk, 2));
    p.setBrush(colour_number(colours::panel_background));
    p.drawRoundedRect(frame, 8, 8);
    // A baseline with Gaussian peaks of falling height.
    const double base = frame.bottom() - 0.18 * frame.height();
    QPainterPath trace;
    trace.moveTo(frame.left() + 6, base);
    const double peaks[][3] = {
        {0.22, 0.60, 0.035}, {0.42, 0.35, 0.03}, {0.58, 0.72, 0.03}, {0.78, 0.45, 0.025}};
    for (int i = 0; i <= 200; ++i) {
        const double t = i / 200.0;
        double y = 0;
        for (const auto& pk : peaks) y += pk[1] * std::exp(-0.5 * std::pow((t - pk[0]) / pk[2], 2.0));
        // With a 32 × 32 logo, base is 25.6 and the scale is 25.6 − 1 − 6 = 18.6. The peak at t
        // 0.58 reaches about 0.72, so it rises 13.4 above base.
        trace.lineTo(frame.left() + 6 + t * (frame.width() - 12), base - y * (base - frame.top() - 6));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kLight, 2));
    p.drawPath(trace);
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(frame.left() + 6, base), QPointF(frame.right() - 6, base));
    return pm;
}

QPixmap header_strip(int width, int height) {
    // qMax keeps the size at least 1 × 1. No transparent fill is needed because the gradient
    // covers every pixel.
    QPixmap pm(qMax(1, width), qMax(1, height));
    QPainter p(&pm);
    QLinearGradient g(0, 0, pm.width(), 0);
    g.setColorAt(0.0, colour_number(colours::panel_background));
    g.setColorAt(1.0, Qt::white);
    p.fillRect(pm.rect(), g);
    return pm;
}

QIcon window_icon() {
    return QIcon(logo_picture(32, 32));
}

}  // namespace gc::ui
