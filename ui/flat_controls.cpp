/*
 * Makes plain labels behave as clickable controls. A FlatButton is a coloured text label that
 * emits clicked on a left press and release inside it. An ArrowImage swaps among its normal, hover
 * and pressed pictures. Two helper objects are parented to the control they serve and so are
 * deleted with it: FocusRing draws a dashed frame while the control has focus, and KeyClicks turns
 * Space into a synthetic left press and release at the control's centre. Through KeyClicks, a key
 * press reaches the same mouse handlers a real click does.
 */
#include "ui/flat_controls.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <utility>

#include "ui/window_pictures.h"

namespace gc::ui {

// The button takes focus only by Tab, and Space reaches it through take_keys_as_clicks. The colour
// is applied last, after the palette-affecting setup.
FlatButton::FlatButton(const QString& text, unsigned colour, QWidget* parent) : QLabel(text, parent) {
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::TabFocus);
    add_focus_ring(this);
    take_keys_as_clicks(this);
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

// autoFillBackground paints the Window role, so this colour is the button's face, with the text
// always white. colour_ keeps the number the caller passed.
void FlatButton::set_colour(unsigned colour) {
    colour_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, colour_number(colour));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
}

void FlatButton::mousePressEvent(QMouseEvent* event) {
    // Only a left press arms the click; the release checks this flag.
    if (event->button() == Qt::LeftButton) pressed_ = true;
    QLabel::mousePressEvent(event);
}

// A click needs a left press and a left release inside the rectangle. For example, pressing,
// dragging out and releasing outside gives no click. The flag is cleared before clicked is
// emitted, so a stale press cannot produce a second click.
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
    setFocusPolicy(Qt::TabFocus);
    add_focus_ring(this);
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

// The watcher is parented to the arrow, so it dies with it. Whenever the popup hides, the arrow
// shows its normal picture, whatever hover or pressed picture it had.
void ArrowImage::return_to_normal_when_hidden(QWidget* popup) {
    popup->installEventFilter(new HideWatch(this));
}

void ArrowImage::mousePressEvent(QMouseEvent* event) {
    // Left presses are not passed to QLabel; the pressed picture and the signal are their whole
    // effect.
    if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
    setPixmap(pressed_);
    emit pressed();
}

void ArrowImage::mouseReleaseEvent(QMouseEvent* event) {
    // A click made by a key leaves no mouse over the picture.
    setPixmap(underMouse() ? hover_ : normal_);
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

namespace {

class FocusRing : public QWidget {
   public:
    // The ring is a child covering the whole control and ignores the mouse, so clicks still reach
    // the control beneath.
    explicit FocusRing(QWidget* control) : QWidget(control) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(control->rect());
        setVisible(control->hasFocus());
        control->installEventFilter(this);
    }

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* control = static_cast<QWidget*>(watched);
        switch (event->type()) {
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                setVisible(control->hasFocus());
                // Raising keeps the ring above any other children of the control.
                raise();
                break;
            case QEvent::Resize:
                setGeometry(control->rect());
                break;
            default:
                break;
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override {
        QWidget* control = parentWidget();
        QPainter p(this);
        p.setPen(QPen(control->palette().color(control->foregroundRole()), 1, Qt::DashLine));
        // Inside a button's edge; on the edge of a picture as small as an arrow.
        const int inset = height() >= 16 ? 2 : 0;
        p.drawRect(rect().adjusted(inset, inset, -1 - inset, -1 - inset));
    }
};

class KeyClicks : public QObject {
   public:
    explicit KeyClicks(QWidget* control) : QObject(control) { control->installEventFilter(this); }

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Space ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return QObject::eventFilter(watched, event);
        // Auto-repeats are skipped, so holding Space gives one click.
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
            // The press handler may delete the control; the QPointer turns null then, and the
            // release is skipped.
            const QPointer<QWidget> control = static_cast<QWidget*>(watched);
            const QPointF centre = QRectF(control->rect()).center();
            const QPointF global = control->mapToGlobal(centre);
            QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(control, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            if (control) QCoreApplication::sendEvent(control, &release);
        }
        // Every unmodified Space press and release is swallowed, so the control's own key handling
        // never sees Space.
        return true;
    }
};

}  // namespace

void add_focus_ring(QWidget* control) {
    new FocusRing(control);
}

void take_keys_as_clicks(QWidget* control) {
    new KeyClicks(control);
}

}  // namespace gc::ui
