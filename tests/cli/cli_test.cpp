// The command-line program, run as a user would run it: real files, pipes,
// standard input, /dev/full.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct CliRun {
    std::string out;
    std::string err;
    int status = -1;
};

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A folder in /tmp for the files of one test, removed with them at the end.
class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/gc_cli_test_XXXXXX";
        const char* made = mkdtemp(pattern);
        path_ = made != nullptr ? made : "/tmp";
    }
    ~TempDir() {
        std::error_code ec;
        if (path_ != "/tmp") std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    // Writes `bytes` to the file `name` in the folder; returns its path.
    std::string file(const std::string& name, const std::string& bytes) const {
        const std::string path = path_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    std::string path_;
};

const std::string kCli = GC_CLI_PATH;

// Runs a shell command line; standard error is captured apart from standard
// output (of the last command of a pipe).
CliRun run_shell(const std::string& command) {
    const TempDir dir;
    const std::string err = dir.path() + "/stderr";
    CliRun r;
    FILE* pipe = popen((command + " 2>" + err).c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = read_file(err);
    return r;
}

// Runs the program with `args` (arguments and redirections).
CliRun run_cli(const std::string& args) {
    return run_shell(kCli + " " + args);
}

// Runs the program on `text` as a named file, through a pipe and from a
// redirected standard input, and checks that all three give the same.
CliRun run_cli_on_text(const std::string& text) {
    const TempDir dir;
    const std::string input = dir.file("input.txt", text);
    const CliRun named = run_cli(input);
    const CliRun piped = run_shell("cat " + input + " | " + kCli + " -");
    const CliRun redirected = run_cli("< " + input);
    EXPECT_EQ(piped.out, named.out);
    EXPECT_EQ(piped.status, named.status);
    EXPECT_EQ(redirected.out, named.out);
    EXPECT_EQ(redirected.status, named.status);
    return named;
}

const std::string kData = GC_TEST_DATA_DIR;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

const std::vector<std::string>& example_lines() {
    static const std::vector<std::string> lines = lines_of(read_file(kData + "/examples.txt"));
    return lines;
}

TEST(CommandLine, BothExamplesGiveTheCommittedResultStrings) {
    const CliRun r = run_cli(kData + "/examples.txt");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, read_file(kData + "/examples.expected"));
    EXPECT_EQ(r.err, "");
}

TEST(CommandLine, LinesAreIndependentOfEachOther) {
    // Each line starts from a freshly started program, so the flow-calculator
    // line alone gives what it gives after the method-translation line.
    const std::string& fc_line = example_lines()[1];
    const CliRun both = run_cli(kData + "/examples.txt");
    const CliRun fc_only = run_cli_on_text(fc_line + "\n");
    ASSERT_EQ(fc_only.status, 0);
    EXPECT_EQ(fc_only.out, both.out.substr(both.out.find('\n') + 1));
}

// The varied methods backwards give the committed results backwards: no line
// sees what an earlier one left, whatever came before it. Before each line
// stands a damaged one that runs nothing but leaves in the records the values
// read before the damage: cut short (the records keep the place of the error)
// or with a column length of 0 (the records keep no place, so the text must
// not show the place of an earlier error).
TEST(CommandLine, VariedMethodsInReverseOrderGiveTheSameResults) {
    const std::vector<std::string> input = lines_of(read_file(kData + "/varied.txt"));
    const std::vector<std::string> expected = lines_of(read_file(kData + "/varied.expected"));
    ASSERT_EQ(input.size(), expected.size());
    const std::string no_place =
        "ERROR:VALIDATION:DESCRIPTION=0 Last valid string segment/or Error string segment ";
    std::string reversed_input;
    for (std::size_t i = input.size(); i-- > 0;) {
        std::string damaged = input[(i * 7 + 3) % input.size()];
        if (i % 2 == 0) {
            damaged.resize(damaged.size() * 2 / 3);
        } else {
            const std::size_t length = damaged.find("/LE/") + 4;
            damaged.replace(length, damaged.find('/', length) - length, "0");
        }
        reversed_input += damaged + "\n" + input[i] + "\n";
    }
    const TempDir dir;
    const CliRun r = run_cli(dir.file("reversed.txt", reversed_input));
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> out = lines_of(r.out);
    ASSERT_EQ(out.size(), 2 * expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::size_t at = 2 * (expected.size() - 1 - i);
        if (i % 2 == 0) {
            EXPECT_EQ(out[at].rfind("ERROR:VALIDATION:", 0), 0u) << out[at];
        } else {
            EXPECT_EQ(out[at], no_place);
        }
        EXPECT_EQ(out[at + 1], expected[i]) << "varied.txt line " << i + 1;
    }
}

TEST(CommandLine, ExitStatusAndErrorTexts) {
    struct Case {
        const char* input;
        int status;
        const char* first_line_start;
    };
    const Case cases[] = {
        {"XX/\n", 1, "ERROR:VALIDATION:DESCRIPTION=3 "},
        {"MT/SC/COL/1/LE/30\n", 1, "ERROR:VALIDATION:DESCRIPTION="},
    };
    for (const Case& c : cases) {
        const CliRun r = run_cli_on_text(c.input);
        EXPECT_EQ(r.status, c.status) << c.input;
        EXPECT_EQ(r.out.rfind(c.first_line_start, 0), 0u) << c.input << " -> " << r.out;
    }
    for (const char* option : {"--help", "-h"}) {
        const CliRun help = run_cli(option);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind("usage: gc_cli", 0), 0u);
    }
}

