#pragma once

#include "core/certificates/IPrivateKey.h"
#include "core/certificates/KeyPromptWindow.h"

namespace Korvane::Pallox::Core::Prompts {

// Shown while a key signs, so that the key's own PIN prompt has a window to belong to.
class ISigningActivity {
public:
    ISigningActivity() = default;
    ISigningActivity(const ISigningActivity&) = delete;
    ISigningActivity& operator=(const ISigningActivity&) = delete;
    ISigningActivity(ISigningActivity&&) = delete;
    ISigningActivity& operator=(ISigningActivity&&) = delete;
    virtual ~ISigningActivity() = default;

    // The window the key's own prompts are to belong to, handed to the key as it opens; none without a
    // window.
    [[nodiscard]] virtual Certificates::KeyPromptWindow PromptWindow() const = 0;
    // Binds the key's PIN or password prompt to the activity's window; a key that cannot be bound stays
    // unbound, and nothing is reported.
    virtual void AttachKey(Certificates::IPrivateKey& key) = 0;
    // Ends the activity (closes its window). The caller always calls it once signing is over.
    virtual void Dispose() = 0;
};

} // namespace Korvane::Pallox::Core::Prompts
