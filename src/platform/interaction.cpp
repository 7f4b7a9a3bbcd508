/*
 * Hands out the interaction in use through one global pointer that owns nothing, with a scripted
 * one as fallback.
 */
#include "platform/interaction.h"

#include "platform/scripted_interaction.h"

namespace platform {

namespace {

Interaction* installed = nullptr;

Interaction& headless() {
    static ScriptedInteraction fallback;
    return fallback;
}

} // namespace

Interaction& interaction() {
    return installed ? *installed : headless();
}

void setInteraction(Interaction* current) {
    installed = current;
}

ScopedInteraction::ScopedInteraction(Interaction& current) : previous_(installed) {
    installed = &current;
}

// Guards must end in reverse order of creation, since each puts back the pointer it saved.
ScopedInteraction::~ScopedInteraction() {
    installed = previous_;
}

} // namespace platform
