/*
 * Builds page images from grabs of the method-translator and flow-calculator panels, then copies
 * them to the clipboard or prints them, and supplies the popup menu from which the page kind is
 * picked. A PageChoice drives every step: compose_page uses it to crop and place the grabs on a
 * white page, and print_layout uses it to set the sheet's top offset. print_page uses it to choose
 * the orientation before the printer dialog runs, and print_page_to then scales and repeats the
 * sheet. make_page_menu and page_menu_position give the caller the choice and where to show the
 * menu; the functions share no state.
 */
#include "ui/page_composer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <algorithm>

namespace gc::ui {

namespace {

// Rows of the flow-calculator grab that a page shows: above its transfer bar.
int fc_page_rows(QSize fc) {
    // The result never exceeds the blank-top row, and a grab shorter than the crop gives a
    // negative count, for which draw_part draws nothing. For a 560-row grab: min(560 - 32, 518) =
    // 518.
    return std::min(fc.height() - fc_page_crop, fc_page_blank_top);
}

// A null pixmap counts as 0 x 0, so an empty grab adds nothing to a page's size.
QSize logical_size(const QPixmap& pm) {
    return pm.isNull() ? QSize(0, 0) : pm.deviceIndependentSize().toSize();
}

// Draws the part `source` (logical pixels of the grab) of `pm` with its top
// left at `at`; a grab from a high-density screen is scaled to logical pixels.
void draw_part(QPainter& painter, QPoint at, const QPixmap& pm, QRect source) {
    // Clipping to the grab first means a source that reaches past its edges draws only the
    // overlap, and one with no overlap or a negative height draws nothing.
    source &= QRect(QPoint(0, 0), logical_size(pm));
    if (source.isEmpty()) return;
    // Source in device pixels: with a ratio of 2, the logical (1, 0, 355, 501) becomes (2, 0, 710,
    // 1002), still drawn into a 355 x 501 target.
    const qreal dpr = pm.devicePixelRatio();
    const QRectF device_source(source.x() * dpr, source.y() * dpr, source.width() * dpr,
                               source.height() * dpr);
    painter.drawPixmap(QRectF(at, source.size()), pm, device_source);
}

QImage white_page(int width, int height) {
    // Zero or negative sizes, as from a grab shorter than its crop, become 1 pixel, so the image
    // is never null.
    QImage page(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    page.fill(Qt::white);
    return page;
}

}  // namespace

bool page_is_landscape(PageChoice choice) {
    return choice == PageChoice::both;
}

QImage compose_page(PageChoice choice, const QPixmap& mt_panel, const QPixmap& fc_panel,
                    [[maybe_unused]] int top_margin) {
    const QSize mt = logical_size(mt_panel);
    const QSize fc = logical_size(fc_panel);
    QImage page;
    switch (choice) {
        case PageChoice::both: {
            // Both panels share the method translation's cropped height, and the flow calculator
            // part is cut to the shorter of that and its own page's rows.
            const int height = mt.height() - both_page_crop;
            const int fc_left = mt.width() + both_page_gap;
            page = white_page(fc_left + fc.width(), height);
            QPainter painter(&page);
            draw_part(painter, {0, 0}, mt_panel, QRect(0, 0, mt.width(), height));
            draw_part(painter, {fc_left, 0}, fc_panel,
                      QRect(0, 0, fc.width(), std::min(height, fc_page_rows(fc))));
            break;
        }
        case PageChoice::method_translation: {
            // Clamped at 0 so a grab shorter than the crop still gets the full 54-row white band.
            const int height = std::max(mt.height() - mt_page_crop, 0);
            page = white_page(mt.width(), height + mt_page_bottom_band);
            QPainter painter(&page);
            draw_part(painter, {0, 0}, mt_panel, QRect(0, 0, mt.width(), height));
            break;
        }
        case PageChoice::flow_calculator: {
            // The page size is fixed whatever the grab; columns beyond the page width fall off the
            // image.
            page = white_page(fc_page_width, fc_page_height);
            QPainter painter(&page);
            // The capture starts one column inside the panel, past its left edge line.
            draw_part(painter, {0, 0}, fc_panel, QRect(1, 0, fc.width() - 1, fc_page_rows(fc)));
            break;
        }
    }
    return page;
}

QImage print_layout(const QImage& page, PageChoice choice, int original_level_count) {
    // A 358 x 572 page becomes a 386 x 600 sheet, with the extra 28 columns and rows white.
    QImage out = white_page(page.width() + print_margin, page.height() + print_margin);
    // Only a method-translation page of a program with at least five levels moves up; at top 5 the
    // sheet keeps 23 white rows under the page.
    const int top = (choice == PageChoice::method_translation && original_level_count >= 5)
                        ? print_top_five_levels
                        : print_margin;
    QPainter painter(&out);
    painter.drawImage(QPoint(print_margin, top), page);
    return out;
}

bool print_page_to(QPrinter& printer, const QImage& page, PageChoice choice, int original_level_count) {
    const QImage sheet = print_layout(page, choice, original_level_count);
    // Printers that cannot make copies themselves get one page per copy.
    const int pages = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    // A copy count below one prints nothing and reports success.
    if (pages < 1) return true;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect area = painter.viewport();
    // A 600 dpi printer gives 6.25 dots per screen pixel; the scale is then only lowered, never
    // raised, until the sheet fits the printable viewport both ways.
    qreal scale = printer.resolution() / 96.0;
    scale = std::min({scale, area.width() / qreal(sheet.width()), area.height() / qreal(sheet.height())});
    const QRectF target(0, 0, sheet.width() * scale, sheet.height() * scale);
    for (int i = 0; i < pages; ++i) {
        // Each copy after the first starts a new sheet, and a failed page feed ends the job with
        // false.
        if (i > 0 && !printer.newPage()) return false;
        painter.drawImage(target, sheet);
    }
    // Ending the painter gives the result of the whole job.
    return painter.end();
}

bool print_page(QWidget* parent, const QImage& page, PageChoice choice, int original_level_count) {
    QPrinter printer;
    // The orientation is set before the dialog, so the dialog opens with it.
    printer.setPageOrientation(page_is_landscape(choice) ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(1);
    QPrintDialog dialog(&printer, parent);
    // The page range is fixed to 1..1 because the image is always one page.
    dialog.setMinMax(1, 1);
    if (dialog.exec() != QDialog::Accepted) return false;
    return print_page_to(printer, page, choice, original_level_count);
}

bool print_page(QWidget* parent, const QImage& page) {
    // A square page counts as portrait, and the level count 0 keeps the default 28-pixel top
    // offset.
    const PageChoice choice = page.width() > page.height() ? PageChoice::both : PageChoice::flow_calculator;
    return print_page(parent, page, choice, 0);
}

void copy_page_to_clipboard(const QImage& page) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Clearing first drops every format the clipboard held before the image is set.
    clipboard->clear();
    clipboard->setImage(page);
}

QMenu* make_page_menu(QWidget* parent, std::function<void(PageChoice)> on_choice) {
    // The parent owns the menu. Each connection has the menu as its context, so it ends with the
    // menu, and an empty on_choice is checked and does nothing.
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    // The action names and choices run in the order of page_choice_texts, and index i ties the
    // three together.
    static constexpr const char* action_names[3] = {"pelmarprint", "mtonly", "FConly"};
    constexpr PageChoice choices[3] = {PageChoice::both, PageChoice::method_translation,
                                       PageChoice::flow_calculator};
    for (int i = 0; i < 3; ++i) {
        QAction* action = menu->addAction(QString::fromUtf8(page_choice_texts[i]));
        action->setObjectName(QString::fromLatin1(action_names[i]));
        const PageChoice choice = choices[i];
        QObject::connect(action, &QAction::triggered, menu, [on_choice, choice] {
            if (on_choice) on_choice(choice);
        });
    }
    return menu;
}

QPoint page_menu_position(const QWidget* window, const QWidget* button) {
    const QRect frame = window->frameGeometry();
    // The button's top is taken in window coordinates when the button lies inside the window,
    // otherwise as its position in its own parent. With frame top 100, button top 40 and height
    // 25: y = 100 + 40 + 25 + 34 = 199.
    const int button_top =
        window->isAncestorOf(button) ? button->mapTo(window, QPoint(0, 0)).y() : button->y();
    return {frame.left() + 12, frame.top() + button_top + button->height() + 34};
}

}  // namespace gc::ui
