#include "core/prompts/IUserPrompts.h"

#include "core/prompts/NoSigningActivity.h"

namespace Korvane::Pallox::Core::Prompts {

// Supplies the default signing activity: callers get the one shared instance, whatever their
// request says.
std::shared_ptr<ISigningActivity> IUserPrompts::BeginSigningActivity(const SigningActivityRequest& /*request*/) {
    return NoSigningActivity::Instance();
}

} // namespace Korvane::Pallox::Core::Prompts
