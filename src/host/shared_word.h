// Whole-word access to fields that several threads change.
//
// The time base, the SMPC and the monitor touch words of other chips' objects (request words,
// flag registers, counters). Some of those fields are std::atomic, some plain
// integers; these helpers give one indivisible operation on either, so a bit that
// another thread changes in the same word at the same moment is never lost.
#pragma once
#include <atomic>
#include <cstdint>
#include <type_traits>

namespace word {

template <class T> inline T load(std::atomic<T>& w) { return w.load(); }
template <class T> inline T load(T& w) { return std::atomic_ref<T>(w).load(); }

template <class T, class V> inline void store(std::atomic<T>& w, V v) { w.store(static_cast<T>(v)); }
template <class T, class V> inline void store(T& w, V v) { std::atomic_ref<T>(w).store(static_cast<T>(v)); }

// Each returns the value the word held before the change.
template <class T, class V> inline T fetch_or(std::atomic<T>& w, V v) { return w.fetch_or(static_cast<T>(v)); }
template <class T, class V> inline T fetch_or(T& w, V v) { return std::atomic_ref<T>(w).fetch_or(static_cast<T>(v)); }

template <class T, class V> inline T fetch_and(std::atomic<T>& w, V v) { return w.fetch_and(static_cast<T>(v)); }
template <class T, class V> inline T fetch_and(T& w, V v) { return std::atomic_ref<T>(w).fetch_and(static_cast<T>(v)); }

template <class T, class V> inline T fetch_add(std::atomic<T>& w, V v) { return w.fetch_add(static_cast<T>(v)); }
template <class T, class V> inline T fetch_add(T& w, V v) { return std::atomic_ref<T>(w).fetch_add(static_cast<T>(v)); }

// Replaces the word with `to` only if it still holds `from`.
template <class T, class V> inline bool replace(std::atomic<T>& w, std::type_identity_t<T> from, V to) {
    return w.compare_exchange_strong(from, static_cast<T>(to));
}
template <class T, class V> inline bool replace(T& w, std::type_identity_t<T> from, V to) {
    return std::atomic_ref<T>(w).compare_exchange_strong(from, static_cast<T>(to));
}

// Applies f (old value -> new value) as one indivisible change; returns the old value.
template <class T, class F> inline T update(std::atomic<T>& w, F f) {
    T old = w.load();
    while (!w.compare_exchange_weak(old, static_cast<T>(f(old)))) {}
    return old;
}

}  // namespace word