// A blank line (empty, or spaces and tabs only) answers with an empty line
// and is no failure; it still counts in the line numbers of messages.
TEST(CommandLine, BlankLinesGiveEmptyLines) {
    const std::string mt = example_lines()[0];
    const std::string fc = example_lines()[1];
    const std::vector<std::string> expected = lines_of(read_file(kData + "/examples.expected"));
    const std::string mt_result = expected[0] + "\n";
    const std::string fc_result = expected[1] + "\n";
    const std::string failed =
        "ERROR:VALIDATION:DESCRIPTION=3 Last valid string segment/or Error string segment XX\n";
    struct Case {
        std::string input;
        int status;
        std::string out;
    };
    const Case cases[] = {
        {"\n", 0, "\n"},
        {"  \t \n", 0, "\n"},
        {"\t", 0, "\n"},
        {mt + "\n\n" + fc + "\n", 0, mt_result + "\n" + fc_result},
        {"\r\n \r\t\r" + mt + "\r\n", 0, "\n\n\n" + mt_result},
        {"\xEF\xBB\xBF\n" + mt + "\n   ", 0, "\n" + mt_result + "\n"},
        {"XX/\n \n" + mt + "\n", 1, failed + "\n" + mt_result},
        // Only spaces and tabs make a line blank.
        {" \v\n", 1,
         "ERROR:VALIDATION:DESCRIPTION=3 Last valid string segment/or Error string segment  \\x0B\n"},
    };
    for (const Case& c : cases) {
        const CliRun r = run_cli_on_text(c.input);
        EXPECT_EQ(r.status, c.status) << testing::PrintToString(c.input);
        EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.input);
        EXPECT_EQ(r.err, "") << testing::PrintToString(c.input);
    }

    std::string out_of_range = mt;
    out_of_range.replace(out_of_range.find("/LE/30/"), 7, "/LE/0/");
    const CliRun numbered = run_cli_on_text("\n \n" + out_of_range + "\n");
    EXPECT_EQ(numbered.status, 1);
    EXPECT_NE(numbered.err.find(": line 3: LE at "), std::string::npos) << numbered.err;
}

// Every way a line can end, and a byte-order mark before the first line, give
// the results of the plain lines.
TEST(CommandLine, LineEndsAndByteOrderMark) {
    const std::string mt = example_lines()[0];
    const std::string fc = example_lines()[1];
    const std::string expected = read_file(kData + "/examples.expected");
    const std::string bom = "\xEF\xBB\xBF";
    const std::string inputs[] = {
        mt + "\n" + fc + "\n",
        mt + "\r\n" + fc + "\r\n",
        mt + "\r" + fc + "\r",
        mt + "\r" + fc,
        mt + "\n" + fc,
        mt + "\r\n" + fc + "\n",
        bom + mt + "\r\n" + fc + "\r\n",
        bom + mt + "\r" + fc + "\r",
    };
    for (const std::string& input : inputs) {
        const CliRun r = run_cli_on_text(input);
        EXPECT_EQ(r.status, 0) << testing::PrintToString(input);
        EXPECT_EQ(r.out, expected) << testing::PrintToString(input);
    }

    // A lone CR inside what looks like one line makes two lines (here the
    // second is blank); the mark counts only before the first line of an input.
    const CliRun split = run_cli_on_text(mt + "\r\r\n");
    EXPECT_EQ(split.status, 0);
    EXPECT_EQ(split.out, expected.substr(0, expected.find('\n') + 1) + "\n");
    const CliRun late_mark = run_cli_on_text(mt + "\n" + bom + fc + "\n");
    EXPECT_EQ(late_mark.status, 1);
    EXPECT_EQ(lines_of(late_mark.out).at(1).rfind("ERROR:VALIDATION:DESCRIPTION=", 0), 0u);
}

