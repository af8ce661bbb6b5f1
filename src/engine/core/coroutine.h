#pragma once
// <coroutine>, or the browser build's standard library, which has the same types only in
// <experimental/coroutine> (its compiler looks for them there under -std=c++20).
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
