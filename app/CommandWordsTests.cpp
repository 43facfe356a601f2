/*
 * Runs StartsCommandLine over a table of argument lists: browser launches, near misses and all ten
 * command words.
 */
#include "app/CommandWords.h"

#include <gtest/gtest.h>

namespace Korvane::Pallox::App {
namespace {

using Core::Base::Text;

TEST(CommandWords, OnlyAnExactCommandWordFirstStartsTheCommandLine) {
    struct Case {
        std::vector<Text> Args;
        bool CommandLine;
    };
    // Each near miss is off in one way: letter case, a trailing blank, an empty word, or a command
    // word that comes second. The -h entry shows that further arguments do not matter.
    const Case cases[] = {
        {{}, false},
        {{u"chrome-extension://abcdefghijklmnopabcdefghijklmnop/", u"--parent-window=1234"}, false},
        {{u"--parent-window=1234", u"chrome-extension://abcdefghijklmnopabcdefghijklmnop/"}, false},
        {{u"Z:\\usr\\lib\\mozilla\\host.json", u"extension@korvane.example"}, false},
        {{u"Version"}, false},
        {{u"HELP"}, false},
        {{u"version "}, false},
        {{u""}, false},
        {{u"anything", u"version"}, false},
        {{u"version"}, true},
        {{u"--version"}, true},
        {{u"list"}, true},
        {{u"sign"}, true},
        {{u"install"}, true},
        {{u"uninstall"}, true},
        {{u"manifests"}, true},
        {{u"help"}, true},
        {{u"--help"}, true},
        {{u"-h", u"more", u"arguments"}, true},
    };
    for (const Case& test : cases) {
        // Adds the first argument to a failure message, since all cases share one check. The empty
        // list gets a fixed label because front() needs an element.
        SCOPED_TRACE(test.Args.empty() ? "(no argument)" : Core::Base::Utf8FromUtf16(test.Args.front()));
        EXPECT_EQ(CommandWords::StartsCommandLine(test.Args), test.CommandLine);
    }
}

} // namespace
} // namespace Korvane::Pallox::App
