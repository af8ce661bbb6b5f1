#pragma once
// Listener callback: takes the message being dispatched, returns nothing. A handler is bound
// to a target object and a method; two handlers are equal when both are the same, so a
// handler built anew from the same object and member function equals the earlier one and
// can remove its registration.
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "framework/message/message.h"

namespace Zeph::Common::Message {

class MessageEventHandler {
public:
    using Callback = std::function<void(Message&)>;

    // An empty handler; dispatch skips it.
    MessageEventHandler() = default;

    // Binds obj->*method. Any member function callable with a Message& will do
    // (void (T::*)(Message&), void (T::*)(const Message&), const-qualified ones).
    template <typename T, typename Method>
    static MessageEventHandler Bind(T* obj, Method method) {
        static_assert(std::is_member_function_pointer_v<Method>, "Bind takes a member function");
        static_assert(sizeof(Method) <= kMethodBytes, "member function pointer too large");
        MessageEventHandler handler;
        handler._target = obj;
        handler._methodType = &typeid(Method);
        std::memcpy(handler._method.data(), &method, sizeof(Method));
        handler._thunk = &CallMember<T, Method>;
        return handler;
    }

    // Binds a free function or lambda. `key` stands for the target object and `methodId`
    // for the method: handlers with the same key and id are equal whatever their callback.
    static MessageEventHandler FromFunction(const void* key, Callback callback, int methodId = 0) {
        MessageEventHandler handler;
        handler._target = key;
        handler._methodType = &typeid(FunctionTag);
        std::memcpy(handler._method.data(), &methodId, sizeof(methodId));
        handler._call = std::move(callback);
        return handler;
    }

    explicit operator bool() const { return _thunk != nullptr || static_cast<bool>(_call); }
    void operator()(Message& message) const {
        if (_thunk) _thunk(_target, _method.data(), message);
        else _call(message);
    }

    const void* Target() const { return _target; }

    friend bool operator==(const MessageEventHandler& a, const MessageEventHandler& b) {
        bool sameMethodType = a._methodType == b._methodType ||
                              (a._methodType && b._methodType && *a._methodType == *b._methodType);
        return a._target == b._target && sameMethodType && a._method == b._method;
    }

private:
    struct FunctionTag {};
    // Member handlers call through a plain function pointer instead of a std::function:
    // no heap copy of the bound pair, one indirect call less per dispatch.
    using Thunk = void (*)(const void* target, const unsigned char* method, Message& message);

    template <typename T, typename Method>
    static void CallMember(const void* target, const unsigned char* method, Message& message) {
        Method m;
        std::memcpy(&m, method, sizeof(Method));
        std::invoke(m, static_cast<T*>(const_cast<void*>(target)), message);
    }
    // Large enough for a member function pointer on the common ABIs (16 bytes on Itanium).
    static constexpr size_t kMethodBytes = 24;

    const void* _target = nullptr;
    const std::type_info* _methodType = nullptr;
    std::array<unsigned char, kMethodBytes> _method{}; // zero-padded bytes of the method pointer
    Thunk _thunk = nullptr; // member handlers
    Callback _call;         // function handlers
};

} // namespace Zeph::Common::Message

namespace Zeph {
using Common::Message::MessageEventHandler;
} // namespace Zeph
