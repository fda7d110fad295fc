// Shared between the frame's own files.
#pragma once

// Tells the step hook (tests) which step runs next.
void frame_step(const char* name);
void frame_reset_teardown();
