// Glossary window: one at a time, the document from the current directory,
// the message when it is missing, the text column and the footer link.
#include "ui/glossary_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QTimer>

#include "tests/ui/qt_app.h"
#include "ui/maker_footer.h"

namespace {

using gc::ui::GlossaryWindow;

// Stands in for the desktop's URL opener: once QDesktopServices::setUrlHandler names it with the
// slot "open", each URL a click would hand to a browser is recorded here instead, so a test can
// count how many reached the opener.
class UrlCatcher : public QObject {
    Q_OBJECT
   public:
    // One entry per call to open, in call order; nothing clears it, so each test makes its own
    // catcher.
    QList<QUrl> urls;
   public slots:
    // Qt finds this slot by the name given to setUrlHandler, so renaming it stops every URL from
    // arriving and the size checks fail.
    void open(const QUrl& url) { urls.push_back(url); }
};

// Each test runs with a fresh temporary directory made current, because the window reads its
// document by name from the current directory; TearDown closes whatever window is left so the next
// test opens a new one.
class Glossary : public ::testing::Test {
   protected:
    void SetUp() override {
        gc::test::qt_app();
        // The directory must exist before it becomes current; otherwise the test stops here.
        ASSERT_TRUE(dir.isValid());
        // Kept so TearDown can restore it; without that, later tests would run in a directory that
        // is removed with this fixture.
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override {
        // A window still open here would be returned by open_glossary in the next test instead of
        // a fresh window reading that test's document.
        if (GlossaryWindow* w = GlossaryWindow::current()) w->close();
        // Runs pending deleteLater deletions now rather than at some later turn of the event loop,
        // so nothing from this test outlives it.
        flush_deletes();
        QDir::setCurrent(previous);
    }
    // Writes the bytes as the glossary document in the temporary directory; the file closes when f
    // leaves scope, so the text is on disk before open_glossary reads it. An ASSERT here returns
    // only from this helper.
    void write_document(const QByteArray& rtf) {
        QFile f(dir.filePath(GlossaryWindow::document_name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rtf);
    }
    // A null receiver makes the deferred deletions of every object run, not just those of one
    // widget.
    static void flush_deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QTemporaryDir dir;
    QString previous;
};

// A second open returns the same window; after close and a flush, a new window reads the rewritten
// document, so no text is carried over from the first.
TEST_F(Glossary, OneWindowAtATimeAndFreshOnReopen) {
    write_document("{\\rtf1 {\\b Holdup time} first version}");
    EXPECT_FALSE(GlossaryWindow::glossary_open());
    GlossaryWindow* w = GlossaryWindow::open_glossary(nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(GlossaryWindow::glossary_open());
    EXPECT_EQ(GlossaryWindow::open_glossary(nullptr), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->document_loaded());
    // The RTF markup is dropped from the plain text: "{\b Holdup time} first version" reads
    // "Holdup time first version".
    EXPECT_EQ(w->view()->toPlainText(), "Holdup time first version");

    w->close();
    EXPECT_FALSE(GlossaryWindow::glossary_open());
    // The old window must be gone before the rewrite, or the next open could return it with the
    // first text.
    flush_deletes();
    write_document("{\\rtf1 second version}");
    GlossaryWindow* again = GlossaryWindow::open_glossary(nullptr);
    EXPECT_TRUE(GlossaryWindow::glossary_open());
    EXPECT_EQ(again->view()->toPlainText(), "second version");
}

// No document is written, yet the window opens and names the file, says it was not found and shows
// the directory with native separators.
TEST_F(Glossary, MissingDocumentShowsMessage) {
    GlossaryWindow* w = GlossaryWindow::open_glossary(nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->document_loaded());
    const QString text = w->view()->toPlainText();
    EXPECT_TRUE(text.contains("Pelmar_glossary.rtf")) << text.toStdString();
    EXPECT_TRUE(text.contains("was not found")) << text.toStdString();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(dir.path()))) << text.toStdString();
}

TEST_F(Glossary, LayoutAndTextColumn) {
    // Three hundred repeats of "word " make one paragraph of about 1500 characters, long enough to
    // wrap into several lines at 570 pixels.
    write_document("{\\rtf1 " + QByteArray("word ").repeated(300) + "}");
    GlossaryWindow* w = GlossaryWindow::open_glossary(nullptr);
    // Size and position are read only once the platform has exposed the window, when its geometry
    // has settled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->size(), QSize(940, 660));
    EXPECT_EQ(w->windowTitle(), "Zandrel Orvix Method Translator and Flow Calculator Glossary");
    const QRect area = w->screen()->availableGeometry();
    // The window sits 75 pixels in from the left of the available area and flush with its top.
    EXPECT_EQ(w->pos(), area.topLeft() + QPoint(75, 0));

    // The long line wraps in a 570-pixel column although the view is wider.
    QTextBrowser* view = w->view();
    EXPECT_GT(view->viewport()->width(), 700);
    // The document width is fixed at 570 whatever the viewport's width, which the line above shows
    // is over 700.
    EXPECT_DOUBLE_EQ(view->document()->textWidth(), 570.0);
    const QTextLayout* layout = view->document()->firstBlock().layout();
    ASSERT_GT(layout->lineCount(), 3);
    // Every line fits in 570 pixels, so wrapping follows the document's width rather than the
    // wider viewport.
    for (int i = 0; i < layout->lineCount(); ++i) EXPECT_LE(layout->lineAt(i).naturalTextWidth(), 570.0);
}

TEST_F(Glossary, PlacedOnceThenWhereTheUserMovesIt) {
    GlossaryWindow* w = GlossaryWindow::open_glossary(nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QRect area = w->screen()->availableGeometry();
    // The frame, caption included, at the top of the work area.
    EXPECT_EQ(w->frameGeometry().topLeft(), area.topLeft() + QPoint(75, 0));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);

    // Moved by the user: activating it again, hiding and showing it or
    // pressing Glossary keeps it there.
    const QPoint moved = area.topLeft() + QPoint(300, 200);
    // Moving it, activating another window and coming back, hiding and showing, and a further
    // open_glossary must all leave it where the user put it, so the 75, 0 placement happens once.
    w->move(moved);
    QWidget other;
    other.show();
    other.activateWindow();
    w->activateWindow();
    QCoreApplication::processEvents();
    w->hide();
    w->show();
    EXPECT_EQ(GlossaryWindow::open_glossary(nullptr), w);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->pos(), moved);
}

TEST_F(Glossary, FooterNoticeAndLink) {
    GlossaryWindow* w = GlossaryWindow::open_glossary(nullptr);
    // Found by object name; renaming the footer's children breaks these lookups.
    auto* notice = w->findChild<QLabel*>("footer_notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().contains(gc::ui::year_text()));
    EXPECT_EQ(gc::ui::year_text(), QString::number(QDate::currentDate().year()));

    auto* logo = w->findChild<QLabel*>("logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->pixmap().isNull());

    gc::ui::LinkButton* link = w->link_button();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->size(), QSize(216, 28));
    EXPECT_TRUE(QString::fromLatin1(gc::ui::maker_web_address).endsWith(link->text()));
    // Masking with 0xFFFFFF drops the alpha byte so the colour compares with the 24-bit constants.
    EXPECT_EQ(link->palette().color(QPalette::Window).rgb() & 0xFFFFFF, gc::ui::link_colour_normal);
    // Events carry a device of the test's own: the application's default
    // pointer would outlive the device registry at exit.
    const QPointingDevice mouse(QStringLiteral("test mouse"), 1, QInputDevice::DeviceType::Mouse,
                                QPointingDevice::PointerType::Generic, QInputDevice::Capability::Position, 1,
                                3);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), &mouse);
    QCoreApplication::sendEvent(link, &enter);
    EXPECT_TRUE(link->hovered());
    EXPECT_EQ(link->palette().color(QPalette::Window).rgb() & 0xFFFFFF, gc::ui::link_colour_hover);
    // A plain Leave event carries no position, so none is given.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(link, &leave);
    EXPECT_FALSE(link->hovered());

