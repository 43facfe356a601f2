// Starts many short-lived detached threads and counts those whose function never ran. Not a test: the
// plain way loses threads or crashes under load with this toolchain, which is what it is here to show.
//   detached_thread_probe <plain|gated> [rounds] [threads per round] [starting threads]
// plain: std::thread(...).detach(); gated: Core::Base::DetachedThread::Start.
// Prints one summary line; exits 0 when nothing was lost, 1 when threads were lost, 3 on a crash.
#include "core/base/DetachedThread.h"

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Korvane::Pallox::Core::Base::DetachedThread;

constexpr auto StragglerBound = std::chrono::seconds(10);

std::mutex mutex;
std::condition_variable arrived;
long ran = 0;
long started = 0;
const char* mode = "";

void Arrive() {
    {
        const std::scoped_lock lock(mutex);
        ++ran;
    }
    arrived.notify_all();
}

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* exception) {
    std::printf("%s: crashed with exception 0x%08lX after %ld threads started, %ld ran\n", mode,
                exception->ExceptionRecord->ExceptionCode, started, ran);
    std::fflush(stdout);
    ExitProcess(3);
}

void StartMany(bool gated, int count) {
    for (int i = 0; i < count; ++i) {
        if (gated) {
            DetachedThread::Start(&Arrive);
        } else {
            std::thread(&Arrive).detach();
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string requested = argc > 1 ? argv[1] : "plain";
    const bool gated = requested == "gated";
    mode = gated ? "gated" : "plain";
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 500;
    const int perRound = argc > 3 ? std::atoi(argv[3]) : 20;
    const int starters = argc > 4 ? std::atoi(argv[4]) : 4;
    SetUnhandledExceptionFilter(&ReportCrash);

    long lost = 0;
    int roundsWithLoss = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::thread> starting;
        for (int s = 0; s < starters; ++s) {
            starting.emplace_back([gated, perRound] { StartMany(gated, perRound); });
        }
        for (auto& thread : starting) {
            thread.join();
        }
        std::unique_lock lock(mutex);
        started += static_cast<long>(perRound) * starters;
        // A lost thread never arrives: the bound only ends the wait for it.
        if (!arrived.wait_for(lock, StragglerBound, [lost] { return ran >= started - lost; })) {
            const long missing = started - lost - ran;
            lost += missing;
            ++roundsWithLoss;
        }
    }
    std::printf("%s: %d rounds, %ld threads started, %ld ran, %ld lost (in %d rounds)\n", mode, rounds, started, ran,
                lost, roundsWithLoss);
    return lost == 0 ? 0 : 1;
}
