// Text from outside (a method line, a file's bytes) shown to the user in an
// error message: control bytes and broken UTF-8 would otherwise reach the
// terminal or the message box raw (a CR overwrites the line, a NUL cuts it).
#pragma once

#include <string>
#include <string_view>

namespace gc {

// `bytes` with every byte that is not part of printable, well-formed UTF-8
// written as an escape: \t \r \n for those three, \xNN (two upper-case hex
// digits) for every other control byte (C0, DEL, C1) and for each byte of a
// malformed, overlong or surrogate sequence, and a backslash as \\, so that
// text such as "\x1B" in the bytes cannot be read as an escape. Other
// printable ASCII and well-formed multi-byte characters are kept as they are.
// Only for display: the records keep the bytes as read.
std::string escaped_for_display(std::string_view bytes);

}  // namespace gc
