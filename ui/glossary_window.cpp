#include "ui/glossary_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

#include "ui/maker_footer.h"
#include "ui/rtf_reader.h"
#include "ui/window_layout.h"

namespace gc::ui {

QPointer<GlossaryWindow> GlossaryWindow::open_window_;

GlossaryWindow* GlossaryWindow::open_glossary(QWidget* parent) {
    if (GlossaryWindow* open = open_window_.data()) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* window = new GlossaryWindow(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    open_window_ = window;
    window->show();
    return window;
}

bool GlossaryWindow::glossary_open() {
    return !open_window_.isNull();
}

GlossaryWindow* GlossaryWindow::current() {
    return open_window_.data();
}

GlossaryWindow::GlossaryWindow(QWidget* parent, const QString& document_path)
    // Fixed size: a caption with minimize and close, no maximize button.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Zandrel Orvix Method Translator and Flow Calculator Glossary"));
    setFixedSize(client_width, client_height);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xD2, 0xE4, 0xF3));  // panel colour 15984082
    setPalette(background);

    tabs_ = new QTabWidget(this);
    tabs_->setGeometry(40, 5, 860, 520);
    QFont tab_font(QStringLiteral("Arial"));
    tab_font.setPixelSize(13);
    tab_font.setBold(true);
    tabs_->tabBar()->setFont(tab_font);
    tabs_->setFocusPolicy(Qt::NoFocus);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(29, 6, 29, 6);
    view_ = new QTextBrowser(page);
    view_->setObjectName(QStringLiteral("RichEdit1"));
    view_->setFrameShape(QFrame::NoFrame);
    view_->setReadOnly(true);
    view_->setOpenLinks(false);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont text_font(QStringLiteral("Arial"));
    text_font.setPixelSize(13);
    view_->setFont(text_font);
    // The text runs in a column of fixed width, narrower than the view.
    view_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    view_->setLineWrapColumnOrWidth(text_column_width);
    layout->addWidget(view_);
    tabs_->addTab(page, QStringLiteral("  Glossary  "));
    tabs_->tabBar()->setFocusPolicy(Qt::NoFocus);

    QWidget* footer = make_footer_panel(this, year_text(), 130);
    footer->move(250, 526);
    link_ = footer->findChild<LinkButton*>(QStringLiteral("footer_link"));
    // The keyboard reaches the link after the text and wraps back to it; the
    // read-only text keeps no Tab for itself.
    QWidget::setTabOrder(view_, link_);
    view_->installEventFilter(this);
    if (link_ != nullptr) link_->installEventFilter(this);

    load_document(document_path.isEmpty() ? QDir::current().filePath(QString::fromLatin1(document_name))
                                          : document_path);
    fit_captions(this);
    // Placed once, before it is first shown; afterwards it stays where the
    // user moves it, also when it is activated again.
    place_frame();
}

bool GlossaryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && (key->modifiers() & Qt::ControlModifier)) {
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            focusNextPrevChild(!back);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

GlossaryWindow::~GlossaryWindow() {
    if (open_window_ == this) open_window_ = nullptr;
}

void GlossaryWindow::load_document(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray content = file.readAll();
        if (file.error() == QFileDevice::NoError) {
            view_->setHtml(rtf_to_html(content));
            loaded_ = true;
            return;
        }
    }
    // A missing document leaves a readable explanation instead of an empty view.
    const QFileInfo info(path);
    const QString reason =
        info.exists() ? QStringLiteral("could not be read (%1).").arg(file.errorString().toHtmlEscaped())
                      : QStringLiteral("was not found in the folder %1.")
                            .arg(QDir::toNativeSeparators(info.absolutePath()).toHtmlEscaped());
    view_->setHtml(QStringLiteral("<p><b>The glossary cannot be shown.</b></p>"
                                  "<p>The glossary document \u201C%1\u201D %2</p>"
                                  "<p>Place the document in that folder and open the glossary again.</p>")
                       .arg(info.fileName().toHtmlEscaped(), reason));
    loaded_ = false;
}

void GlossaryWindow::place_frame() {
    QScreen* s = parentWidget() != nullptr ? parentWidget()->screen() : screen();
    if (s == nullptr) return;
    const QRect area = s->availableGeometry();
    const QPoint corner(area.left() + left_offset, area.top());
    // A position given before the native window exists is that of the frame,
    // so the caption and its buttons lie on the work area. Once the window
    // exists, `move` would place the client area there and push the caption
    // above the screen.
    if (QWindow* native = windowHandle())
        native->setFramePosition(corner);
    else
        move(corner);
}

void GlossaryWindow::closeEvent(QCloseEvent* event) {
    if (open_window_ == this) open_window_ = nullptr;
    QWidget::closeEvent(event);
}

}  // namespace gc::ui
