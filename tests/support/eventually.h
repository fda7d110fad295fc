// Waiting for a state that another thread brings about (a register read on the
// processor's own thread, a count that moved, a line that appeared): the condition is
// asked again, with a short rest between, until it holds. The deadline only ends a hang;
// it is generous enough for a sanitizer build on a starved machine.
#pragma once
#include <chrono>
#include <thread>

namespace support {

inline constexpr std::chrono::seconds kDeadline{60};

// Whether cond() held before the deadline passed.
template <class Cond>
bool eventually(Cond cond, std::chrono::steady_clock::duration deadline = kDeadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (!cond()) {
        if (std::chrono::steady_clock::now() > until) return cond();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace support
