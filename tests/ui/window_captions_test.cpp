// Every caption of the main window fits its control with the fonts this
// machine has: the text's width and height, measured with the control's own
// font, against the room the control gives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <memory>
#include <string>
#include <vector>

#include "engine/session/window_state.h"
#include "engine/state/records.h"
#include "tests/ui/qt_app.h"
#include "ui/glossary_window.h"
#include "ui/main_window.h"

namespace {

std::string describe(const QWidget* w, const QString& text) {
    const QFontInfo info(w->font());
    return (w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                      : w->objectName().toStdString()) +
           " \"" + text.toStdString() + "\" in " + info.family().toStdString() + " " +
           std::to_string(info.pixelSize()) + " px";
}

// Room of a label: its contents less margins and indent, each line of the
// text measured on its own.
void expect_label_fits(const QLabel* l, std::vector<std::string>* misfits) {
    const QString text = l->text();
    if (text.isEmpty() || l->textFormat() == Qt::RichText || l->wordWrap()) return;
    const QFontMetrics fm(l->font());
    const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const int indent = std::max(l->indent(), 0);
    const QStringList lines = text.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
    const int high = fm.height() * static_cast<int>(lines.size());
    if (widest > room.width() - indent || high > room.height())
        misfits->push_back(describe(l, text) + ": text " + std::to_string(widest) + " x " +
                           std::to_string(high) + ", room " + std::to_string(room.width() - indent) + " x " +
                           std::to_string(room.height()));
}

// The text of a radio button is painted right of its indicator.
void expect_radio_fits(const QRadioButton* r, std::vector<std::string>* misfits) {
    QStyleOptionButton option;
    option.initFrom(r);
    option.text = r->text();
    const QRect room = r->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, r);
    const QFontMetrics fm(r->font());
    const int need = fm.horizontalAdvance(r->text());
    if (need > room.width() || fm.height() > room.height())
        misfits->push_back(describe(r, r->text()) + ": text " + std::to_string(need) + ", room " +
                           std::to_string(room.width()));
}

// A list shows its current entry beside the drop-down arrow: every entry
// must fit there.
void expect_list_fits(QComboBox* c, std::vector<std::string>* misfits) {
    QStyleOptionComboBox option;
    option.initFrom(c);
    option.editable = false;
    const QRect field =
        c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
    const QFontMetrics fm(c->font());
    for (int i = 0; i < c->count(); ++i) {
        const int need = fm.horizontalAdvance(c->itemText(i));
        if (need > field.width())
            misfits->push_back(describe(c, c->itemText(i)) + ": text " + std::to_string(need) + ", room " +
                               std::to_string(field.width()));
    }
}

std::vector<std::string> misfits_of(QWidget* window) {
    std::vector<std::string> misfits;
    for (QLabel* l : window->findChildren<QLabel*>()) expect_label_fits(l, &misfits);
    for (QRadioButton* r : window->findChildren<QRadioButton*>()) expect_radio_fits(r, &misfits);
    for (QComboBox* c : window->findChildren<QComboBox*>()) expect_list_fits(c, &misfits);
    return misfits;
}

TEST(WindowCaptions, EveryCaptionFitsItsControl) {
    gc::test::qt_app();
    gc::recreate_engine_records();
    gc::reset_window_state();
    auto window = std::make_unique<gc::ui::MainWindow>();
    // Each pressure unit in turn: the unit captions change their text.
    for (int unit = 0; unit <= 3; ++unit) {
        gc::records().main_state.pressure_unit_mt = unit;
        gc::records().main_state.pressure_unit_fc = unit;
        window->reset_screen();
        for (const std::string& m : misfits_of(window.get())) ADD_FAILURE() << "unit " << unit << ": " << m;
    }
    gc::ui::GlossaryWindow glossary;
    for (const std::string& m : misfits_of(&glossary)) ADD_FAILURE() << "glossary: " << m;
}

}  // namespace
