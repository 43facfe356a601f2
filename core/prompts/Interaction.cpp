/*
 * Turns prompts that failed or went unanswered into the exceptions the caller sees.
 */
#include "core/prompts/Interaction.h"

namespace Korvane::Pallox::Core::Prompts {

Base::PalloxException Interaction::NativeUnavailable(const PromptUnavailableException& failure) {
    // Must be called inside the catch handler: elsewhere current_exception() is null and the cause
    // is lost.
    return {Base::ErrorCodes::NativeUnavailable, failure.what(), std::current_exception()};
}

void Interaction::ThrowUnanswered(PromptRunEnd end) {
    if (end == PromptRunEnd::TimedOut) {
        throw Base::PalloxException(Base::ErrorCodes::UserTimeout,
                                    "No answer in the native window within the time limit.");
    }
    // Every end other than TimedOut is treated as a cancellation.
    throw Base::OperationCanceledException();
}

} // namespace Korvane::Pallox::Core::Prompts
