// Saving and opening method files, without the window.
#include "engine/session/method_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/session/input_fields.h"
#include "engine/session/window_protocol.h"
#include "engine/state/records.h"
#include "engine/strings/number_text.h"

namespace gc {
namespace {

namespace fs = std::filesystem;

// A fixture giving each test a freshly started program and its own empty folder under the system
// temp directory, named after the test so that no two tests share files. The helpers read and
// write raw bytes there and list what a save left behind.
class MethodFiles : public ::testing::Test {
   protected:
    void SetUp() override {
        start_fresh_program(2026);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() / (std::string("gc_method_files_") + info->name());
        // Removing first means files left by an earlier run of the same test cannot show up in
        // folder_entries.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        // One test leaves the folder read-only, and remove_all could not delete its contents
        // without write permission back. The error_code overloads keep a failure here from
        // throwing out of TearDown.
        fs::permissions(folder_, fs::perms::owner_all, ec);
        fs::remove_all(folder_, ec);
    }

    // A name with a slash, such as "taken.mt/inside", becomes a path nested below the test folder.
    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    static std::string read_bytes(const std::string& p) {
        // Binary mode keeps CR LF pairs exactly as they are on disk. A file that cannot be opened
        // reads as an empty string.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write_bytes(const std::string& p, const std::string& bytes) {
        // The temporary stream truncates any existing file and is closed at the end of this
        // statement, so the bytes are on disk before the next line runs.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // Sorted so the result can be compared with a literal vector whatever order the directory
    // lists its entries in.
    std::vector<std::string> folder_entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    MainState& ms() { return records().main_state; }
    OvenPrograms& op() { return records().oven_programs; }
    Colvar& cv() { return records().colvar; }

    // Both panels away from the window's default method.
    void set_up_other_methods() {
        ms().column_length[1] = 25.0;
        ms().inner_diameter[2] = 0.18;
        ms().film_thickness[2] = 0.18;
        ms().column_length[2] = 12.0;
        // Only columns 1 and 2 here. Slot 5 gets its own gas below.
        for (long c : {1L, 2L}) ms().carrier_gas[c] = 2;
        ms().solve_translate = 0;
        ms().solve_fast = 1;
        ms().pressure_unit_mt = 1;
        ms().oven_level_count[1] = 3;
        op().oven_temperature[1][1] = 50.0;
        op().oven_temperature[1][2] = 150.0;
        op().oven_temperature[1][3] = 300.0;
        op().oven_hold_time[1][1] = 120.0;
        op().oven_ramp_rate[1][1] = 10.0;
        op().oven_ramp_rate[1][2] = 20.0;
        get_mt();

        ms().column_length[5] = 10.0;
        ms().inner_diameter[5] = 0.32;
        ms().carrier_gas[5] = 3;
        ms().flow_temperature[5] = 80.0;
        ms().injector_temperature[5] = 280.0;
        ms().liner_volume[5] = 0.5;
        ms().pressure_unit_fc = 2;
        // The kind and its mirror are set together, as the other tests in this document do
        // whenever they set a set-point kind by hand.
        ms().setpoint_kind[5] = 3;
        cv().setpoint_kind_mirror[5] = 3;
        ms().average_velocity[5] = 20.0;
        get_fc();
    }

    fs::path folder_;
};

// Only a lowercase ".mt" suffix counts. Other casings and partial suffixes get ".mt" appended, a
// bare ".mt" is kept, and the folder part of a path is left alone.
TEST(MethodFileName, AppendsTheExtensionUnlessTheNameEndsInExactlyDotMt) {
    const std::pair<std::string, std::string> cases[] = {
        {"run1", "run1.mt"},
        {"run1.mt", "run1.mt"},
        {"run1.MT", "run1.MT.mt"},
        {"run1.Mt", "run1.Mt.mt"},
        {"run1.m", "run1.m.mt"},
        {"a/b.mt", "a/b.mt"},
        {".mt", ".mt"},
        {"mt", "mt.mt"},
    };
    // The chosen name is streamed into each failure so it shows which case broke.
    for (const auto& [chosen, expected] : cases) EXPECT_EQ(method_file_name(chosen), expected) << chosen;
}

TEST_F(MethodFiles, SaveWritesTheFourKeptStringsAsCrLfLines) {
    // An older file already sits at the target. The expected bytes hold only the four new lines,
    // so nothing of the old content may survive.
    write_bytes(path("run1.mt"), "an older file that is longer than nothing\r\n");
    // A null error pointer is accepted. Failures are then only reported through the return value.
    ASSERT_TRUE(save_method_file(path("run1.mt"), nullptr));
    // The order on disk is the method translation input and output, then the flow calculator input
    // and output, each ended by CR LF.
    EXPECT_EQ(read_bytes(path("run1.mt")), cv().mt_input_string + "\r\n" + cv().mt_output_string + "\r\n" +
                                               cv().fc_input_string + "\r\n" + cv().fc_output_string +
                                               "\r\n");
    EXPECT_EQ(cv().last_file_name, path("run1.mt"));
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"run1.mt"}) << "no temporary file is left";

