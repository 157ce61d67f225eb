#include "ui/flat_controls.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <utility>

#include "ui/window_pictures.h"

namespace gc::ui {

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

namespace {

class HideWatch : public QObject {
   public:
    explicit HideWatch(ArrowImage* arrow) : QObject(arrow), arrow_(arrow) {}

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide) arrow_->show_normal();
        return QObject::eventFilter(watched, event);
    }

   private:
    ArrowImage* arrow_;
};

}  // namespace

void ArrowImage::return_to_normal_when_hidden(QWidget* popup) {
    popup->installEventFilter(new HideWatch(this));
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

}  // namespace gc::ui
