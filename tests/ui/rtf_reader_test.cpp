// RTF subset reader: text, formatting, escapes and robustness, seen through the
// rich-text document the glossary view builds from the produced HTML.
#include "ui/rtf_reader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <random>
#include <string>

#include "tests/ui/qt_app.h"

// Readable failure messages for texts.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Wraps the reader's HTML in a QTextDocument, so each test checks the text and formats a rich-text
// view would show rather than the HTML string itself. The application is created first because the
// document needs it.
struct Doc {
    QTextDocument doc;
    explicit Doc(const QByteArray& rtf) {
        gc::test::qt_app();
        doc.setHtml(gc::ui::rtf_to_html(rtf));
    }
    QString text() const { return doc.toPlainText(); }
    // Format of the last character of the first occurrence of `word`.
    QTextCharFormat format(const QString& word) const {
        // The cursor selects the whole word, and a selection's char format is the one of its last
        // character. If the word is missing, the expectation fails and the cursor's default format
        // makes the caller's checks fail too.
        const QTextCursor c = doc.find(word, 0, QTextDocument::FindCaseSensitively);
        EXPECT_FALSE(c.isNull()) << word.toStdString();
        return c.charFormat();
    }
};

TEST(RtfReader, CharacterFormattingFollowsGroupsAndSwitches) {
    Doc d("{\\rtf1 a{\\b b\\i c}d\\ul e\\ul0 f\\ul g\\ulnone h\\b1 i\\b0 j\\plain\\i k\\plain l}");
    EXPECT_EQ(d.text(), "abcdefghijkl");
    struct Case {
        const char* ch;
        bool bold, italic, underline;
    };
    for (const Case& c : {Case{"a", 0, 0, 0}, Case{"b", 1, 0, 0}, Case{"c", 1, 1, 0}, Case{"d", 0, 0, 0},
                          Case{"e", 0, 0, 1}, Case{"f", 0, 0, 0}, Case{"g", 0, 0, 1}, Case{"h", 0, 0, 0},
                          Case{"i", 1, 0, 0}, Case{"j", 0, 0, 0}, Case{"k", 0, 1, 0}, Case{"l", 0, 0, 0}}) {
        const QTextCharFormat f = d.format(c.ch);
        // The weight is compared as at least Bold rather than equal, so any bold weight the HTML
        // yields counts.
        EXPECT_EQ(f.fontWeight() >= QFont::Bold, c.bold) << c.ch;
        EXPECT_EQ(f.fontItalic(), c.italic) << c.ch;
        EXPECT_EQ(f.fontUnderline(), c.underline) << c.ch;
    }
}

TEST(RtfReader, FontSizeOnlyWhereGiven) {
    // \fs counts half-points: 24 gives 12.0 and 17 gives 8.5. Unsized text must carry no size
    // property at all, so the view's own size applies.
    Doc d("{\\rtf1 plain {\\fs24 twelve} {\\fs17 half}}");
    EXPECT_FALSE(d.format("plain").hasProperty(QTextFormat::FontPointSize));
    EXPECT_DOUBLE_EQ(d.format("twelve").fontPointSize(), 12.0);
    EXPECT_DOUBLE_EQ(d.format("half").fontPointSize(), 8.5);
}