    // 247 x's plus ".mt" make a 250-byte name. The save must still succeed and write the same four
    // lines.
    const std::string long_name = std::string(247, 'x') + ".mt";  // near the usual 255-byte limit
    EXPECT_TRUE(save_method_file(path(long_name), nullptr));
    EXPECT_EQ(read_bytes(path(long_name)), read_bytes(path("run1.mt")));
}

TEST_F(MethodFiles, SavedFileOpensToBothMethodsAsSaved) {
    set_up_other_methods();
    const Colvar saved = cv();
    const auto saved_ms_copy = std::make_unique<MainState>(ms());  // too big for the stack
    const MainState& saved_ms = *saved_ms_copy;
    ASSERT_TRUE(save_method_file(path("both.mt"), nullptr));

    // The reset makes every value checked below come from the file, not from what was left in
    // memory.
    start_fresh_program(2026);
    std::string error;
    const auto lines = read_method_file(path("both.mt"), &error);
    ASSERT_TRUE(lines) << error;
    ASSERT_EQ(lines->size(), 4u);

    std::vector<std::string> calls;
    MethodFileOpenHooks hooks;
    // The flow calculator line is applied and recomputed first, so its output already equals the
    // saved one when this hook runs.
    hooks.after_fc_recompute = [&] {
        calls.push_back("fc");
        EXPECT_EQ(cv().fc_output_string, saved.fc_output_string);
    };
    hooks.before_mt_recompute = [&] {
        calls.push_back("before mt");
        // Line 1 is in the records, the method translation not yet recomputed.
        EXPECT_EQ(ms().oven_level_count[1], 3);
        EXPECT_EQ(ms().solve_fast, 1);
        EXPECT_NE(cv().mt_output_string, saved.mt_output_string);
    };
    hooks.after_mt_recompute = [&] {
        calls.push_back("after mt");
        EXPECT_EQ(ms().fc_run, 0);
    };
    const MethodFileOpenReport report = open_method_file_lines(*lines, hooks);

    // The hooks must fire in exactly this order: flow calculator, then before and after the method
    // translation.
    EXPECT_EQ(calls, (std::vector<std::string>{"fc", "before mt", "after mt"}));
    ASSERT_TRUE(report.fc_line && report.mt_line);
    EXPECT_TRUE(report.fc_line->valid);
    EXPECT_TRUE(report.mt_line->valid);
    EXPECT_FALSE(report.damaged());
    EXPECT_EQ(method_file_damage_text(report), "");

    EXPECT_EQ(cv().mt_input_string, saved.mt_input_string);
    EXPECT_EQ(cv().mt_output_string, saved.mt_output_string);
    EXPECT_EQ(cv().fc_input_string, saved.fc_input_string);
    EXPECT_EQ(cv().fc_output_string, saved.fc_output_string);
    EXPECT_EQ(cv().mt_file_line, saved.mt_input_string);
    EXPECT_EQ(ms().fc_run, 0);
    EXPECT_EQ(cv().rt_list_absent, 1);
    EXPECT_EQ(ms().pressure_unit_mt, 1);
    EXPECT_EQ(ms().pressure_unit_fc, 2);
    // Slots 1 and 2 are the method translation columns and slot 5 is the flow calculator.
    for (long c : {1L, 2L, 5L}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(ms().column_length[c], saved_ms.column_length[c]);
        EXPECT_EQ(ms().inner_diameter[c], saved_ms.inner_diameter[c]);
        EXPECT_EQ(ms().carrier_gas[c], saved_ms.carrier_gas[c]);
        EXPECT_EQ(ms().column_flow[c], saved_ms.column_flow[c]);
        EXPECT_EQ(ms().inlet_pressure_gauge[c], saved_ms.inlet_pressure_gauge[c]);
        EXPECT_EQ(ms().run_time[c], saved_ms.run_time[c]);
    }
    EXPECT_EQ(ms().injector_temperature[5], 280.0);
    EXPECT_EQ(ms().liner_volume[5], 0.5);
    EXPECT_EQ(ms().flow_temperature[5], 80.0);
    // Opening does not set last_file_name; saving does.
    EXPECT_EQ(cv().last_file_name, "") << "the caller sets the name of an opened file";
}

TEST_F(MethodFiles, DoubleClickAfterAnOpenRebuildsOnlyTheMethodTranslationStrings) {
    ASSERT_TRUE(save_method_file(path("default.mt"), nullptr));
    const std::string fc_in = cv().fc_input_string, fc_out = cv().fc_output_string;
    // rfind with a start of 0 tests for a prefix. The flow calculator output must begin with
    // "FC/SC/COL/5/".
    ASSERT_EQ(fc_out.rfind("FC/SC/COL/5/", 0), 0u) << fc_out;
    const auto lines = read_method_file(path("default.mt"), nullptr);
    ASSERT_TRUE(lines);
    open_method_file_lines(*lines, {});

    // The holdup time of the original column becomes its set point: the flow
    // calculator's strings stay, both of the method translation name it.
    const std::string mt_out = cv().mt_output_string;
    // The holdup time is read before the double click, because that value is the one the new set
    // point must carry.
    const double holdup = ms().holdup_time[1];
    // Overwriting the output with "-" means that equality afterwards proves the output was
    // rebuilt, and rebuilt to the same text.
    cv().mt_output_string = "-";
    EXPECT_EQ(double_click_setpoint(FieldId::Dead1), Recompute::display);
    EXPECT_EQ(cv().fc_input_string, fc_in);
    EXPECT_EQ(cv().fc_output_string, fc_out);
    EXPECT_EQ(cv().mt_output_string, mt_out);
    // general_number_text formats the holdup time the same way the kept input string does, so the
    // search can match it exactly.
    EXPECT_NE(cv().mt_input_string.find("/SETPOINTS/DT/" + general_number_text(holdup) + "/SETPOINTS_END/"),
              std::string::npos)
        << cv().mt_input_string;

    // Saved and opened again, the set point is still the holdup time.
    ASSERT_TRUE(save_method_file(path("holdup.mt"), nullptr));
    start_fresh_program(2026);
    open_method_file_lines(*read_method_file(path("holdup.mt"), nullptr), {});
    // Kind 4 is the holdup-time kind, as the DT cases in the line runs tests show.
    EXPECT_EQ(ms().setpoint_kind[1], 4);
}

TEST_F(MethodFiles, ThreeLineFileRestoresOnlyTheMethodTranslation) {
    set_up_other_methods();
    const std::vector<std::string> lines = {cv().mt_input_string, cv().mt_output_string,
                                            cv().fc_input_string};
    const std::string mt_out = cv().mt_output_string;

    start_fresh_program(2026);
    const std::string fc_in = cv().fc_input_string, fc_out = cv().fc_output_string;
    bool fc_hook_called = false;
    MethodFileOpenHooks hooks;
    hooks.after_fc_recompute = [&] { fc_hook_called = true; };
    const MethodFileOpenReport report = open_method_file_lines(lines, hooks);

    EXPECT_FALSE(fc_hook_called);
    EXPECT_FALSE(report.fc_line);
    ASSERT_TRUE(report.mt_line);
    EXPECT_TRUE(report.mt_line->valid);
    EXPECT_EQ(cv().mt_output_string, mt_out);
    EXPECT_EQ(cv().fc_input_string, fc_in);
    EXPECT_EQ(cv().fc_output_string, fc_out);
    // These are the fresh program's defaults for slot 5, not the 10 m, gas 3 and unit 2 that
    // set_up_other_methods chose.
    EXPECT_EQ(ms().column_length[5], 30.0);
    EXPECT_EQ(ms().carrier_gas[5], 1);
    EXPECT_EQ(ms().pressure_unit_fc, 0);
    EXPECT_EQ(cv().rt_list_absent, 1);
}

TEST_F(MethodFiles, LinesEndAtCrLfLfOrCr) {
    // CR LF, a lone LF and a lone CR each end one line, so "\r\r\n" and "\n\r" each give an empty
    // line between. A final line end adds no empty line after it. A byte order mark is dropped
    // only at the very start of the file and only when it is whole.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"a\r\nb\r\nc\r\nd\r\n", {"a", "b", "c", "d"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\n\r\nc", {"a", "", "c"}},
        {"\r\n", {""}},
        {"\xEF\xBB\xBFMT/x\r\n", {"MT/x"}},
        {"a\r\r\nb\n\rc", {"a", "", "b", "", "c"}},
        {"\xEF\xBB\xBF\r\n\xEF\xBB\xBF" "b", {"", "\xEF\xBB\xBF" "b"}},  // a mark only before line 1
        {"\xEF\xBB\rb", {"\xEF\xBB", "b"}},                        // part of a mark is kept
        {"\xEF\xBB\xBF\xEF\xBB\xBF", {"\xEF\xBB\xBF"}},
    };
    for (const auto& [bytes, expected] : cases) {
        // The same file is rewritten for each case, so one case cannot leak into the next.
        write_bytes(path("lines.mt"), bytes);
        std::string error;
        const auto lines = read_method_file(path("lines.mt"), &error);
        ASSERT_TRUE(lines) << error;
        EXPECT_EQ(*lines, expected) << testing::PrintToString(bytes);
    }
}

