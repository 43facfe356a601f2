/*
 * Checks what CliArgs::ParseArgs stores, which argument it refuses first and with what message.
 * Parse fixes a small grammar of two flags and two valued options for most tests; the last one
 * calls ParseArgs directly, because it needs the same name in both sets.
 */
#include "cli/CliArgs.h"
#include "cli/CliUsageException.h"

#include <gtest/gtest.h>

namespace Korvane::Pallox::Cli {
namespace {

using Core::Base::Text;

CliArgs Parse(const std::vector<Text>& args) {
    static const CliArgs::NameSet flags{u"all", u"verbose"};
    static const CliArgs::NameSet valued{u"p12", u"out"};
    return CliArgs::ParseArgs(args, flags, valued);
}

TEST(CliArgs, EmptyArgumentsGiveNothing) {
    const CliArgs parsed = Parse({});
    EXPECT_TRUE(parsed.Values().empty());
    EXPECT_TRUE(parsed.Flags().empty());
    EXPECT_EQ(parsed.Value(u"p12"), std::nullopt);
    EXPECT_TRUE(parsed.AllValues(u"p12").empty());
}

TEST(CliArgs, ReadsFlagsInlineAndFollowingValues) {
    // The first --all is a flag, the second is the value of --out, and the third is a flag again
    // because the --p12 before it has already taken the empty argument.
    const CliArgs parsed = Parse({u"--all", u"--p12=a=b", u"--out", u"--all", u"--p12", u"", u"--all", u"--p12="});
    EXPECT_TRUE(parsed.HasFlag(u"all"));
    EXPECT_FALSE(parsed.HasFlag(u"verbose"));
    EXPECT_EQ(parsed.Flags().size(), 1U);
    // A valued option takes the next argument unchanged, even when it looks like an option.
    EXPECT_EQ(parsed.Value(u"out"), Text(u"--all"));
    // The first "=" alone ends the name, so --p12=a=b gives "a=b". An empty following argument and
    // a bare "--p12=" both count as an empty value, not as a missing one.
    EXPECT_EQ(parsed.AllValues(u"p12"), (std::vector<Text>{u"a=b", u"", u""}));
    EXPECT_EQ(parsed.Value(u"p12"), Text(u""));
}

TEST(CliArgs, RefusesTheFirstArgumentThatBreaksTheGrammar) {
    struct Case {
        std::vector<Text> args;
        const char* message;
    };
    // Order matters in the case with x and --bogus: x is reported because it comes first. "--" and
    // "--=x" share one message, since both leave an empty name.
    const Case cases[] = {
        {{u"list"}, "argumento inesperado: list"},
        {{u"-h"}, "argumento inesperado: -h"},
        {{u"-"}, "argumento inesperado: -"},
        {{u""}, "argumento inesperado: "},
        {{u"--all", u"x", u"--bogus"}, "argumento inesperado: x"},
        {{u"--verbose=1"}, "--verbose não leva valor"},
        {{u"--verbose="}, "--verbose não leva valor"},
        {{u"--"}, "opção desconhecida: --"},
        {{u"--=x"}, "opção desconhecida: --"},
        {{u"--All"}, "opção desconhecida: --All"},
        {{u"--bogus=1"}, "opção desconhecida: --bogus"},
        {{u"--all", u"--out"}, "--out precisa de um valor"},
    };
    for (const Case& test : cases) {
        try {
            (void)Parse(test.args);
            ADD_FAILURE() << "accepted: " << test.message;
        } catch (const CliUsageException& refusal) {
            EXPECT_EQ(refusal.Message(), test.message);
        }
    }
}

TEST(CliArgs, LooksUpFlagsBeforeValuedOptions) {
    const CliArgs parsed = CliArgs::ParseArgs({u"--both"}, {u"both"}, {u"both"});
    EXPECT_TRUE(parsed.HasFlag(u"both"));
    EXPECT_TRUE(parsed.Values().empty());
}

} // namespace
} // namespace Korvane::Pallox::Cli
