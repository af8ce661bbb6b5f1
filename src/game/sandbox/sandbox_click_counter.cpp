/*
 * Counts on even when there is no label to show it.
 */
#include "game/sandbox/sandbox_click_counter.h"

#include "engine/core/reflection.h"

void SandboxClickCounter::Count() {
    ++clicks_;
    if (label_) label_->SetText("Clicks: " + std::to_string(clicks_));
}

ENG_COMPONENT(SandboxClickCounter);
