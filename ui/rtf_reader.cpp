/*
 * Converts RTF bytes to HTML for a Qt text view, and shows input that is not RTF as preformatted
 * plain text. Reader walks the bytes once. It keeps a stack of GroupState so each '}' restores the
 * formatting from before its '{', and it dispatches control words and symbols. Text characters
 * pass to HtmlWriter, which gathers characters of equal formatting into styled spans and closes
 * them into <p> elements when a paragraph ends. Only a set of formatting words is understood; the
 * rest are ignored, and text inside discarded destinations is dropped.
 */
#include "ui/rtf_reader.h"

#include <QTextDocument>
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace gc::ui {

namespace {

// Windows-1252 characters of the bytes 0x80..0x9F; the other bytes above
// 0x7F are the Latin-1 characters of the same number. 0 marks the five
// undefined bytes, shown as U+FFFD.
constexpr std::array<char16_t, 32> cp1252_high = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bytes below 0x80 are ASCII and bytes from 0xA0 up are Latin-1, so both keep their value; 0xE9,
// for example, returns 0x00E9. Only 0x80..0x9F go through the table, and its empty entries give
// U+FFFD.
char16_t from_cp1252(unsigned char byte) {
    if (byte < 0x80 || byte > 0x9F) return byte;
    const char16_t c = cp1252_high[byte - 0x80];
    return c ? c : char16_t(0xFFFD);
}

// Destinations whose text is never shown.
constexpr std::array<std::string_view, 30> skipped_destinations = {"fonttbl",
                                                                   "colortbl",
                                                                   "stylesheet",
                                                                   "info",
                                                                   "pict",
                                                                   "object",
                                                                   "header",
                                                                   "headerl",
                                                                   "headerr",
                                                                   "headerf",
                                                                   "footer",
                                                                   "footerl",
                                                                   "footerr",
                                                                   "footerf",
                                                                   "footnote",
                                                                   "fldinst",
                                                                   "listtable",
                                                                   "listoverridetable",
                                                                   "rsidtbl",
                                                                   "generator",
                                                                   "xmlnstbl",
                                                                   "themedata",
                                                                   "colorschememapping",
                                                                   "latentstyles",
                                                                   "datastore",
                                                                   "filetbl",
                                                                   "revtbl",
                                                                   "mmathPr",
                                                                   "pntext",
                                                                   "pntxtb"};

enum class Align { left, center, right, justify };

// Formatting that a group carries and restores at its end.
struct GroupState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int vertical = 0;     // -1 subscript, 1 superscript
    int half_points = 0;  // 0: the view's size
    Align align = Align::left;
    bool skip = false;  // inside a discarded destination
    int uc = 1;         // fallback characters after \uN

    // Only what changes a run's span is compared; alignment, skip and uc never split a run.
    bool same_chars(const GroupState& o) const {
        return bold == o.bold && italic == o.italic && underline == o.underline && strike == o.strike &&
               vertical == o.vertical && half_points == o.half_points;
    }
};

// Beyond this depth groups share their parent's state instead of stacking.
constexpr std::size_t max_depth = 4096;

// Builds the HTML in three layers. run_ gathers the escaped characters of one formatting,
// flush_run wraps that run into para_, and end_paragraph moves para_ into body_ as one <p>. Reader
// makes all the calls, in document order.
class HtmlWriter {
   public:
    void text(QChar c, const GroupState& s) {
        // A run ends when the formatting changes, and the next run takes its formatting from its
        // first character. Plain 'ab' followed by bold 'c' gives ab<span
        // style="font-weight:700;">c</span>.
        if (!run_.isEmpty() && !run_format_.same_chars(s)) flush_run();
        if (run_.isEmpty()) run_format_ = s;
        // The four markup characters become entities so they stay text in the HTML; every other
        // character, tab included, goes in as it is.
        switch (c.unicode()) {
            case '&':
                run_ += QLatin1String("&amp;");
                break;
            case '<':
                run_ += QLatin1String("&lt;");
                break;
            case '>':
                run_ += QLatin1String("&gt;");
                break;
            case '"':
                run_ += QLatin1String("&quot;");
                break;
            default:
                run_ += c;
        }
        para_empty_ = false;
    }

    void line_break() {
        // The run is flushed first so its span closes before the break.
        flush_run();
        para_ += QLatin1String("<br />");
        para_empty_ = false;
    }

    void end_paragraph(Align align) {
        flush_run();
        // Every paragraph gets zero vertical margins and keeps its spaces.
        body_ += QLatin1String("<p style=\"margin-top:0px; margin-bottom:0px; white-space:pre-wrap;");
        // Qt's own mark of an empty paragraph, which otherwise would vanish.
        if (para_empty_) body_ += QLatin1String(" -qt-paragraph-type:empty;");
        switch (align) {
            case Align::center:
                body_ += QLatin1String(" text-align:center;");
                break;
            case Align::right:
                body_ += QLatin1String(" text-align:right;");
                break;
            case Align::justify:
                body_ += QLatin1String(" text-align:justify;");
                break;
            case Align::left:
                break;
        }
        body_ += QLatin1String("\">");
        // The <br /> gives an empty paragraph its one line.
        body_ += para_empty_ ? QStringLiteral("<br />") : para_;
        body_ += QLatin1String("</p>");
        para_.clear();
        para_empty_ = true;
    }

    // A trailing paragraph is written only when it holds something, so a document that ends in
    // \par gets no extra empty paragraph, while text after the last \par still comes out.
    QString finish(Align align) {
        flush_run();
        if (!para_empty_) end_paragraph(align);
        return QLatin1String("<html><body>") + body_ + QLatin1String("</body></html>");
    }

   private:
    void flush_run() {
        if (run_.isEmpty()) return;
        QString style;
        const GroupState& f = run_format_;
        if (f.bold) style += QLatin1String("font-weight:700;");
        if (f.italic) style += QLatin1String("font-style:italic;");
        // Underline and strike share one text-decoration property, so both must go in a single
        // declaration.
        if (f.underline && f.strike)
            style += QLatin1String("text-decoration:underline line-through;");
        else if (f.underline)
            style += QLatin1String("text-decoration:underline;");
        else if (f.strike)
            style += QLatin1String("text-decoration:line-through;");
        if (f.vertical < 0) style += QLatin1String("vertical-align:sub;");
        if (f.vertical > 0) style += QLatin1String("vertical-align:super;");
        // Half-points become points: \fs24 gives font-size:12pt and \fs21 gives 10.5pt.
        if (f.half_points > 0) style += QStringLiteral("font-size:%1pt;").arg(f.half_points / 2.0);
        // A run with no formatting goes in without a span.
        if (style.isEmpty())
            para_ += run_;
        else
            para_ += QLatin1String("<span style=\"") + style + QLatin1String("\">") + run_ +
                     QLatin1String("</span>");
        run_.clear();
    }

    // body_ holds the finished paragraphs, para_ the current paragraph's HTML, run_ the current
    // run's escaped text and run_format_ its formatting. para_empty_ stays true until text or a
    // break arrives.
    QString body_;
    QString para_;
    bool para_empty_ = true;
    QString run_;
    GroupState run_format_;
};

class Reader {
   public:
    // src_ is held by reference, so the array must outlive the reader; rtf_to_html's argument does
    // for the length of run().
    explicit Reader(const QByteArray& src) : src_(src) {}

    QString run() {
        // One pass over the bytes; state_ is the formatting of the innermost open group.
        while (pos_ < src_.size()) {
            const unsigned char c = static_cast<unsigned char>(src_[pos_++]);
            switch (c) {
                case '{':
                    pending_fallback_ = 0;
                    // Past 4096 open groups only a counter grows, so deeper groups change their
                    // parent's state and their '}' does not undo it.
                    if (stack_.size() < max_depth) {
                        stack_.push_back(state_);
                    } else {
                        ++overflow_depth_;
                    }
                    break;
                case '}':
                    pending_fallback_ = 0;
                    // Overflowed groups close first, and a '}' with nothing open is ignored.
                    if (overflow_depth_ > 0) {
                        --overflow_depth_;
                    } else if (!stack_.empty()) {
                        state_ = stack_.back();
                        stack_.pop_back();
                    }
                    break;
                case '\\':
                    control();
                    break;
                // Line breaks in the source are not text; only the control words and symbols below
                // end paragraphs.
                case '\r':
                case '\n':
                    break;
                case '\t':
                    put(u'\t');
                    break;
                default:
                    // Other control bytes below 0x20 are dropped, and every byte from 0x20 up is
                    // read as Windows-1252.
                    if (c >= 0x20) put(from_cp1252(c));
            }
        }
        return out_.finish(state_.align);
    }

   private:
    bool at_end() const { return pos_ >= src_.size(); }
    // Callers check at_end first.
    char peek() const { return src_[pos_]; }

    static bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool is_digit(char c) { return c >= '0' && c <= '9'; }
    static int hex_value(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // One character of text: dropped inside a discarded destination or as
    // a fallback of the \uN before it.
    void put(char16_t c) {
        if (consume_fallback() || state_.skip) return;
        // Control characters other than tab, for example from \'0a, are dropped.
        if (c < 0x20 && c != u'\t') return;
        out_.text(QChar(c), state_);
    }

    bool consume_fallback() {
        if (pending_fallback_ == 0) return false;
        --pending_fallback_;
        return true;
    }

    void control() {
        // A backslash at the very end is ignored.
        if (at_end()) return;
        const char c = peek();
        if (is_letter(c)) {
            control_word();
            return;
        }
        ++pos_;
        switch (c) {
            case '\'': {
                int value = -1;
                // Two hex digits are needed: \'e9 gives 0xE9, shown as U+00E9. Otherwise nothing
                // is emitted, and the bytes that follow are read as ordinary text.
                if (pos_ + 1 < src_.size()) {
                    const int hi = hex_value(src_[pos_]);
                    const int lo = hex_value(src_[pos_ + 1]);
                    if (hi >= 0 && lo >= 0) {
                        value = hi * 16 + lo;
                        pos_ += 2;
                    }
                }
                if (value >= 0) put(from_cp1252(static_cast<unsigned char>(value)));
                break;
            }
            case '\\':
            case '{':
            case '}':
                put(static_cast<char16_t>(c));
                break;
            case '~':
                put(u'\u00A0');
                break;
            case '_':
                put(u'\u2011');
                break;
            case '*':
                // \* discards the rest of the group, whatever destination follows it.
                state_.skip = true;
                break;
            case '\r':
            case '\n':
                // A backslash before a line break ends a paragraph, like \par.
                if (!consume_fallback() && !state_.skip) out_.end_paragraph(state_.align);
                break;
            default:
                // \- and unknown symbols still use up one fallback character.
                consume_fallback();
                break;  // \- and unknown symbols
        }
    }

    void control_word() {
        std::string word;
        // Letters past 32 are read but not stored, so an overlong word matches nothing.
        while (!at_end() && is_letter(peek())) {
            if (word.size() < 32) word.push_back(peek());
            ++pos_;
        }
        bool has_param = false;
        bool negative = false;
        long long param = 0;
        // A minus counts only when a digit follows it; with \b- the '-' is left to be read as
        // text.
        if (!at_end() && peek() == '-' && pos_ + 1 < src_.size() && is_digit(src_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        // Digits form the parameter. Once it reaches 10^9, later digits are read but dropped, so
        // it stays below 10^10.
        while (!at_end() && is_digit(peek())) {
            has_param = true;
            // Saturate instead of overflowing on absurd numbers.
            if (param < 1'000'000'000) param = param * 10 + (peek() - '0');
            ++pos_;
        }
        if (negative) param = -param;
        // One space after a word is its delimiter and is not text.
        if (!at_end() && peek() == ' ') ++pos_;

        if (word == "bin") {
            // Binary data: skip the bytes whatever the group.
            const long long n = std::clamp<long long>(param, 0, src_.size() - pos_);
            pos_ += static_cast<qsizetype>(n);
            return;
        }
        if (word == "u") {
            if (!has_param) return;
            long long v = param < 0 ? param + 65536 : param;
            v = std::clamp<long long>(v, 0, 65535);
            const char16_t unit = static_cast<char16_t>(v);
            if (!state_.skip && pending_fallback_ == 0 && (unit >= 0x20 || unit == '\t'))
                out_.text(QChar(unit), state_);
            pending_fallback_ = state_.uc;
            return;
        }
        // Every other control word counts as one fallback character and, while a fallback is
        // pending, is otherwise ignored.
        if (consume_fallback()) return;

        // No parameter or any nonzero one switches a property on; \b0 switches it off.
        const bool on = !has_param || param != 0;
        if (std::find(skipped_destinations.begin(), skipped_destinations.end(), word) !=
            skipped_destinations.end()) {
            state_.skip = true;
        } else if (word == "par" || word == "sect" || word == "page" || word == "row") {
            if (!state_.skip) out_.end_paragraph(state_.align);
        } else if (word == "line") {
            if (!state_.skip) out_.line_break();
        } else if (word == "tab" || word == "cell") {
            // Tabs and cell ends go through put, so they obey skip and fallback like text.
            put(u'\t');
        } else if (word == "b") {
            state_.bold = on;
        } else if (word == "i") {
            state_.italic = on;
        } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "uldash" ||
                   word == "ulth" || word == "ulwave") {
            state_.underline = on;
        } else if (word == "ulnone") {
            state_.underline = false;
        } else if (word == "strike") {
            state_.strike = on;
        } else if (word == "sub") {
            state_.vertical = on ? -1 : 0;
        } else if (word == "super") {
            state_.vertical = on ? 1 : 0;
        } else if (word == "nosupersub") {
            state_.vertical = 0;
        } else if (word == "fs") {
            // Half-points; absurd sizes fall back to the view's size.
            state_.half_points = (param >= 2 && param <= 3276) ? static_cast<int>(param) : 0;
        } else if (word == "plain") {
            // \plain clears character formatting but keeps alignment, skip and uc.
            state_.bold = state_.italic = state_.underline = state_.strike = false;
            state_.vertical = 0;
            state_.half_points = 0;
        } else if (word == "pard") {
            // \pard resets only the alignment here.
            state_.align = Align::left;
        } else if (word == "ql") {
            state_.align = Align::left;
        } else if (word == "qc") {
            state_.align = Align::center;
        } else if (word == "qr") {
            state_.align = Align::right;
        } else if (word == "qj") {
            state_.align = Align::justify;
        } else if (word == "uc") {
            state_.uc = static_cast<int>(std::clamp<long long>(param, 0, 10));
        } else if (word == "emdash") {
            put(u'\u2014');
        } else if (word == "endash") {
            put(u'\u2013');
        } else if (word == "bullet") {
            put(u'\u2022');
        } else if (word == "lquote") {
            put(u'\u2018');
        } else if (word == "rquote") {
            put(u'\u2019');
        } else if (word == "ldblquote") {
            put(u'\u201C');
        } else if (word == "rdblquote") {
            put(u'\u201D');
        } else if (word == "emspace") {
            put(u'\u2003');
        } else if (word == "enspace") {
            put(u'\u2002');
        }
        // Every other control word is ignored.
    }

    const QByteArray& src_;
    qsizetype pos_ = 0;
    GroupState state_;
    std::vector<GroupState> stack_;
    std::size_t overflow_depth_ = 0;
    int pending_fallback_ = 0;
    HtmlWriter out_;
};

// RTF is recognised by '{\rtf' after an optional UTF-8 byte-order mark and any leading spaces,
// tabs and line breaks: '  {\rtf1' qualifies and 'x{\rtf' does not.
bool starts_as_rtf(const QByteArray& data) {
    qsizetype i = 0;
    if (data.startsWith("\xEF\xBB\xBF")) i = 3;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) ++i;
    return data.mid(i, 5) == "{\\rtf";
}

}  // namespace

QString rtf_to_html(const QByteArray& rtf) {
    // Anything else is read as UTF-8 plain text and converted with its spaces and line breaks
    // kept.
    if (!starts_as_rtf(rtf)) return Qt::convertFromPlainText(QString::fromUtf8(rtf), Qt::WhiteSpacePre);
    return Reader(rtf).run();
}

}  // namespace gc::ui
