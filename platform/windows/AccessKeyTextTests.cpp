/*
 * Checks label and result pairs for the access-key text, one named test for each pair.
 */
#include "platform/windows/AccessKeyText.h"

#include <gtest/gtest.h>

namespace Korvane::Pallox::Platform::Windows {
namespace {

struct AccessKeyCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* Name;
    std::u16string Label;
    std::u16string Text;
};

class AccessKeyTextTest : public testing::TestWithParam<AccessKeyCase> {};

TEST_P(AccessKeyTextTest, OnlyTheAddedPrefixIsAnAccessKey) {
    EXPECT_EQ(AccessKeyText::WithFirstCharacterAsKey(GetParam().Label), GetParam().Text);
}

// In "&&b" both ampersands are doubled and the prefix is added, 2 * 2 + 1 = 5, hence "&&&&&b".
INSTANTIATE_TEST_SUITE_P(
    Labels, AccessKeyTextTest,
    testing::Values(AccessKeyCase{"Plain", u"Cancelar\nNada \u00E9 assinado.", u"&Cancelar\nNada \u00E9 assinado."},
                    AccessKeyCase{"AmpersandInTheNote", u"Assinar 1 documento\nCom o certificado de Silva & Filhos.",
                                  u"&Assinar 1 documento\nCom o certificado de Silva && Filhos."},
                    AccessKeyCase{"AmpersandsFirstAndDoubled", u"&&b", u"&&&&&b"},
                    AccessKeyCase{"AmpersandLast", u"a&", u"&a&&"}, AccessKeyCase{"Empty", u"", u"&"}),
    [](const auto& instance) { return std::string(instance.param.Name); });

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
