// The glossary window: the document "Pelmar_glossary.rtf" from the current
// directory in a read-only text view, with the footer of the main window.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QTabWidget;
class QTextBrowser;

namespace gc::ui {

class LinkButton;

class GlossaryWindow : public QWidget {
    Q_OBJECT
   public:
    // The document, named relative to the current directory.
    static constexpr char document_name[] = "Pelmar_glossary.rtf";
    // Client size, pixels; fixed.
    static constexpr int client_width = 940;
    static constexpr int client_height = 660;
    // Width of the text column, pixels, whatever the view's width (796).
    static constexpr int text_column_width = 570;
    // Where the frame is placed: at the top of the work area, this many
    // pixels right of its left edge.
    static constexpr int left_offset = 75;

    // Opens the glossary (Glossary button): creates and shows a new window
    // when none is open, otherwise raises and activates the open one. The
    // window is a top-level window owned by `parent` and is deleted when it
    // is closed, so the next call loads the document afresh.
    static GlossaryWindow* open_glossary(QWidget* parent);

    // `glossary_open`: true while a glossary window exists.
    static bool glossary_open();
    // The open window, or nullptr.
    static GlossaryWindow* current();

    // `document_path` empty: `document_name` in the current directory. A
    // missing or unreadable document shows a message in the view instead.
    explicit GlossaryWindow(QWidget* parent = nullptr, const QString& document_path = QString());
    ~GlossaryWindow() override;

    // True when the document was read and shown.
    bool document_loaded() const { return loaded_; }
    QTextBrowser* view() const { return view_; }
    LinkButton* link_button() const { return link_; }

   protected:
    void closeEvent(QCloseEvent* event) override;
    // Ctrl+Tab and Ctrl+Shift+Tab move the focus as Tab and Shift+Tab do:
    // the keys that leave a text view elsewhere.
    bool eventFilter(QObject* watched, QEvent* event) override;

   private:
    void load_document(const QString& path);
    // Puts the window's frame at the top of the work area, `left_offset` in.
    void place_frame();

    QTabWidget* tabs_ = nullptr;
    QTextBrowser* view_ = nullptr;
    LinkButton* link_ = nullptr;
    bool loaded_ = false;
    static QPointer<GlossaryWindow> open_window_;
};

}  // namespace gc::ui
