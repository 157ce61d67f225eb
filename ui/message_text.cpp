/*
 * Turns text from files and file names into message-box text, escaping each line on its own, and
 * detects files that hold binary data.
 */
#include "ui/message_text.h"

#include <algorithm>
#include <string_view>

#include "engine/strings/display_text.h"

namespace gc::ui {

QString message_text(const std::string& text) {
    std::string shown;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        // When no '\n' is left, `end` is npos and `substr` takes the rest of the text, so the last
        // line (or the only one) is escaped too.
        const std::string_view line = std::string_view(text).substr(start, end - start);
        shown += escaped_for_display(line);
        // Checked after the line is added, so text ending in '\n' gives one last empty line.
        if (end == std::string::npos) break;
        shown += '\n';
        start = end + 1;
    }
    return QString::fromStdString(shown);
}

bool holds_binary_data(const std::vector<std::string>& lines) {
    return std::any_of(lines.begin(), lines.end(),
                       [](const std::string& line) { return line.find('\0') != std::string::npos; });
}

QString not_a_method_file_text(const std::string& path) {
    return message_text("\"" + path + "\" is not a method file: it holds binary data. Nothing was opened.");
}

}  // namespace gc::ui
