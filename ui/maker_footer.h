// The footer shared by the main and the glossary window: the maker's web
// address, the year notice and the link button that opens the web page.
#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

namespace gc::ui {

// The maker's product web page, opened by every link button. The one place
// where the address is written.
inline constexpr char maker_web_address[] = "https://example.org/gc-method-translator";

// Opens `maker_web_address` in the desktop's web browser. Returns false when
// the desktop refused it (no browser, headless session).
bool open_maker_page();

// What a link button says when the page could not be opened: that no
// browser opened it, and the page's address.
QString page_not_opened_text();

// The current year as decimal text, taken from the system date on the first
// call and kept unchanged for the rest of the run (`year_text`).
const QString& year_text();

// The notice line of the footers, built from `year_text`.
QString footer_notice(const QString& year);

// Link button colours as 0xRRGGBB: the palette numbers 14590993 (normal) and
// 16243082 (hover), which hold red in the low byte.
inline constexpr unsigned link_colour_normal = 0x11A4DE;
inline constexpr unsigned link_colour_hover = 0x8AD9F7;

// A flat button (216 x 28) that shows the web address without its scheme in
// white bold text on the link colour, turns to the hover colour while the
// mouse is over it and opens the maker's page when clicked. A tab stop that a
// click does not focus, with a focus ring; Space clicks it, so the page opens
// from the keyboard in every window that has the footer.
class LinkButton : public QLabel {
    Q_OBJECT
   public:
    static constexpr int button_width = 216;
    static constexpr int button_height = 28;

    explicit LinkButton(QWidget* parent = nullptr);

    // True while the hover colour is shown.
    bool hovered() const { return hovered_; }

   signals:
    // Emitted on every click, after the page was asked to open (and, when it
    // could not be, after the message that says so was closed); carries the
    // result of `open_maker_page`.
    void clicked(bool opened);

   protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

   private:
    void paint_background(unsigned rgb);
    bool hovered_ = false;
};

// A white footer panel (400 wide) with the logo at its bottom left, the two
// centred lines "For software updates, web-based application," and "and
// technical support, visit us at...", a `LinkButton` and the notice label
// built from `year`. Object names: "logo", "footer_link" for the button,
// "footer_notice" for the notice label.
QWidget* make_footer_panel(QWidget* parent, const QString& year, int height);

}  // namespace gc::ui