// A line is complete when its end arrives: a reader of a pipe or a terminal
// never waits for the byte after a CR.
TEST(MethodLineSplitter, ALineIsCompleteAtItsEnd) {
    MethodLineSplitter splitter;
    // push returns true only when a line has just been completed, and take_line then hands that
    // line over.
    EXPECT_FALSE(splitter.push('a'));
    // The line is complete at the CR itself. The splitter does not wait to see whether an LF
    // follows.
    EXPECT_TRUE(splitter.push('\r'));
    EXPECT_EQ(splitter.take_line(), "a");
    EXPECT_FALSE(splitter.push('\n'));  // the rest of CR LF
    EXPECT_FALSE(splitter.push('b'));
    // finish returns a pending line that has no end, and returns false when nothing is pending.
    EXPECT_TRUE(splitter.finish());
    EXPECT_EQ(splitter.take_line(), "b");
    EXPECT_FALSE(splitter.finish());
}

// An empty file, a file holding only a byte order mark, a missing file and a folder all fail to
// read. The error names the path, and none of the session strings change.
TEST_F(MethodFiles, UnreadableOrEmptyFileIsAnErrorAndChangesNothing) {
    write_bytes(path("empty.mt"), "");
    write_bytes(path("bom.mt"), "\xEF\xBB\xBF");
    fs::create_directory(folder_ / "folder.mt");
    cv().last_file_name = "earlier.mt";
    const std::string mt_out = cv().mt_output_string;
    for (const char* name : {"empty.mt", "bom.mt", "missing.mt", "folder.mt"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(read_method_file(path(name), &error));
        EXPECT_NE(error.find(path(name)), std::string::npos) << error;
        EXPECT_FALSE(read_method_file(path(name), nullptr));
    }
    EXPECT_EQ(cv().last_file_name, "earlier.mt");
    // Reading alone does not end an open. Only opening or end_method_file_open sets
    // rt_list_absent.
    EXPECT_EQ(cv().rt_list_absent, 0);
    EXPECT_EQ(cv().mt_output_string, mt_out);
}

TEST_F(MethodFiles, FailedSaveKeepsWhatWasThereAndTheLastName) {
    cv().last_file_name = "earlier.mt";

    // A folder in the file's place cannot be replaced.
    fs::create_directory(folder_ / "taken.mt");
    // A file inside the folder makes it non-empty, and it must still hold "old" after the failed
    // save.
    write_bytes(path("taken.mt/inside"), "old");
    std::string error;
    EXPECT_FALSE(save_method_file(path("taken.mt"), &error));
    EXPECT_NE(error.find(path("taken.mt")), std::string::npos) << error;
    EXPECT_EQ(read_bytes(path("taken.mt/inside")), "old");

    // A folder that is missing, or a file where the folder should be, is
    // named for what it is.
    write_bytes(path("notes.txt"), "old");
    // The error names the nearest missing folder on the path. When a file blocks the path, the
    // error names that file even if deeper folders would follow it.
    const std::pair<std::string, std::string> misplaced[] = {
        {"no such folder/run1.mt", "the folder \"" + path("no such folder") + "\" does not exist"},
        {"no such folder/deeper/run1.mt",
         "the folder \"" + path("no such folder/deeper") + "\" does not exist"},
        {"notes.txt/run1.mt", "\"" + path("notes.txt") + "\" is a file, not a folder"},
        {"notes.txt/deeper/run1.mt", "\"" + path("notes.txt") + "\" is a file, not a folder"},
    };
    for (const auto& [name, reason] : misplaced) {
        EXPECT_FALSE(save_method_file(path(name), &error));
        // The message has the fixed form: the full chosen path, then the reason, then a full stop.
        EXPECT_EQ(error, "Cannot save the method file \"" + path(name) + "\": " + reason + ".");
        EXPECT_FALSE(save_method_file(path(name), nullptr));
    }
    EXPECT_EQ(read_bytes(path("notes.txt")), "old");
    EXPECT_EQ(cv().last_file_name, "earlier.mt");
    // Only the two entries created by the test remain, so no partial or temporary file is left
    // behind.
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"notes.txt", "taken.mt"}))
        << "no temporary file is left";
}

