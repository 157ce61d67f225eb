// The tool buttons of the main window: open and save a method file, print and
// copy a page.
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>

#include "engine/session/method_files.h"
#include "engine/session/window_state.h"
#include "engine/state/records.h"
#include "ui/display_numbers.h"
#include "ui/main_window.h"
#include "ui/message_text.h"
#include "ui/window_layout.h"

namespace gc::ui {

void MainWindow::save_method_file() {
    const std::string& last = records().colvar.last_file_name;
    // The dialog starts with the last name. It adds ".mt" to a name typed
    // without a suffix before it accepts the name, so its own question about
    // replacing a file is asked about the file that will be written.
    QFileDialog dialog(this, QString(), q(last), QStringLiteral("Method files (*.mt);;All files (*)"));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("mt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString chosen = dialog.selectedFiles().constFirst();
    // A name with another suffix ("run1.MT", "run1.old") still gets ".mt"
    // here; the dialog asked about the name without it, so ask again.
    const QString path = q(method_file_name(chosen.toStdString()));
    if (path != chosen && QFileInfo::exists(path)) {
        const QString question =
            tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName());
        if (QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    std::string error;
    if (!gc::save_method_file(path.toStdString(), &error))
        QMessageBox::critical(this, windowTitle(), message_text(error));
}

void MainWindow::open_method_file() {
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                        QStringLiteral("Method files (*.mt);;All files (*)"));
    if (chosen.isEmpty()) {
        end_method_file_open();
        return;
    }
    load_method_file(chosen);
}

void MainWindow::load_method_file(const QString& chosen) {
    std::string error;
    const auto lines = read_method_file(chosen.toStdString(), &error);
    if (!lines) {
        end_method_file_open();
        QMessageBox::critical(this, windowTitle(), message_text(error));
        return;
    }
    if (holds_binary_data(*lines)) {
        end_method_file_open();
        QMessageBox::warning(this, windowTitle(), not_a_method_file_text(chosen.toStdString()));
        return;
    }
    records().colvar.last_file_name = chosen.toStdString();
    window_state().file_loading = true;
    MethodFileOpenHooks hooks;
    hooks.after_fc_recompute = [this] { reset_screen(); };
    hooks.before_mt_recompute = [this] {
        const int levels = records().main_state.oven_level_count[1];
        const bool isothermal = levels == 1;
        checking_from_code_ = true;
        isothermal_->setChecked(isothermal);
        ramps_->setChecked(!isothermal);
        checking_from_code_ = false;
        pmaxlevel_->setVisible(!isothermal);
        label79_->setVisible(!isothermal);
        if (!isothermal) field(FieldId::MaxLevel1)->setText(q(general(levels - 1)));
        // Rows the program uses, and the first level's hold, get one blank,
        // so the display fills them.
        field(FieldId::hold11)->setText(QStringLiteral(" "));
        const FieldId ramps[4] = {FieldId::ramp11, FieldId::ramp12, FieldId::ramp13, FieldId::ramp14};
        const FieldId temps[4] = {FieldId::temp12, FieldId::temp13, FieldId::temp14, FieldId::temp15};
        const FieldId holds[4] = {FieldId::hold12, FieldId::hold13, FieldId::hold14, FieldId::hold15};
        for (int k = 1; k <= 4; ++k) {
            if (levels < k) continue;
            for (QLineEdit* e : {field(ramps[k - 1]), field(temps[k - 1]), field(holds[k - 1]), ramp2_[k - 1],
                                 temp2_[k], hold2_[k]})
                e->setText(QStringLiteral(" "));
        }
        check_solve_for_from_records();
        select_lists_from_records();
    };
    hooks.after_mt_recompute = [this] { reset_screen(); };
    const MethodFileOpenReport report = open_method_file_lines(*lines, hooks);
    window_state().file_loading = false;
    if (report.damaged())
        QMessageBox::warning(this, windowTitle(), message_text(method_file_damage_text(report)));
}

void MainWindow::show_page_menu(bool print, QWidget* button) {
    print_requested_ = print;
    page_menu_->popup(page_menu_position(this, button));
}

void MainWindow::print_or_copy(PageChoice choice, bool print) {
    const QImage page = compose_page(choice, pmtmain_->grab(), pfcmain_->grab(), window_state().top_margin);
    if (print)
        print_page(this, page, choice, records().main_state.oven_level_count[1]);
    else
        copy_page_to_clipboard(page);
}

}  // namespace gc::ui
