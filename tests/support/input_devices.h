// The input devices as a plain machine finds them: no fault injected, no joystick
// plugged, the keyboard made with every key up. di_init prints as it always does, so the
// caller captures or keeps its lines.
#pragma once
#include "host/keys.h"

namespace support {

inline void fresh_input_devices() {
    di_set_faults(0);
    joystick_unplug_all();
    di_init();
    keys_clear();
}

}  // namespace support
