#include "framework/message/message_center.h"

#include <algorithm>

namespace Zeph::Common::Message {

void MessageCenter::OnInit() { _dicMessageEvents.emplace(); }

void MessageCenter::AddListener(const std::string& name, MessageEventHandler handler) {
    if (!_dicMessageEvents) _dicMessageEvents.emplace();
    auto& list = (*_dicMessageEvents)[name];
    if (!list) list = std::make_shared<HandlerList>();
    for (const Slot& slot : list->slots)
        if (!slot.removed && slot.handler == handler) return;
    list->slots.push_back({std::move(handler), false});
    ++list->live;
}

void MessageCenter::RemoveListener(const std::string& name, const MessageEventHandler& handler) {
    if (!_dicMessageEvents) return;
    auto it = _dicMessageEvents->find(name);
    if (it == _dicMessageEvents->end()) return;
    HandlerList& list = *it->second;
    auto slot = std::find_if(list.slots.begin(), list.slots.end(),
                             [&](const Slot& s) { return !s.removed && s.handler == handler; });
    if (slot == list.slots.end()) return;
    if (list.dispatching > 0) {
        slot->removed = true; // swept when the dispatch ends
        ++list.marked;
    } else {
        list.slots.erase(slot);
    }
    if (--list.live == 0) _dicMessageEvents->erase(it);
}

void MessageCenter::RemoveAllListener() {
    if (!_dicMessageEvents) return;
    // A dispatch in progress holds its list; mark everything so it calls nobody further.
    for (auto& [name, list] : *_dicMessageEvents) {
        if (list->dispatching == 0) continue;
        for (Slot& slot : list->slots) slot.removed = true;
        list->marked = int(list->slots.size());
        list->live = 0;
    }
    _dicMessageEvents->clear();
}

void MessageCenter::SendMessage(std::string name, std::any sender) {
    Message message(std::move(name), std::move(sender));
    _SendMessage(message);
}

void MessageCenter::SendMessage(std::string name, std::any sender, std::any content) {
    Message message(std::move(name), std::move(sender), std::move(content));
    _SendMessage(message);
}

void MessageCenter::Sweep(HandlerList& list) {
    if (list.marked == 0) return;
    std::erase_if(list.slots, [](const Slot& s) { return s.removed; });
    list.marked = 0;
}

void MessageCenter::_SendMessage(Message& message) {
    if (!_dicMessageEvents) return;
    auto it = _dicMessageEvents->find(std::string_view(message.Name));
    if (it == _dicMessageEvents->end()) return;

    std::shared_ptr<HandlerList> list = it->second;
    // Ends the walk also when a handler throws: the error is passed on, the list stays sound.
    struct Walk {
        HandlerList& list;
        explicit Walk(HandlerList& l) : list(l) { ++list.dispatching; }
        ~Walk() {
            if (--list.dispatching == 0) Sweep(list);
        }
    } walk(*list);

    const size_t count = list->slots.size();
    for (size_t i = 0; i < count; ++i) {
        // Slots are only marked while the list is walked, and appending to a deque moves none,
        // so the slot stays put while its handler runs, whatever the handler registers.
        const Slot& slot = list->slots[i];
        if (slot.removed || !slot.handler) continue;
        slot.handler(message);
    }
}

const MessageCenter::HandlerList* MessageCenter::FindList(std::string_view name) const {
    if (!_dicMessageEvents) return nullptr;
    auto it = _dicMessageEvents->find(name);
    return it == _dicMessageEvents->end() ? nullptr : it->second.get();
}

bool MessageCenter::HasListener(std::string_view name) const { return FindList(name) != nullptr; }

int MessageCenter::ListenerCount(std::string_view name) const {
    const HandlerList* list = FindList(name);
    return list ? list->live : 0;
}

} // namespace Zeph::Common::Message
