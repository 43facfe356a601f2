/*
 * Proves when the apartment is joined by probing from fresh threads between the steps of a single
 * test. A recording stream stands in for the pipe and can be told to fail its flush. The steps
 * build on each other, because the apartment belongs to the process and the checks for its absence
 * must come before the join.
 */
#include "app/windows/ApartmentJoiningOutput.h"
#include "core/base/ArgumentErrors.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <thread>
#include <vector>

namespace Korvane::Pallox::App {
namespace {

// Whether a thread that enters no apartment of its own finds the process's multithreaded one.
bool NewThreadFindsTheMultithreadedApartment() {
    // Starts as a failure, so only a successful query can make the answer true.
    HRESULT result = E_FAIL;
    APTTYPE type = APTTYPE_CURRENT;
    // The thread is joined at once, so the captured locals are complete when read.
    std::thread([&] {
        APTTYPEQUALIFIER qualifier = APTTYPEQUALIFIER_NONE;
        result = CoGetApartmentType(&type, &qualifier);
    }).join();
    return result == S_OK && type == APTTYPE_MTA;
}

class RecordingOutput final : public Core::Protocol::IOutputStream {
public:
    void Write(std::span<const std::uint8_t> bytes, std::stop_token /*stopToken*/) override {
        Bytes.insert(Bytes.end(), bytes.begin(), bytes.end());
    }
    void Flush(std::stop_token /*stopToken*/) override {
        if (FailFlush) {
            throw Core::Base::IOException("The pipe has been ended.");
        }
        ++Flushes;
    }

    std::vector<std::uint8_t> Bytes;
    int Flushes = 0;
    bool FailFlush = false;
};

// The only test of this program: the process starts outside every apartment.
TEST(ApartmentJoiningOutput, JoinsOnceTheFirstFrameIsFlushedAndNotBeforeNorWhenTheFlushFails) {
    RecordingOutput inner;
    ApartmentJoiningOutput output(inner);
    // A length of 2 in four little-endian bytes, then the two-byte body.
    const std::vector<std::uint8_t> frame{2, 0, 0, 0, '{', '}'};

    output.Write(frame, {});
    EXPECT_FALSE(NewThreadFindsTheMultithreadedApartment());

    inner.FailFlush = true;
    EXPECT_THROW(output.Flush({}), Core::Base::IOException);
    EXPECT_FALSE(NewThreadFindsTheMultithreadedApartment());

    inner.FailFlush = false;
    output.Flush({});
    EXPECT_TRUE(NewThreadFindsTheMultithreadedApartment());
    EXPECT_EQ(inner.Bytes, frame);
    // The failed flush threw before it was counted.
    EXPECT_EQ(inner.Flushes, 1);
}

} // namespace
} // namespace Korvane::Pallox::App