// A value outside its range keeps the validation-error text on standard
// output and names the line, the field, its position and the range on
// standard error.
TEST(CommandLine, RangeErrorsAreNamedOnStandardError) {
    const std::string mt = example_lines()[0];
    const std::string fc = example_lines()[1];
    struct Case {
        std::string line;
        std::string field_and_value;  // as it stands in the line
        std::string field;
        std::string range;
    };
    auto with = [](std::string line, const std::string& from, const std::string& to) {
        return line.replace(line.find(from), from.size(), to);
    };
    const Case cases[] = {
        {with(mt, "FL/1.4/", "LV/1E141/"), "LV/1E141", "LV", "1E-270 to 1E140"},
        {with(fc, "DI/0.25/", "DI/0/"), "DI/0", "DI", "0.0001 to 10000"},
        {with(fc, "COL/5/", "COL/13/"), "COL/13", "COL", "1 to 12"},
        {with(mt, "PRES/0/", "PRES/4/"), "PRES/4", "PRES", "0 to 3"},
        {with(mt, "TEMP/40/", "TEMP/-300/"), "TEMP/-300", "TEMP", "-250 to "},
    };
    for (const Case& c : cases) {
        // On line 3, after two lines that ran.
        const TempDir dir;
        const std::string file = dir.file("three.txt", fc + "\n" + mt + "\n" + c.line + "\n");
        const CliRun r = run_cli(file);
        EXPECT_EQ(r.status, 1) << c.line;
        const std::vector<std::string> out = lines_of(r.out);
        ASSERT_EQ(out.size(), 3u) << c.line;
        EXPECT_EQ(out[2],
                  "ERROR:VALIDATION:DESCRIPTION=0 Last valid string segment/or Error string segment ");
        // The position is that of the separator after the value.
        const std::size_t position = c.line.find(c.field_and_value) + c.field_and_value.size() + 1;
        const std::string expected_start = "gc_cli: " + file + ": line 3: " + c.field + " at " +
                                           std::to_string(position) + ": value outside " + c.range;
        EXPECT_EQ(r.err.rfind(expected_start, 0), 0u) << r.err;
        EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;

        // Standard input is named "-", so that it stands apart among files.
        const CliRun piped = run_cli("< " + file);
        EXPECT_EQ(piped.out, r.out);
        EXPECT_EQ(piped.err, "gc_cli: -" + r.err.substr(r.err.find(": line 3: ")));
        const CliRun mixed = run_cli(file + " - " + file + " < " + file);
        EXPECT_EQ(mixed.out, r.out + r.out + r.out);
        EXPECT_EQ(mixed.err, r.err + piped.err + r.err);
    }
    // A line refused for anything else shows its position on standard output
    // and adds nothing on standard error.
    const CliRun wrong_keyword = run_cli_on_text("XX/\n");
    EXPECT_EQ(wrong_keyword.err, "");
}

// Control bytes and broken UTF-8 from the input are printed as escapes and a
// backslash is doubled, on standard output and on standard error; well-formed
// UTF-8 is kept.
TEST(CommandLine, BytesFromTheInputArePrintedEscaped) {
    using namespace std::string_literals;
    struct Case {
        std::string input;
        std::string segment_shown;
    };
    const Case cases[] = {
        {"MT/SC/COL/1/L\x01\x1B[2JE/30\n", "L\\x01\\x1B[2JE"},
        {"MT/SC/COL/1/L\0\tE/30\n"s, "L\\x00\\tE"},
        {"MT/SC/COL/1/L\xFF\xC3(\xC2\x85\xC3\xA9/30\n", "L\\xFF\\xC3(\\xC2\\x85\xC3\xA9"},
        // The text of an escape next to the byte it would stand for.
        {"MT/SC/COL/1/L\\x1B\x1B\\E/30\n", "L\\\\x1B\\x1B\\\\E"},
    };
    for (const Case& c : cases) {
        const CliRun r = run_cli_on_text(c.input);
        EXPECT_EQ(r.status, 1);
        // The keyword "LE" was expected: the position is the separator after the token.
        const std::string position = std::to_string(c.input.find('/', 12) + 1);
        EXPECT_EQ(r.out, "ERROR:VALIDATION:DESCRIPTION=" + position +
                             " Last valid string segment/or Error string segment " + c.segment_shown + "\n")
            << testing::PrintToString(c.input);
    }

    // The token before a value outside its range, on standard error.
    std::string mt = example_lines()[0];
    mt.replace(mt.find("PRES/0/"), 7, "P\x07\\\xFF/9/");
    const CliRun field = run_cli_on_text(mt + "\n");
    EXPECT_NE(field.err.find(": line 1: P\\x07\\\\\\xFF at "), std::string::npos) << field.err;

    // A file name in a message.
    const CliRun name = run_cli("'/tmp/no such \x1B[31m \\x1B file'");
    EXPECT_EQ(name.status, 2);
    EXPECT_EQ(name.err,
              "gc_cli: cannot read /tmp/no such \\x1B[31m \\\\x1B file: No such file or directory\n");
}

