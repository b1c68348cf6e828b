#pragma once

#include <type_traits>

// Makes the compiler treat `value` as changed by code it cannot see, so that
// it cannot fold what it knows of the value into the code that follows (a loop
// that stores a known zero would otherwise become a call to memset). Emits no
// instruction; the value stays in a general register.
template <typename T>
inline void hideFromOptimizer(T& value) {
    static_assert(std::is_integral<T>::value || std::is_pointer<T>::value,
                  "the value must fit a general register");
    asm("" : "+r"(value));
}
