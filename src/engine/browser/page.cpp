/*
 * Passes engine calls on to the page's script through small EM_JS functions. Strings cross as
 * pointers into the module's memory, and UTF8ToString copies them into JavaScript strings during
 * the call, so the c_str() pointers need only last until it returns.
 */
#include "engine/browser/page.h"

#include <emscripten.h>

namespace eng::Page {

namespace {
// Each reaches the page's script; a page without it (a bare test page) gets nothing.
EM_JS(void, js_tell, (const char* message), {
    if (globalThis.RicochetPage) RicochetPage.tell(UTF8ToString(message));
});
EM_JS(void, js_persist, (), {
    if (globalThis.RicochetPage) RicochetPage.persist();
});
EM_JS(void, js_call_host, (const char* method), {
    if (globalThis.RicochetPage) RicochetPage.callHost(UTF8ToString(method));
});
EM_JS(void, js_confirm_purchase, (int token, const char* title, const char* price), {
    if (globalThis.RicochetPage) RicochetPage.confirmPurchase(token, UTF8ToString(title), UTF8ToString(price));
});
EM_JS(void, js_first_frame, (), {
    if (globalThis.RicochetPage) RicochetPage.firstFrame();
});
} // namespace

void Tell(const std::string& message) { js_tell(message.c_str()); }
void Persist() { js_persist(); }
void CallHost(const std::string& method) { js_call_host(method.c_str()); }
// The answer comes back in a separate call, where WebStore::Answer finds the waiting purchase by
// this token.
void ConfirmPurchase(int token, const std::string& title, const std::string& price) {
    js_confirm_purchase(token, title.c_str(), price.c_str());
}
void FirstFrame() { js_first_frame(); }

} // namespace eng::Page
