// The window's messages about files: text that came from outside (a line of
// a file, a file name) is shown with its control bytes and broken UTF-8
// escaped, and a file of binary data is named as such instead of having its
// bytes shown.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace gc::ui {

// `text` as a message box shows it: each line (the text's own '\n' breaks
// the lines) with every control byte and every byte of broken UTF-8 escaped
// (\t, \r, \xNN).
QString message_text(const std::string& text);

// True when the lines of a file hold a NUL byte, which no text file holds:
// the file is binary data, not a method file.
bool holds_binary_data(const std::vector<std::string>& lines);

// The message for a binary file at `path` that was not opened.
QString not_a_method_file_text(const std::string& path);

}  // namespace gc::ui
