/*
 * Keeps one page of a set switched on: Awake applies the start page, and each later Show turns
 * objects, canvases and tab colours over to the new one.
 */
#include "game/sandbox/sandbox_pages.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

ENG_COMPONENT(SandboxPages);

void SandboxPages::Awake() { Show(start_); }

void SandboxPages::Show(int index) {
    // A bad index leaves the page on show as it was.
    if (index < 0 || index >= int(pages_.size())) {
        eng::Log::Warning("Sandbox pages on '" + sceneObject()->Path() + "': no page " + std::to_string(index) +
                          " of " + std::to_string(pages_.size()));
        return;
    }
    // Hide first, then show: an object listed on two pages stays on when either shows.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < int(pages_.size()); ++i) {
            bool on = i == index;
            // Pass 0 takes the pages going off, pass 1 the one coming on: for index 1 of three,
            // pages 0 and 2, then 1.
            if (on != (pass == 1)) continue;
            SandboxPage& p = pages_[size_t(i)];
            for (auto& o : p.objects)
                if (o) o->SetActive(on);
            for (auto& c : p.canvases)
                if (c) c->SetEnabled(on);
            if (p.tab) p.tab->SetColor(on ? selectedColor_ : tabColor_);
        }
    if (current_ != index) eng::Log::Info("Sandbox page: " + pages_[size_t(index)].name);
    current_ = index;
}