TEST(RtfReader, ParagraphsLinesTabsAndAlignment) {
    // Blocks are "one", "two" with "three" after a line break, an empty block from the double
    // \par, "four" (centred by \qc) and "five six" (left again after \pard). The trailing CR LF is
    // dropped as RTF whitespace.
    Doc d("{\\rtf1 one\\par two\\line three\\par\\par\\qc four\\par\\pard five\\tab six\r\n}");
    EXPECT_EQ(d.text(), QStringLiteral("one\ntwo\nthree\n\nfour\nfive\tsix"));
    // The mask drops vertical and absolute flags the block format may also carry.
    EXPECT_EQ(d.doc.findBlockByNumber(3).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(d.doc.findBlockByNumber(4).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST(RtfReader, EscapesAndSymbols) {
    // Each \'hh byte is read as Windows-1252, so 80 gives the euro sign and 93/94 give curly
    // quotes. \~ is a no-break space, \- an optional hyphen that disappears, and <&> must reach
    // the view as literal text. Only the first space after \emdash is a delimiter, so the second
    // one stays.
    Doc d("{\\rtf1 caf\\'e9 \\'80 \\'93q\\'94 \\\\ \\{x\\} a\\~b \\emdash  <&> x\\-y}");
    // The plain text shows the no-break space as a space; the document keeps it.
    EXPECT_EQ(d.text(), QStringLiteral(u"caf\u00e9 \u20ac \u201cq\u201d \\ {x} a b \u2014 <&> xy"));
    EXPECT_TRUE(d.doc.toRawText().contains(QChar(0xA0)));
}

TEST(RtfReader, UnicodeWithFallbacks) {
    // \uN: N is a signed 16-bit unit; the \ucN characters after it are the
    // fallback for older readers and are dropped, a \'hh counting as one.
    Doc d("{\\rtf1 \\u946?=\\u8776\\'3f1 {\\uc2\\u8364 EU}|{\\uc0\\u8364 x}|\\u-10179?\\u-8704?}");
    EXPECT_EQ(d.text(), QStringLiteral(u"\u03b2=\u22481 \u20ac|\u20acx|\U0001F600"));
}

TEST(RtfReader, DestinationsAreSkipped) {
    // After \bin4 and its delimiter space, the four bytes "{}}}" are binary data and must not
    // count as braces. The next brace closes \pict and the last one closes the document.
    Doc d(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
        "{\\stylesheet{\\s1 Heading;}}{\\info{\\title Secret}}{\\*\\generator Tool 1.0;}"
        "{\\*\\unknowndest hidden {\\b deep}}{\\pict\\bin4 {}}}}shown}");
    EXPECT_EQ(d.text(), "shown");
}

TEST(RtfReader, PlainTextIsShownAsIs) {
    // Input without an RTF header is shown unchanged, angle bracket and newline included.
    Doc d("no rtf here <b>\nsecond line");
    EXPECT_EQ(d.text(), "no rtf here <b>\nsecond line");
}

TEST(RtfReader, MalformedInputNeverFails) {
    gc::test::qt_app();
    const std::string deep(100000, '{');
    // The array keeps its embedded NUL; only the terminator is cut off below.
    static const char stray_bytes[] = "{\\rtf1 a\0b\x01\xff\x81 c}";
    const QByteArray cases[] = {"",
                                "{",
                                "}",
                                "{\\rtf1",
                                "{\\rtf1 \\",
                                "{\\rtf1 \\'",
                                "{\\rtf1 \\'4",
                                "{\\rtf1 \\'zz x",
                                "{\\rtf1 \\u",
                                "{\\rtf1 \\u99999999999999999999999 x}",
                                "{\\rtf1 \\u-99999999999 x}",
                                "{\\rtf1 \\fs-99999999999 x}",
                                "{\\rtf1 \\fs99999999999 x}",
                                "{\\rtf1 \\bin999999 x}",
                                "{\\rtf1 \\bin-5 x}",
                                "{\\rtf1 \\uc99999999999 \\u65 x}",
                                "}}}}{\\rtf1 x}}}}",
                                QByteArray::fromStdString("{\\rtf1 " + deep + "x"),
                                QByteArray(stray_bytes, sizeof stray_bytes - 1),
                                "{\\rtf1 \\abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz123 x}"};
    for (const QByteArray& c : cases) {
        QTextDocument doc;
        // Passing means converting without a crash or hang: deep nesting, numbers beyond int
        // range, and \bin longer than the input or negative.
        doc.setHtml(gc::ui::rtf_to_html(c));
        SUCCEED();
    }
    // Random soup of the characters that steer the reader.
    std::mt19937 rng(12345);
    const char alphabet[] = "{}\\'*-0123456789abfiulpqrcsx ?\r\n";
    for (int n = 0; n < 3000; ++n) {
        QByteArray s = "{\\rtf1 ";
        const int len = static_cast<int>(rng() % 60);
        // The size less one keeps the terminating NUL out of the alphabet.
        for (int i = 0; i < len; ++i) s += alphabet[rng() % (sizeof alphabet - 1)];
        const QString html = gc::ui::rtf_to_html(s);
        ASSERT_TRUE(html.startsWith("<html>")) << s.toStdString();
    }
}

TEST(RtfReader, ShippedGlossaryReadsCleanly) {
    const QString path =
        QDir::cleanPath(QStringLiteral(GC_UI_TEST_DATA_DIR) + "/../../../ui/docs/Pelmar_glossary.rtf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    Doc d(f.readAll());
    const QString text = d.text();
    for (const char* term :
         {"Holdup time", "Average linear velocity", "Phase ratio", "Retention factor", "Method translation",
          "Speed gain", "Constant flow", "Constant pressure", "Constant linear velocity",
          "Splitless valve time", "Optimum flow", "Plate number", "Resolution"}) {
        EXPECT_TRUE(text.contains(QLatin1String(term))) << term;
        EXPECT_GE(d.format(term).fontWeight(), QFont::Bold) << term;
    }
    EXPECT_TRUE(text.contains(QStringLiteral(u"\u03b2 = 250")));
    EXPECT_FALSE(text.contains("Arial"));
    // This check assumes the glossary text itself contains no question mark.
    EXPECT_FALSE(text.contains("?"));  // no \uN fallback leaked
}

}  // namespace