    // The click goes to the desktop's URL opener; catch it instead of a browser.
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    // A press followed by a release with no button still held makes one click; exactly one URL
    // must reach the catcher, so the press alone must not open the page.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier,
                          &mouse);
        QCoreApplication::sendEvent(link, &click);
    }
    // Unset before the assertions, so a failing one cannot leave the handler pointing at a catcher
    // about to be destroyed.
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls.front(), QUrl(gc::ui::maker_web_address));
}

// The link is a tab stop after the text: Tab and Shift+Tab go between the
// two and trap the focus in neither, Space on the link opens the page, and the
// text still scrolls with the keys and keeps its place meanwhile.
TEST_F(Glossary, TabReachesTheLinkAndSpaceOpensThePage) {
    // Each \par makes its own paragraph, giving 300 lines, far more than one page of the view.
    write_document("{\\rtf1 " + QByteArray("Holdup time\\par ").repeated(300) + "}");
    GlossaryWindow* w = GlossaryWindow::open_glossary(nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTextBrowser* view = w->view();
    gc::ui::LinkButton* link = w->link_button();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), view);

    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };
    QScrollBar* bar = view->verticalScrollBar();
    key(Qt::Key_PageDown);
    key(Qt::Key_Down);
    const int scrolled = bar->value();
    // PageDown then Down must scroll past one page step, so the later checks can tell whether
    // focus moves disturb the position.
    EXPECT_GT(scrolled, bar->pageStep());

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* lands_on;
    };
    // Each step starts where the last one left the focus; the Ctrl forms must move the focus just
    // as plain Tab and Shift+Tab do.
    const Step walk[] = {{Qt::Key_Tab, Qt::NoModifier, link},
                         {Qt::Key_Tab, Qt::NoModifier, view},
                         {Qt::Key_Backtab, Qt::ShiftModifier, link},
                         {Qt::Key_Backtab, Qt::ShiftModifier, view},
                         {Qt::Key_Tab, Qt::ControlModifier, link},
                         {Qt::Key_Tab, Qt::ControlModifier, view},
                         {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, link},
                         {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, view}};
    for (const Step& s : walk) {
        // Taken before the key so a failure names the widget the focus came from.
        const std::string from = QApplication::focusWidget()->objectName().toStdString();
        key(s.key, s.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), s.lands_on) << "from " << from;
    }
    // Eight focus moves later the text has kept its scroll position.
    EXPECT_EQ(bar->value(), scrolled);
    key(Qt::Key_PageUp);
    EXPECT_LT(bar->value(), scrolled);

    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), link);
    // Return on the link must do nothing; only Space opens the page.
    key(Qt::Key_Return);  // presses no button
    EXPECT_TRUE(catcher.urls.isEmpty());
    key(Qt::Key_Space);
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls.front(), QUrl(gc::ui::maker_web_address));
    EXPECT_EQ(QApplication::focusWidget(), link);
}

