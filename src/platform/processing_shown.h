#pragma once
// The processing window shown for one scope: hidden however the scope ends, so no error path has
// to remember it.

#include "platform/dialogs.h"

namespace platform {

class ProcessingShown {
public:
    explicit ProcessingShown(const QString& message) {
        platform::TGeral::Processando(true, message);
    }
    // For a scope whose steps show their own progress texts.
    ProcessingShown() = default;
    ~ProcessingShown() { platform::TGeral::Processando(false); }
    ProcessingShown(const ProcessingShown&) = delete;
    ProcessingShown& operator=(const ProcessingShown&) = delete;
};

} // namespace platform
