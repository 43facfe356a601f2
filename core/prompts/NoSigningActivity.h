#pragma once

#include "core/prompts/ISigningActivity.h"

#include <memory>

namespace Korvane::Pallox::Core::Prompts {

// The activity that shows nothing. One shared instance serves every signing: disposing it changes
// nothing, so it can be disposed any number of times and used again.
class NoSigningActivity final : public ISigningActivity {
public:
    [[nodiscard]] static std::shared_ptr<ISigningActivity> Instance();

    [[nodiscard]] Certificates::KeyPromptWindow PromptWindow() const override { return Certificates::NoPromptWindow; }
    void AttachKey(Certificates::IPrivateKey& /*key*/) override {}
    void Dispose() override {}
};

} // namespace Korvane::Pallox::Core::Prompts