// Arguments: "-" is standard input, "--" ends the options, and a folder, a
// missing file or an unknown option is a usage error that prints no result.
TEST(CommandLine, ArgumentsAndUsageErrors) {
    const std::vector<std::string> expected = lines_of(read_file(kData + "/examples.expected"));
    const TempDir dir;
    const std::string mt_file = dir.file("mt.txt", example_lines()[0] + "\n");
    dir.file("-fc.txt", example_lines()[1] + "\n");
    const std::string mt_result = expected[0] + "\n";
    struct Case {
        std::string args;
        int status;
        std::string out;
        std::string err_start;
    };
    const Case cases[] = {
        {"- < " + mt_file, 0, mt_result, ""},
        {mt_file + " - " + mt_file + " < " + mt_file, 0, mt_result + mt_result + mt_result, ""},
        {"-- " + mt_file, 0, mt_result, ""},
        {"-- - < " + mt_file, 0, mt_result, ""},
        {"-- " + dir.path() + "/-fc.txt " + mt_file, 0, expected[1] + "\n" + mt_result, ""},
        {"-fc.txt " + mt_file, 2, "", "gc_cli: unknown option -fc.txt\n\nusage:"},
        {"-- --help < /dev/null", 2, "", "gc_cli: cannot read --help: No such file"},
        {"--unknown", 2, "", "gc_cli: unknown option --unknown\n\nusage:"},
        {mt_file + " " + dir.path(), 2, "", "gc_cli: " + dir.path() + " is a folder"},
        {dir.path() + " " + mt_file, 2, "", "gc_cli: " + dir.path() + " is a folder"},
        {". < " + mt_file, 2, "", "gc_cli: . is a folder"},
        {mt_file + " /nonexistent/file.mt", 2, "", "gc_cli: cannot read /nonexistent/file.mt: No such file"},
    };
    for (const Case& c : cases) {
        const CliRun r = run_cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.out, c.out) << c.args;
        EXPECT_EQ(r.err.rfind(c.err_start, 0), 0u) << c.args << " -> " << r.err;
    }
    // A name that starts with "-", from inside its folder.
    const CliRun dashed = run_shell("cd " + dir.path() + " && " + kCli + " -- -fc.txt");
    EXPECT_EQ(dashed.status, 0) << dashed.err;
    EXPECT_EQ(dashed.out, expected[1] + "\n");
}

// A result that cannot be written is a failure, reported on standard error;
// the program stops rather than compute lines nobody can see.
TEST(CommandLine, FailedWritesAreReported) {
    const std::string write_failure = "gc_cli: cannot write the results: No space left on device\n";
    struct Case {
        std::string args;
        std::string err;
    };
    const Case cases[] = {
        {kData + "/examples.txt > /dev/full", write_failure},
        {kData + "/varied.txt > /dev/full", write_failure},
        {"< " + kData + "/examples.txt > /dev/full", write_failure},
        {"--help > /dev/full", "gc_cli: cannot write the usage text: No space left on device\n"},
    };
    for (const Case& c : cases) {
        const CliRun r = run_cli(c.args);
        EXPECT_EQ(r.status, 3) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
    }
    // Standard input that cannot be read is reported as well.
    const CliRun unreadable = run_cli("< /tmp");
    EXPECT_EQ(unreadable.status, 3);
    EXPECT_EQ(unreadable.err, "gc_cli: cannot read standard input: Is a directory\n");
}

// A few hundred varied methods (tools/gen_varied_methods.py): gases, bores,
// films, outlets, regulation, set-point kinds, every Solve-for choice,
// requested ramp rates and retention-time lists. Any change to a figure shows
// here as a changed line.
TEST(CommandLine, VariedMethodsGiveTheCommittedResultStrings) {
    const CliRun r = run_cli(kData + "/varied.txt");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, read_file(kData + "/varied.expected"));
}

// The worker threads are as many as the CPUs the program may use (`taskset`,
// a container's CPU set) allow, and their number changes no figure.
TEST(CommandLine, VariedMethodsGiveTheSameResultsOnFewerCpus) {
    if (run_shell("command -v taskset").status != 0) GTEST_SKIP() << "taskset is not installed";
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
    ASSERT_FALSE(cpus.empty());
    const std::string expected = read_file(kData + "/varied.expected");
    const std::string lists[] = {std::to_string(cpus.front()),
                                 std::to_string(cpus.front()) + "," + std::to_string(cpus.back())};
    for (const std::string& list : lists) {
        const CliRun r = run_shell("taskset -c " + list + " " + kCli + " " + kData + "/varied.txt");
        EXPECT_EQ(r.status, 0) << "CPUs " << list;
        EXPECT_EQ(r.out, expected) << "CPUs " << list;
    }
}

}  // namespace
