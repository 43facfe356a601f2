#pragma once

#include "core/json/JsonFormatException.h"
#include "core/json/testing/JsonTestBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace Korvane::Pallox::Core::Json::Testing {

// One row of a table of texts that a read must refuse.
struct FormatRefusal {
    const char* name;
    std::string input;
    // A part of the fault's description.
    const char* fault;
};

inline std::string RefusalName(const ::testing::TestParamInfo<FormatRefusal>& info) {
    return info.param.name;
}

// The read fails with a format fault that names the expected fault in printable text, since the
// description goes back to the page.
template <class Read> void ExpectFormatFault(Read read, const FormatRefusal& refusal) {
    try {
        (void)read(refusal.input);
        ADD_FAILURE() << "read without fault";
    } catch (const JsonFormatException& fault) {
        EXPECT_THAT(fault.what(), ::testing::HasSubstr(refusal.fault));
        EXPECT_TRUE(IsPrintableAscii(fault.what())) << fault.what();
    }
}

} // namespace Korvane::Pallox::Core::Json::Testing
