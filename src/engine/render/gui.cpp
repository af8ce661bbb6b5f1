#include "engine/render/gui.h"

#include <functional>

#include "engine/frame/engine.h"
#include "engine/render/gui_queue.h"

namespace eng {

namespace {

struct ButtonState {
    Rect rect;
    size_t id;
};

struct GuiState {
    std::vector<GuiQueue::Command> commands;
    std::vector<ButtonState> buttons, lastButtons; // this frame's and last frame's
    std::vector<Rect> boxes, lastBoxes;
    size_t pressed = 0, clicked = 0; // button ids; 0 = none
    bool pressing = false;
};

GuiState& GuiFrame() {
    static GuiState s;
    return s;
}

// A button is known across frames by its text and place.
size_t ButtonId(Rect r, std::string_view text) {
    size_t h = std::hash<std::string_view>()(text);
    for (float v : {r.x, r.y, r.width, r.height}) h = h * 1000003u ^ std::hash<float>()(v);
    return h ? h : 1;
}

bool Inside(Rect r, Vec2 p) { return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height; }

} // namespace

namespace Gui {

void Label(Rect r, std::string_view text, float size, Color color, TextAnchor align) {
    GuiQueue::Command c;
    c.kind = GuiQueue::Command::Kind::Label;
    c.rect = r;
    c.text = std::string(text);
    c.size = size;
    c.color = color;
    c.align = align;
    GuiFrame().commands.push_back(std::move(c));
}

void Box(Rect r, Color color) {
    GuiQueue::Command c;
    c.kind = GuiQueue::Command::Kind::Box;
    c.rect = r;
    c.color = color;
    GuiFrame().commands.push_back(std::move(c));
    GuiFrame().boxes.push_back(r);
}

bool Button(Rect r, std::string_view text, float size, Color textColor, Color background) {
    GuiState& s = GuiFrame();
    size_t id = ButtonId(r, text);
    bool held = s.pressing && s.pressed == id;
    Color bg = held ? Color{background.r * 0.6f, background.g * 0.6f, background.b * 0.6f, background.a} : background;
    GuiQueue::Command c;
    c.kind = GuiQueue::Command::Kind::Box;
    c.rect = r;
    c.color = bg;
    s.commands.push_back(c);
    Label(r, text, size, textColor, TextAnchor::MiddleCenter);
    s.buttons.push_back({r, id});
    if (s.clicked == id) {
        s.clicked = 0;
        return true;
    }
    return false;
}

} // namespace Gui

namespace GuiQueue {

const std::vector<Command>& commands() { return GuiFrame().commands; }

void EndFrame() {
    GuiState& s = GuiFrame();
    s.commands.clear();
    s.lastButtons.swap(s.buttons);
    s.buttons.clear();
    s.lastBoxes.swap(s.boxes);
    s.boxes.clear();
    // A click that no button claimed this frame (its button went away) is dropped.
    s.clicked = 0;
}

bool HandleDown(Vec2 p) {
    GuiState& s = GuiFrame();
    // Last drawn is on top.
    for (auto it = s.lastButtons.rbegin(); it != s.lastButtons.rend(); ++it)
        if (Inside(it->rect, p)) {
            s.pressed = it->id;
            s.pressing = true;
            return true;
        }
    for (auto& b : s.lastBoxes)
        if (Inside(b, p)) {
            s.pressed = 0;
            s.pressing = true;
            return true;
        }
    return false;
}

bool Covers(Vec2 p) {
    const GuiState& s = GuiFrame();
    for (auto& b : s.lastButtons)
        if (Inside(b.rect, p)) return true;
    for (auto& b : s.lastBoxes)
        if (Inside(b, p)) return true;
    return false;
}

bool HandleUp(Vec2 p) {
    GuiState& s = GuiFrame();
    if (!s.pressing) return false;
    s.pressing = false;
    for (auto it = s.lastButtons.rbegin(); it != s.lastButtons.rend(); ++it)
        if (Inside(it->rect, p)) {
            if (it->id == s.pressed) s.clicked = it->id;
            break;
        }
    s.pressed = 0;
    return true; // the up of a press the GUI took stays with the GUI
}

void Reset() { GuiFrame() = GuiState{}; }

} // namespace GuiQueue

namespace {

// Takes pointer events over last frame's GUI before the scene's UI sees them.
class GuiSystem : public EngineSystem {
public:
    GuiSystem() { GuiQueue::Reset(); }
    bool OnPointer(const PointerEvent& e) override {
        if (e.type == PointerEvent::Type::Down) return GuiQueue::HandleDown(e.screen);
        if (e.type == PointerEvent::Type::Up) return GuiQueue::HandleUp(e.screen);
        return false;
    }
    std::string CoverAt(Vec2 screen) const override {
        return GuiQueue::Covers(screen) ? "a GUI panel drawn over the scene" : std::string();
    }
    // The renderer drew the queue in its own end-of-frame step, which runs before this one.
    void OnFrameEnd() override { GuiQueue::EndFrame(); }
    void OnShutdown() override { GuiQueue::Reset(); }
};

} // namespace

ENG_ENGINE_MODULE("gui", 400, [](Engine&) { return std::make_unique<GuiSystem>(); });

} // namespace eng
