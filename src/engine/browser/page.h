#pragma once
// The browser page the game runs in, as the engine's browser platform sees it: the page's
// script (web/host.js) shows messages, keeps the player's files and plays the host's part.
#include <string>

namespace eng::Page {

// A message for the player, shown on the page over the game (a refused address option).
void Tell(const std::string& message);
// Copies the data folder to the browser's lasting storage soon (several calls, one copy).
void Persist();
// A host method, answered later (if at all) through ricochet_host_send.
void CallHost(const std::string& method);
// Asks the player to confirm a purchase; answered through ricochet_store_answer(token, ...).
void ConfirmPurchase(int token, const std::string& title, const std::string& price);
// The first frame has been drawn: the page drops its loading bar.
void FirstFrame();

} // namespace eng::Page
