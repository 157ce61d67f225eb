// The window's own small controls: flat coloured panels that act as buttons
// (outlet, transfer) and pictures with a normal, hover and pressed state (the
// unit selector's arrow, the length arrows).
#pragma once

#include <QLabel>
#include <QPixmap>

namespace gc::ui {

// A flat coloured panel that acts as a button: white bold centred caption,
// takes no focus, reports clicks and the mouse entering and leaving. The
// window decides every colour.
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
// leave the normal one.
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

}  // namespace gc::ui
