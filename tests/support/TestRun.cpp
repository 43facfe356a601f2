/*
 * Gathers the reason of each skipped test as it ends and prints them all together after the last
 * one, through a listener that GoogleTest calls during RUN_ALL_TESTS.
 */
#include "tests/support/TestRun.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class SkipReport final : public testing::EmptyTestEventListener {
public:
    void OnTestEnd(const testing::TestInfo& test) override {
        const testing::TestResult& result = *test.result();
        // False for a test that also failed, so such a test is not listed here.
        if (!result.Skipped()) {
            return;
        }
        std::string reason;
        for (int i = 0; i < result.total_part_count(); ++i) {
            if (result.GetTestPartResult(i).skipped()) {
                reason += result.GetTestPartResult(i).message();
            }
        }
        lines_.push_back(std::string(test.test_suite_name()) + "." + test.name() + ": " + reason);
    }
    void OnTestProgramEnd(const testing::UnitTest& /*unitTest*/) override {
        for (const std::string& line : lines_) {
            std::printf("korvane-pallox test skipped: %s\n", line.c_str());
        }
        std::fflush(stdout);
    }

private:
    std::vector<std::string> lines_;
};

} // namespace

namespace Korvane::Pallox::Tests {

int RunTests(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The listener list takes ownership and deletes the object, hence the bare new; it must be
    // appended before RUN_ALL_TESTS to receive the events.
    testing::UnitTest::GetInstance()->listeners().Append(new SkipReport);
    return RUN_ALL_TESTS();
}

} // namespace Korvane::Pallox::Tests
