// The command-line program, run as a user would run it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

struct CliRun {
    std::string out;
    int status = -1;
};

// Runs the program with a shell command line (arguments and redirections).
CliRun run_cli(const std::string& args) {
    CliRun r;
    const std::string cmd = std::string(GC_CLI_PATH) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const std::string kData = GC_TEST_DATA_DIR;

TEST(CommandLine, BothExamplesGiveTheCommittedResultStrings) {
    const CliRun r = run_cli(kData + "/examples.txt");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, read_file(kData + "/examples.expected"));
}

// Writes `text` to a temporary file and runs the program on it.
CliRun run_cli_on_text(const std::string& text) {
    char path[] = "/tmp/gc_cli_test_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return {};
    close(fd);
    std::ofstream(path) << text;
    CliRun r = run_cli(path);
    std::remove(path);
    return r;
}

TEST(CommandLine, LinesAreIndependentOfEachOther) {
    // Each line starts from a freshly started program, so the flow-calculator
    // line alone gives what it gives after the method-translation line.
    const std::string input = read_file(kData + "/examples.txt");
    const std::string fc_line = input.substr(input.find('\n') + 1);
    const CliRun both = run_cli(kData + "/examples.txt");
    const CliRun fc_only = run_cli_on_text(fc_line);
    ASSERT_EQ(fc_only.status, 0);
    EXPECT_EQ(fc_only.out, both.out.substr(both.out.find('\n') + 1));
}

TEST(CommandLine, ExitStatusAndErrorTexts) {
    struct Case {
        const char* input;
        int status;
        const char* first_line_start;
    };
    const Case cases[] = {
        {"XX/\n", 1, "ERROR:VALIDATION:DESCRIPTION=3 "},
        {"\n", 1, "ERROR:VALIDATION:DESCRIPTION="},
        {"MT/SC/COL/1/LE/30\n", 1, "ERROR:VALIDATION:DESCRIPTION="},
    };
    for (const Case& c : cases) {
        const CliRun r = run_cli_on_text(c.input);
        EXPECT_EQ(r.status, c.status) << c.input;
        EXPECT_EQ(r.out.rfind(c.first_line_start, 0), 0u) << c.input << " -> " << r.out;
    }
    EXPECT_EQ(run_cli("/nonexistent/file.mt").status, 2);
    EXPECT_EQ(run_cli("--no-such-option").status, 2);
    const CliRun help = run_cli("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage"), std::string::npos);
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

}  // namespace
