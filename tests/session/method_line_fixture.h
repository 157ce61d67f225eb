// Method lines run the way the command line and a method file run them: a
// freshly started program, the line read, the panel recomputed; and the
// figures of the result string that came of it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/session/window_protocol.h"
#include "engine/state/records.h"
#include "engine/strings/number_text.h"

namespace gc::testing {

class MethodLineTest : public ::testing::Test {
   protected:
    static MainState& ms() { return records().main_state; }
    static Colvar& cv() { return records().colvar; }

    // The result string of one line in a freshly started program; every
    // figure in it must be a number.
    static std::string result_of(const std::string& line) {
        start_fresh_program(2026);
        const MethodLineResult result = load_method_line(line);
        EXPECT_TRUE(result.parse.valid) << result.parse.reason << " at " << result.parse.error_position;
        const std::string out =
            result.kind == MethodLineKind::flow_calculator ? cv().fc_output_string : cv().mt_output_string;
        EXPECT_EQ(out.find("NAN"), std::string::npos) << line << "\n" << out;
        EXPECT_EQ(out.find("INF"), std::string::npos) << line << "\n" << out;
        return out;
    }

    // The section of `slot` of a result string.
    static std::string section(const std::string& out, long slot) {
        const std::size_t at = out.find("SC/COL/" + std::to_string(slot) + "/");
        return at == std::string::npos ? std::string() : out.substr(at);
    }

    // The figure after "/key/" in the section of `slot` of a result string.
    static double figure(const std::string& out, long slot, const std::string& key) {
        const std::size_t from = out.find("SC/COL/" + std::to_string(slot) + "/");
        const std::size_t at = out.find("/" + key + "/", from);
        EXPECT_NE(at, std::string::npos) << key << " in " << out;
        if (from == std::string::npos || at == std::string::npos) return 0;
        const std::size_t begin = at + key.size() + 2;
        const std::size_t end = out.find_first_of("/,", begin);
        const std::optional<double> value = parse_number_text(out.substr(begin, end - begin));
        EXPECT_TRUE(value.has_value()) << out.substr(begin, end - begin);
        return value.value_or(0);
    }
};

}  // namespace gc::testing
