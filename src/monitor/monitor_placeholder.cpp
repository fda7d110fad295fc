// Placeholder shell until the monitor lands: reads lines; "q" or the end of input asks
// for the teardown and ends the loop.
#include <string>

#include "frame/frame.h"
#include "host/console.h"
#include "host/threads.h"
#include "monitor/monitor.h"

MONITOR mon;

void MONITOR::init() { CCN = 1; }

void MONITOR::shell() {
    std::string line;
    while (!stop_requested(ROLE_MON)) {
        if (!con.read_line(line)) break;
        if (line.find('q') != std::string::npos) break;
    }
    if (!stop_requested(ROLE_MON)) frame_request_teardown();
}
