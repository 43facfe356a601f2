// The main of the GoogleTest programs that need no platform under test.
#include "tests/support/TestRun.h"

int main(int argc, char** argv) {
    return Korvane::Pallox::Tests::RunTests(argc, argv);
}
