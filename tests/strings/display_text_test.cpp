// Outside bytes shown in an error message: printable UTF-8 as it is, every
// control byte and every byte of a broken sequence escaped, a backslash doubled.
#include <gtest/gtest.h>

#include <string>

#include "engine/strings/display_text.h"

namespace {

struct DisplayCase {
    std::string bytes;
    std::string shown;
};

TEST(DisplayText, EscapesControlBytesBrokenUtf8AndBackslashes) {
    using namespace std::string_literals;
    const DisplayCase cases[] = {
        {"MT/SC/COL/1/LE/30", "MT/SC/COL/1/LE/30"},
        {"30 \xC2\xB5m, 40 \xC2\xB0" "C \xE2\x80\x93 \xF0\x9F\x98\x80", "30 \xC2\xB5m, 40 \xC2\xB0" "C \xE2\x80\x93 \xF0\x9F\x98\x80"},
        {"a\rb\nc\td", "a\\rb\\nc\\td"},
        {"a\0b"s, "a\\x00b"},
        {"\x1B[2J\x7F", "\\x1B[2J\\x7F"},
        {"\xC2\x85", "\\xC2\\x85"},                  // C1 control (NEL)
        {"\xFF\xFE", "\\xFF\\xFE"},                  // never valid in UTF-8
        {"\xC3", "\\xC3"},                           // truncated sequence at the end
        {"\xC3(", "\\xC3("},                         // lead byte without continuation
        {"\xC0\xAF", "\\xC0\\xAF"},                  // overlong '/'
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},         // surrogate half
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // above U+10FFFF
        // A backslash is doubled, so the text "\x1B" and the byte ESC stay apart.
        {"back\\slash", "back\\\\slash"},
        {"\\x1B\x1B\\", "\\\\x1B\\x1B\\\\"},
        {"\\\\r\r", "\\\\\\\\r\\r"},
    };
    for (const DisplayCase& c : cases) EXPECT_EQ(gc::escaped_for_display(c.bytes), c.shown) << c.shown;
}

}  // namespace
