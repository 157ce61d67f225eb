// Page composer: page sizes and where the panels land for each page choice,
// the printed layout, printing to a file, the clipboard and the menu.
#include "ui/page_composer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/ui/qt_app.h"

namespace {

using gc::ui::PageChoice;

const QColor mt_colour(200, 0, 0);
const QColor fc_colour(0, 160, 0);
const QColor edge_colour(0, 0, 0);   // first column of the FC panel
const QColor bar_colour(0, 0, 200);  // bottom rows of a panel (transfer bar)

// A panel grab: one colour, the bottom `bar` rows in the bar colour and, when
// asked, the first column in the edge colour.
QPixmap panel(int w, int h, QColor fill, int bar, bool edge, qreal dpr = 1.0) {
    QImage img(int(w * dpr), int(h * dpr), QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    img.fill(fill);
    QPainter p(&img);
    p.fillRect(QRect(0, h - bar, w, bar), bar_colour);
    if (edge) p.fillRect(QRect(0, 0, 1, h), edge_colour);
    p.end();
    return QPixmap::fromImage(img);
}

class PageComposer : public ::testing::Test {
   protected:
    void SetUp() override {
        gc::test::qt_app();
        mt = panel(464, 600, mt_colour, 30, false);
        fc = panel(356, 533, fc_colour, 32, true);
    }
    // The application must exist before the pixmap members are constructed.
    const bool app_ready_ = (gc::test::qt_app(), true);
    // Grabs of the panels as the window holds them: pmtmain 464 x 600, and
    // pfcmain 356 x 533 (the designed FCmain of 535 rows less 2), each with
    // the rows below the page's cut in the bar colour.
    QPixmap mt;
    QPixmap fc;
};

struct Probe {
    int x, y;
    QColor colour;
};

void expect_pixels(const QImage& page, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes)
        EXPECT_EQ(page.pixelColor(p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
}

TEST_F(PageComposer, FlowCalculatorPageIsFixedSize) {
    const QImage page = gc::ui::compose_page(PageChoice::flow_calculator, mt, fc, 25);
    ASSERT_EQ(page.size(), QSize(358, 572));
    // The panel from its second column on, 501 rows, white below and right.
    expect_pixels(page, {{0, 0, fc_colour},
                         {354, 500, fc_colour},
                         {355, 0, Qt::white},
                         {0, 501, Qt::white},
                         {357, 571, Qt::white}});
    // A taller panel is cut at row 518.
    const QImage tall =
        gc::ui::compose_page(PageChoice::flow_calculator, mt, panel(356, 700, fc_colour, 34, true), 3);
    ASSERT_EQ(tall.size(), QSize(358, 572));
    expect_pixels(tall, {{10, 517, fc_colour}, {10, 518, Qt::white}});
}

TEST_F(PageComposer, MethodTranslationPageHasWhiteBandBelow) {
    const QImage page = gc::ui::compose_page(PageChoice::method_translation, mt, fc, 25);
    ASSERT_EQ(page.size(), QSize(464, 600 - 30 + 54));
    expect_pixels(page,
                  {{0, 0, mt_colour}, {463, 569, mt_colour}, {0, 570, Qt::white}, {463, 623, Qt::white}});
}

TEST_F(PageComposer, BothPanelsSideBySide) {
    const QImage page = gc::ui::compose_page(PageChoice::both, mt, fc, 25);
    // Cut where the method-translation page is cut: MTmain - 32 = pmtmain - 30.
    ASSERT_EQ(page.size(), QSize(857, 570));
    expect_pixels(page, {{0, 0, mt_colour},
                         {463, 569, mt_colour},
                         {464, 0, Qt::white},
                         {500, 300, Qt::white},
                         {501, 0, edge_colour},
                         {502, 0, fc_colour},
                         {856, 500, fc_colour},
                         {856, 501, Qt::white},  // the FC transfer bar is left off, as on its own page
                         {600, 531, Qt::white},
                         {600, 567, Qt::white}});
    // A taller flow-calculator panel is cut at row 518 here too.
    const QImage tall = gc::ui::compose_page(PageChoice::both, mt, panel(356, 700, fc_colour, 34, true), 25);
    expect_pixels(tall, {{600, 517, fc_colour}, {600, 518, Qt::white}});
}

TEST_F(PageComposer, EmptyAndHighDensityGrabs) {
    const QPixmap none;
    EXPECT_EQ(gc::ui::compose_page(PageChoice::flow_calculator, none, none, 25).size(), QSize(358, 572));
    EXPECT_EQ(gc::ui::compose_page(PageChoice::method_translation, none, none, 25).size(), QSize(1, 54));
    EXPECT_EQ(gc::ui::compose_page(PageChoice::both, none, none, 25).size(), QSize(37, 1));
    // A grab at device pixel ratio 2 is laid out in logical pixels.
    const QPixmap fc2 = panel(356, 533, fc_colour, 32, true, 2.0);
    const QImage page = gc::ui::compose_page(PageChoice::flow_calculator, none, fc2, 25);
    ASSERT_EQ(page.size(), QSize(358, 572));
    expect_pixels(page, {{0, 0, fc_colour}, {354, 500, fc_colour}, {0, 501, Qt::white}});
}

TEST_F(PageComposer, PrintLayoutMargins) {
    QImage page(10, 10, QImage::Format_RGB32);
    page.fill(Qt::black);
    struct Case {
        PageChoice choice;
        int levels;
        int top;
    };
    for (const Case& c :
         {Case{PageChoice::flow_calculator, 5, 28}, Case{PageChoice::both, 5, 28},
          Case{PageChoice::method_translation, 4, 28}, Case{PageChoice::method_translation, 5, 5}}) {
        const QImage sheet = gc::ui::print_layout(page, c.choice, c.levels);
        ASSERT_EQ(sheet.size(), QSize(38, 38));
        EXPECT_EQ(sheet.pixelColor(28, c.top), QColor(Qt::black)) << c.levels;
        EXPECT_EQ(sheet.pixelColor(27, c.top), QColor(Qt::white)) << c.levels;
        EXPECT_EQ(sheet.pixelColor(28, c.top - 1), QColor(Qt::white)) << c.levels;
    }
    EXPECT_TRUE(gc::ui::page_is_landscape(PageChoice::both));
    EXPECT_FALSE(gc::ui::page_is_landscape(PageChoice::flow_calculator));
}

TEST_F(PageComposer, PrintsOnePagePerCopy) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("page.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setCopyCount(2);
    const QImage page = gc::ui::compose_page(PageChoice::flow_calculator, mt, fc, 25);
    ASSERT_TRUE(gc::ui::print_page_to(printer, page, PageChoice::flow_calculator, 2));
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray data = pdf.readAll();
    const qsizetype pages = QString::fromLatin1(data).count(QRegularExpression("/Type\\s*/Page\\b"));
    EXPECT_EQ(pages, printer.supportsMultipleCopies() ? 1 : 2);
}

TEST_F(PageComposer, CopyReplacesClipboard) {
    QGuiApplication::clipboard()->setText("previous");
    const QImage page = gc::ui::compose_page(PageChoice::flow_calculator, mt, fc, 25);
    gc::ui::copy_page_to_clipboard(page);
    const QImage got = QGuiApplication::clipboard()->image();
    EXPECT_EQ(got.convertToFormat(QImage::Format_RGB32), page);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(PageComposer, MenuOffersThreeChoices) {
    QWidget owner;
    std::vector<PageChoice> picked;
    QMenu* menu = gc::ui::make_page_menu(&owner, [&](PageChoice c) { picked.push_back(c); });
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "Method Translator and Flow Calculator");
    EXPECT_EQ(actions[1]->text(), "Method Translator Only");
    EXPECT_EQ(actions[2]->text(), "Flow Calculator Only");
    actions[2]->trigger();
    actions[0]->trigger();
    EXPECT_EQ(picked, (std::vector<PageChoice>{PageChoice::flow_calculator, PageChoice::both}));
}

}  // namespace
