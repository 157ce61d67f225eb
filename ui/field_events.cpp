// The number fields of the main window: entry, key filter, exit (store and
// recompute, or the red "ERR" of a refused value) and the double click that
// chooses a set point.
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

#include "ui/main_window.h"
#include "ui/window_layout.h"

namespace gc::ui {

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
                    // Not while a field shows a refused value, this one or the
                    // one the click left.
                    if (!in_handler_ && flashes_.empty()) field_double_clicked(id);
                    break;
                default:
                    break;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    const bool list =
        qobject_cast<QComboBox*>(watched) != nullptr || watched->property(list_property).toBool();
    const QEvent::Type type = event->type();
    const bool key_event = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    const int key = key_event ? static_cast<QKeyEvent*>(event)->key() : 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // From every control as from a field: Enter moves the focus on and
        // presses no button (Space does).
        if (type == QEvent::KeyPress) move_focus_on(static_cast<QWidget*>(watched));
        return true;
    }
    if (list && key_event) return list_key(static_cast<QKeyEvent*>(event));
    if (watched->property("gc_control").toBool()) {
        const bool focus_key = key == Qt::Key_Tab || key == Qt::Key_Backtab;
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
            (type == QEvent::KeyPress && !focus_key) || (list && type == QEvent::Wheel)) {
            if (!commit_before_control(!watched->property(keeps_focus_property).toBool())) return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool MainWindow::list_key(const QKeyEvent* event) {
    const bool moves_focus = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    return event->type() != QEvent::KeyPress || !moves_focus ||
           (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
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
    // A value typed into the field is its value before the click chooses it
    // as the set point, as before any control. A double click elsewhere only
    // selects a word of the text being edited.
    if (!double_click_chooses_setpoint(id) || !commit_before_control(false)) return;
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

void MainWindow::commit_field_being_edited(bool move_focus) {
    auto* e = qobject_cast<QLineEdit*>(focusWidget());
    // A field the window gave the focus to while inactive was never entered:
    // nothing was typed into it, and it has no text on entry to compare with.
    if (e == nullptr || !e->property("gc_field").isValid() || !e->property("gc_entered").toBool() ||
        flashing(e))
        return;
    // The exit handler runs here, not from the focus change that follows, so
    // the commit does not hang on whether and when the toolkit delivers the
    // focus events.
    field_left(static_cast<FieldId>(e->property("gc_field").toInt()));
    if (!move_focus) return;
    const bool saved = in_handler_;
    in_handler_ = true;
    move_focus_on(e);
    in_handler_ = saved;
}

bool MainWindow::commit_before_control(bool move_focus) {
    if (!flashes_.empty()) return false;
    commit_field_being_edited(move_focus);
    return flashes_.empty();
}

void MainWindow::take_shown_text_as_entry() {
    auto* e = qobject_cast<QLineEdit*>(focusWidget());
    if (e == nullptr || !e->property("gc_field").isValid() || !e->property("gc_entered").toBool() ||
        flashing(e))
        return;
    enter_field(static_cast<FieldId>(e->property("gc_field").toInt()), e->text().toStdString());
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
    if (e->hasFocus()) take_shown_text_as_entry();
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

}  // namespace gc::ui
