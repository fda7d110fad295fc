#include "host/window.h"

#include <atomic>

namespace {
WindowPort null_port;
std::atomic<WindowPort*> current{&null_port};
}  // namespace

WindowPort& window_port() { return *current.load(std::memory_order_acquire); }

void set_window_port(WindowPort* port) { current.store(port ? port : &null_port, std::memory_order_release); }
