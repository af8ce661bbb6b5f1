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
        handler._call = [obj, method](Message& message) { std::invoke(method, obj, message); };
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

    explicit operator bool() const { return static_cast<bool>(_call); }
    void operator()(Message& message) const { _call(message); }

    const void* Target() const { return _target; }

    friend bool operator==(const MessageEventHandler& a, const MessageEventHandler& b) {
        bool sameMethodType = a._methodType == b._methodType ||
                              (a._methodType && b._methodType && *a._methodType == *b._methodType);
        return a._target == b._target && sameMethodType && a._method == b._method;
    }

private:
    struct FunctionTag {};
    // Large enough for a member function pointer on the common ABIs (16 bytes on Itanium).
    static constexpr size_t kMethodBytes = 24;

    const void* _target = nullptr;
    const std::type_info* _methodType = nullptr;
    std::array<unsigned char, kMethodBytes> _method{}; // zero-padded bytes of the method pointer
    Callback _call;
};

} // namespace Zeph::Common::Message

namespace Zeph {
using Common::Message::MessageEventHandler;
} // namespace Zeph
