// The C++20 coroutine library, under its standard names on every toolchain:
// the browser's libc++ (emscripten 3.1.6) ships it only as
// <experimental/coroutine>, which its clang also accepts for C++20 code.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
