#include "engine/strings/display_text.h"

#include <cstdint>

namespace gc {

namespace {

void append_hex_escape(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

// Length of the well-formed UTF-8 sequence of two or more bytes that starts
// at `i`, or 0 when the bytes there are not one (RFC 3629 ranges: no overlong
// forms, no surrogates, nothing above U+10FFFF).
std::size_t multibyte_length(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const auto cont = [&](std::size_t k) { return i + k < s.size() && (b(k) & 0xC0) == 0x80; };
    const unsigned char lead = b(0);
    if (lead >= 0xC2 && lead <= 0xDF) return cont(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (lead == 0xE0 && b(1) < 0xA0) return 0;  // overlong
        if (lead == 0xED && b(1) > 0x9F) return 0;  // surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (lead == 0xF0 && b(1) < 0x90) return 0;  // overlong
        if (lead == 0xF4 && b(1) > 0x8F) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

}  // namespace

std::string escaped_for_display(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\\') {
            out += "\\\\", ++i;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += static_cast<char>(byte);
            ++i;
        } else if (byte == '\t') {
            out += "\\t", ++i;
        } else if (byte == '\r') {
            out += "\\r", ++i;
        } else if (byte == '\n') {
            out += "\\n", ++i;
        } else if (const std::size_t n = byte >= 0x80 ? multibyte_length(bytes, i) : 0; n != 0) {
            // U+0080..U+009F are C1 control characters: escaped like C0.
            const bool c1_control = byte == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0;
            for (std::size_t k = 0; k < n; ++k) {
                if (c1_control)
                    append_hex_escape(out, static_cast<unsigned char>(bytes[i + k]));
                else
                    out += bytes[i + k];
            }
            i += n;
        } else {
            append_hex_escape(out, byte);
            ++i;
        }
    }
    return out;
}

}  // namespace gc
