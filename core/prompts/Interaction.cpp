/*
 * Builds the errors RunAsync throws when a prompt cannot be shown or ends unanswered.
 */
#include "core/prompts/Interaction.h"

namespace Korvane::Pallox::Core::Prompts {

Protocol::PalloxException Interaction::NativeUnavailable(const PromptUnavailableException& failure) {
    // Outside a handler current_exception is null and the cause would be lost.
    return {Protocol::ErrorCodes::NativeUnavailable, failure.what(), std::current_exception()};
}

void Interaction::ThrowUnanswered(PromptRunEnd end) {
    if (end == PromptRunEnd::TimedOut) {
        throw Protocol::PalloxException(Protocol::ErrorCodes::UserTimeout,
                                        "No answer in the native window within the time limit.");
    }
    // Any end but TimedOut lands here, so RunAsync rules out Answered first.
    throw Protocol::OperationCanceledException();
}

} // namespace Korvane::Pallox::Core::Prompts
