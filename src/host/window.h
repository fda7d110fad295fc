// The window port: what the machine asks of the windowing system. The Qt front end
// implements it; every call is safe from any thread and never waits on the GUI.
// Without a front end (tests) a port that does nothing stands in.
#pragma once
#include <cstdint>
#include <string>

class WindowPort {
public:
    virtual ~WindowPort() = default;

    // The display window.
    virtual void set_title(const std::string& /*title*/) {}
    virtual void set_client_size(int /*width*/, int /*height*/) {}
    // A composed frame: width x height pixels of 4 bytes (blue, green, red, unused),
    // rows pitch bytes apart. The port copies it before returning.
    virtual void present_frame(const uint8_t* /*pixels*/, int /*width*/, int /*height*/, int /*pitch*/) {}

    // Asks the window thread to take the machine down (the monitor's quit, a surplus
    // thread). Returns at once.
    virtual void request_teardown() {}
};

// The port in use; a do-nothing port until a front end installs its own.
WindowPort& window_port();
void set_window_port(WindowPort* port);
