#pragma once

namespace Korvane::Pallox::Tests {

// The run of a GoogleTest program: the usual run, and at its end one line for each case that skipped, with
// its reason, so that a skip shows in the test output (CTest sees a whole program as one test).
int RunTests(int argc, char** argv);

} // namespace Korvane::Pallox::Tests
