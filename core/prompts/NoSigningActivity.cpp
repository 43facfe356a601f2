/*
 * Creates the activity that shows nothing on first use and returns that same one afterwards.
 */
#include "core/prompts/NoSigningActivity.h"

namespace Korvane::Pallox::Core::Prompts {

std::shared_ptr<ISigningActivity> NoSigningActivity::Instance() {
    static const std::shared_ptr<ISigningActivity> instance = std::make_shared<NoSigningActivity>();
    return instance;
}

} // namespace Korvane::Pallox::Core::Prompts