TEST_F(MethodFiles, SaveIntoAReadOnlyFolderKeepsTheOldFile) {
    cv().last_file_name = "earlier.mt";
    write_bytes(path("run1.mt"), "old\r\n");
    // Read and search permission are kept so the old file can still be read afterwards. Only
    // creating and replacing files is refused.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    // A user allowed to write anyway, such as one with elevated privileges, would make the
    // expectations below meaningless, so the test is skipped.
    const bool folder_still_writable = std::ofstream(path("probe")).is_open();
    if (folder_still_writable) GTEST_SKIP() << "this user can write to a read-only folder";
    std::string error;
    EXPECT_FALSE(save_method_file(path("run1.mt"), &error));
    EXPECT_EQ(error,
              "Cannot save the method file \"" + path("run1.mt") + "\": the folder cannot be written to.");
    EXPECT_EQ(read_bytes(path("run1.mt")), "old\r\n");
    EXPECT_EQ(cv().last_file_name, "earlier.mt");
}

TEST_F(MethodFiles, DamagedLineOneIsReportedAndStillRecomputed) {
    std::string line = cv().mt_input_string;
    ASSERT_NE(line.find("/LE/30/"), std::string::npos);
    ASSERT_NE(line.find("/LE/15/"), std::string::npos);
    // "/LE/30/" and "/LE/20/" are both 7 characters, so column 1 simply gets 20 m. "/LE/1-2/"
    // makes column 2's length unreadable.
    line.replace(line.find("/LE/30/"), 7, "/LE/20/");
    line.replace(line.find("/LE/15/"), 7, "/LE/1-2/");
    // Column 2 is set to 12 m before the open, to show that a value after the error is kept from
    // the records rather than read.
    ms().column_length[2] = 12.0;

    const MethodFileOpenReport report = open_method_file_lines({line}, {});
    ASSERT_TRUE(report.mt_line);
    EXPECT_FALSE(report.mt_line->valid);
    EXPECT_EQ(report.mt_line->error_segment, "1-2");
    // The position is the index of "1-2/" plus 4, which is just past the slash ending the bad
    // segment. If "1-2/" starts at index k, the position is k + 4.
    EXPECT_EQ(report.mt_line->error_position, static_cast<std::int32_t>(line.find("1-2/") + 4));
    EXPECT_TRUE(report.damaged());
    const std::string text = method_file_damage_text(report);
    EXPECT_EQ(text.rfind("Line 1 of the method file is damaged at character ", 0), 0u) << text;
    EXPECT_NE(text.find("\"1-2\""), std::string::npos) << text;

    // What was read before the error is used; the run is made on it.
    EXPECT_EQ(ms().column_length[1], 20.0);
    EXPECT_EQ(ms().column_length[2], 12.0);
    EXPECT_EQ(cv().mt_input_string.find("ERROR"), std::string::npos) << cv().mt_input_string;
    EXPECT_EQ(cv().mt_output_string.rfind("MT/", 0), 0u) << cv().mt_output_string;
    EXPECT_NE(cv().mt_input_string.find("/LE/20/"), std::string::npos);
    EXPECT_NE(cv().mt_input_string.find("/LE/12/"), std::string::npos);
    EXPECT_EQ(records().parse_work.parse_valid, 1);
    EXPECT_EQ(ms().fc_run, 0);
    EXPECT_EQ(cv().rt_list_absent, 1);
}

TEST_F(MethodFiles, EveryOpenEndsWithoutRetentionTimeList) {
    const std::string mt_out = cv().mt_output_string;
    // This is the path taken when the open dialog is cancelled. It only marks the list absent and
    // leaves the strings alone.
    end_method_file_open();  // a cancelled open dialog
    EXPECT_EQ(cv().rt_list_absent, 1);
    EXPECT_EQ(cv().mt_output_string, mt_out);

    start_fresh_program(2026);
    // An empty list of lines yields no line report and no damage, yet the open still ends with the
    // list marked absent.
    const MethodFileOpenReport report = open_method_file_lines({}, {});
    EXPECT_FALSE(report.mt_line);
    EXPECT_FALSE(report.damaged());
    EXPECT_EQ(cv().rt_list_absent, 1);
    EXPECT_EQ(cv().mt_output_string, mt_out);
}

}  // namespace
}  // namespace gc
