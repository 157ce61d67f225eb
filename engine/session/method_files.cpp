#include "engine/session/method_files.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string_view>
#include <system_error>

#include "engine/session/window_protocol.h"
#include "engine/state/records.h"

namespace gc {
namespace {

namespace fs = std::filesystem;

// Names are UTF-8 on every platform (a narrow string would be read in the
// system code page on some). Empty when the system cannot take the name.
std::optional<fs::path> to_path(const std::string& name) {
    try {
        // Building the path from a UTF-8 string can throw when the system cannot represent the
        // name; that case becomes nullopt.
        return fs::path(std::u8string(name.begin(), name.end()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

unsigned random_seed() {
    try {
        // `std::random_device` may throw when no entropy source is available; the clock count then
        // seeds instead.
        return std::random_device()();
    } catch (const std::exception&) {
        return static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
}

void set_error(std::string* error, std::string text) {
    // A null `error` means the caller wants no message, so nothing is written.
    if (error != nullptr) *error = std::move(text);
}

// A short name in the folder of `target` that no file has yet (short, so a
// target name near the system's length limit can still be saved).
std::optional<fs::path> fresh_temp_path(const fs::path& target) {
    std::mt19937 generator(random_seed());
    // Tries up to 100 names: a draw of 12345678 gives ".~method345678.tmp". Checking
    // `symlink_status` means a dangling link also counts as taken.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            target.parent_path() / (".~method" + std::to_string(generator() % 1000000u) + ".tmp");
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
    return std::nullopt;
}

std::string save_failure(const std::string& path, const std::string& reason) {
    return "Cannot save the method file \"" + path + "\": " + reason + ".";
}

// The name in double quotes, as UTF-8.
std::string quoted(const fs::path& p) {
    const std::u8string name = p.u8string();
    std::string text(1, '"');
    text.append(name.begin(), name.end());
    text += '"';
    return text;
}

// Why no new file could be opened in `folder`. The nearest of the folder and
// the folders above it that exists tells: a file there, or a folder that does
// not exist, is named for what it is; a folder that exists takes no new files.
std::string unwritable_folder_reason(const fs::path& folder) {
    constexpr const char* refused = "the folder cannot be written to";
    if (folder.empty()) return refused;
    std::error_code ec;
    fs::path nearest = folder;
    fs::file_status status = fs::status(nearest, ec);
    // Walks up until something exists or the root is reached. For "/a/b/c" where only "/a" exists,
    // `nearest` ends at "/a". A status error other than not-found stops the walk at once.
    while (status.type() == fs::file_type::not_found && nearest.has_relative_path()) {
        nearest = nearest.parent_path();
        status = fs::status(nearest, ec);
    }
    if (fs::exists(status) && !fs::is_directory(status))
        return quoted(nearest) + " is a file, not a folder";
    // When `nearest` is `folder` itself and is a folder, the folder exists but refused the file,
    // so the general reason is returned.
    if (nearest != folder && (status.type() == fs::file_type::not_found || fs::is_directory(status)))
        return "the folder " + quoted(folder) + " does not exist";
    return refused;
}

}  // namespace

std::string method_file_name(std::string chosen) {
    constexpr std::string_view extension = ".mt";
    // "run" becomes "run.mt"; "run.mt" stays as it is.
    if (!chosen.ends_with(extension)) chosen += extension;
    return chosen;
}

bool save_method_file(const std::string& path, std::string* error) {
    const Colvar& cv = records().colvar;
    const std::optional<fs::path> given = to_path(path);
    if (!given) {
        set_error(error, save_failure(path, "the name is not valid text"));
        return false;
    }
    fs::path target = *given;
    std::error_code ec;

    // Saving through a link replaces the file it names, not the link.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        // `canonical` follows the whole chain of links. If it fails (a dangling link), `target`
        // stays the link, and the link itself is replaced.
        const fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = resolved;
    }

    // The temporary file sits in the target's folder, so the rename stays within one file system.
    const std::optional<fs::path> temp = fresh_temp_path(target);
    if (!temp) {
        set_error(error, save_failure(path, "no temporary file name is free in its folder"));
        return false;
    }

    {
        // Binary mode keeps the explicit "\r\n" from being translated on any platform.
        std::ofstream out(*temp, std::ios::binary | std::ios::trunc);
        if (!out.is_open()) {
            set_error(error, save_failure(path, unwritable_folder_reason(temp->parent_path())));
            return false;
        }
        // This order is the file format: method-translation input, then its result, then
        // flow-calculator input, then its result.
        for (const std::string* line :
             {&cv.mt_input_string, &cv.mt_output_string, &cv.fc_input_string, &cv.fc_output_string}) {
            out.write(line->data(), static_cast<std::streamsize>(line->size()));
            out.write("\r\n", 2);
        }
        out.flush();
        out.close();
        // `fail` covers every write, the flush and the close together; the partial temporary file
        // is removed so nothing is left behind.
        if (out.fail()) {
            fs::remove(*temp, ec);
            set_error(error, save_failure(path, "the file could not be written completely"));
            return false;
        }
    }

    // The new file keeps the access rights of the one it replaces.
    const fs::file_status old_status = fs::status(target, ec);
    // When the target is missing or not a regular file, or the rights cannot be set, the new file
    // keeps the rights it was created with.
    if (!ec && fs::is_regular_file(old_status)) fs::permissions(*temp, old_status.permissions(), ec);

    fs::rename(*temp, target, ec);
    if (ec) {
        // The message is copied first because `remove` reuses `ec`.
        const std::string reason = ec.message();
        fs::remove(*temp, ec);
        set_error(error, save_failure(path, reason));
        return false;
    }
    // The name as the caller gave it is kept, not the resolved link target.
    records().colvar.last_file_name = path;
    return true;
}

bool MethodLineSplitter::push(char ch) {
    // In "a\r\nb", the CR ends "a" and the LF after it ends nothing. "a\n\nb" gives "a", "" and
    // "b", because empty lines from `push` still count.
    const bool lf_after_cr = after_cr_ && ch == '\n';
    after_cr_ = ch == '\r';
    if (lf_after_cr) return false;
    if (ch == '\r' || ch == '\n') {
        // Any line end stops the check, so the mark is dropped only at the very start of the text.
        checking_byte_order_mark_ = false;
        return true;
    }
    line_ += ch;
    // `line_` grows one byte at a time. Once it matches the whole mark it is cleared, and once it
    // stops being a prefix of the mark the check ends and its bytes stay in the line.
    if (checking_byte_order_mark_) {
        constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
        if (line_ == byte_order_mark) {
            line_.clear();
            checking_byte_order_mark_ = false;
        } else if (!byte_order_mark.starts_with(line_)) {
            checking_byte_order_mark_ = false;
        }
    }
    return false;
}

bool MethodLineSplitter::finish() {
    // Resets the state so that a later `push` starts clean.
    checking_byte_order_mark_ = false;
    after_cr_ = false;
    return !line_.empty();
}

std::string MethodLineSplitter::take_line() {
    std::string line = std::move(line_);
    // A moved-from string has an unspecified value, so it is cleared explicitly.
    line_.clear();
    return line;
}

std::vector<std::string> split_method_lines(std::string_view text) {
    MethodLineSplitter splitter;
    std::vector<std::string> lines;
    for (const char ch : text)
        if (splitter.push(ch)) lines.push_back(splitter.take_line());
    if (splitter.finish()) lines.push_back(splitter.take_line());
    return lines;
}

std::optional<std::vector<std::string>> read_method_file(const std::string& path, std::string* error) {
    const std::optional<fs::path> source = to_path(path);
    if (!source) {
        set_error(error, "Cannot open the method file \"" + path + "\": the name is not valid text.");
        return std::nullopt;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(*source, ec);
    // `exists` is false both for a missing file and for a status that could not be read; the
    // reason tells these apart.
    if (!fs::exists(status)) {
        const std::string reason = status.type() == fs::file_type::not_found ? "the file does not exist"
                                   : ec                                      ? ec.message()
                                                                             : "the file cannot be read";
        set_error(error, "Cannot open the method file \"" + path + "\": " + reason + ".");
        return std::nullopt;
    }
    if (fs::is_directory(status)) {
        set_error(error, "Cannot open the method file \"" + path + "\": it is a folder.");
        return std::nullopt;
    }

    std::ifstream in(*source, std::ios::binary);
    if (!in.is_open()) {
        set_error(error, "Cannot open the method file \"" + path + "\": the file cannot be read.");
        return std::nullopt;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // `bad` reports a read error; reaching the end of the file alone does not set it.
    if (in.bad()) {
        set_error(error, "Cannot open the method file \"" + path + "\": the file cannot be read.");
        return std::nullopt;
    }

    std::vector<std::string> lines = split_method_lines(text);
    // Only a zero-byte file or a lone byte-order mark gives no lines; a file of just "\r\n" yields
    // one empty line and passes.
    if (lines.empty()) {
        set_error(error, "Cannot open the method file \"" + path + "\": the file is empty.");
        return std::nullopt;
    }
    return lines;
}

bool MethodFileOpenReport::damaged() const {
    // A line that was not read (nullopt) never counts as damaged.
    return (fc_line && !fc_line->valid) || (mt_line && !mt_line->valid);
}

MethodFileOpenReport open_method_file_lines(const std::vector<std::string>& lines,
                                            const MethodFileOpenHooks& hooks) {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    Colvar& cv = r.colvar;
    MethodFileOpenReport report;

    if (lines.empty()) {
        end_method_file_open();
        return report;
    }

    if (lines.size() >= 4) {
        cv.method_string_buffer = lines[2];
        r.parse_work.parse_valid = 1;
        report.fc_line = parse_method_string();
        // A parse error stays out of the result strings: the recompute runs
        // on whatever the line stored before it.
        r.parse_work.parse_valid = 1;
        cv.rt_list_absent = 1;
        ms.sample_run = 1;
        ms.error_code = 0;
        ms.mt_mode = 1;
        get_fc();
        if (hooks.after_fc_recompute) hooks.after_fc_recompute();
        ms.fc_run = 0;
    }

    cv.method_string_buffer = lines[0];
    cv.mt_file_line = lines[0];
    r.parse_work.parse_valid = 1;
    report.mt_line = parse_method_string();
    ms.mt_mode = 1;
    if (hooks.before_mt_recompute) hooks.before_mt_recompute();

    cv.rt_list_absent = 1;
    r.parse_work.parse_valid = 1;
    ms.error_code = 0;
    ms.sample_run = 1;
    get_mt();
    if (hooks.after_mt_recompute) hooks.after_mt_recompute();
    // Left 0, so a display step that follows (a double click on a set point
    // of column 1 or 2) keeps its result string as the method translation's
    // and never replaces the flow calculator's.
    ms.fc_run = 0;

    // The same end as a cancelled open, so `rt_list_absent` is 1 after any path.
    end_method_file_open();
    return report;
}

void end_method_file_open() {
    records().colvar.rt_list_absent = 1;
}

std::string method_file_damage_text(const MethodFileOpenReport& report) {
    std::string text;
    auto describe = [&text](const char* which, const std::optional<MethodStringParseOutcome>& outcome) {
        if (!outcome || outcome->valid) return;
        if (!text.empty()) text += "\n";
        text += std::string("Line ") + which + " of the method file is damaged";
        // A position of 0 is left out of the text.
        if (outcome->error_position > 0) text += " at character " + std::to_string(outcome->error_position);
        if (!outcome->error_segment.empty()) text += " (\"" + outcome->error_segment + "\")";
        if (!outcome->reason.empty()) text += ": " + outcome->reason;
        text += "; the values before it were used.";
    };
    describe("1", report.mt_line);
    describe("3", report.fc_line);
    return text;
}

}  // namespace gc