// Without a browser the desktop refuses the page: the click says so and
// shows the address instead of doing nothing.
TEST_F(Glossary, LinkThatCannotBeOpenedSaysSoAndShowsTheAddress) {
    GlossaryWindow* w = GlossaryWindow::open_glossary(nullptr);
    gc::ui::LinkButton* link = w->link_button();
    ASSERT_NE(link, nullptr);
    // The click blocks inside the message box's modal loop, so the box is answered from this
    // timer, which must be started before the click.
    QString shown;
    QTimer poll;
    poll.setInterval(10);
    // Counts only ticks with no message box; after 1000 of them, about ten seconds at 10 ms, some
    // other modal window is closed so the test ends.
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown = box->text();
            box->accept();
            poll.stop();
        } else if (++tries > 1000 && modal != nullptr) {
            modal->close();  // not the message: end the wait, the checks below fail
            poll.stop();
        }
    });
    poll.start();
    QSignalSpy clicked(link, &gc::ui::LinkButton::clicked);
    QTest::mouseClick(link, Qt::LeftButton);  // the test platform opens no page
    EXPECT_TRUE(shown.contains(QStringLiteral("could not be opened"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromLatin1(gc::ui::maker_web_address))) << shown.toStdString();
    ASSERT_EQ(clicked.size(), 1);
    // The one clicked emission carries false as its first argument, since opening the page failed.
    EXPECT_FALSE(clicked.front().front().toBool());
}

}  // namespace

#include "glossary_window_test.moc"
