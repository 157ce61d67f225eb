// The window's own small controls: flat coloured panels that act as buttons
// (outlet, transfer) and pictures with a normal, hover and pressed state (the
// unit selector's arrow, the length arrows), and what lets such controls take
// the keyboard: a focus ring and keys that act as a click.
#pragma once

#include <QLabel>
#include <QPixmap>

namespace gc::ui {

// A flat coloured panel that acts as a button: white bold centred caption,
// reports clicks and the mouse entering and leaving. A tab stop that a click
// does not focus; Space clicks it. The window decides every colour.
class FlatButton : public QLabel {
    Q_OBJECT
   public:
    FlatButton(const QString& caption, unsigned colour, QWidget* parent);
    // Background colour as a window colour number (red in the low byte).
    void set_colour(unsigned colour);
    unsigned colour() const { return colour_; }

   signals:
    void clicked();
    void entered();
    void left();

   protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

   private:
    unsigned colour_ = 0;
    bool pressed_ = false;
};

// A picture with a normal, a hover and a pressed state (the unit selector's
// arrow, the length arrows): mouse down shows the pressed picture and reports
// it once (holding does not repeat), mouse up and enter the hover picture,
// leave the normal one. A tab stop with a focus ring; what keys do is the
// window's choice.
class ArrowImage : public QLabel {
    Q_OBJECT
   public:
    ArrowImage(QPixmap normal, QPixmap hover, QPixmap pressed, QWidget* parent);

    // Shows the normal picture again when `popup` hides: a list that the
    // arrow drops down takes the mouse, so the arrow sees neither the mouse
    // up nor the leave that would end its pressed picture.
    void return_to_normal_when_hidden(QWidget* popup);
    void show_normal() { setPixmap(normal_); }

   signals:
    void pressed();

   protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

   private:
    QPixmap normal_, hover_, pressed_;
};

// Draws a dashed ring just inside `control`, in its text colour, while it
// has the keyboard focus: for controls whose own painting shows no focus.
void add_focus_ring(QWidget* control);

// Space on `control` acts as a left click at its centre, as it presses a
// push button: press and release on the key going down, so that one key is
// one click and a held key does not repeat. The click passes through every
// event filter of the control, as a mouse click does.
void take_keys_as_clicks(QWidget* control);

}  // namespace gc::ui
