#include "monitor/monitor.h"
MONITOR mon;
void MONITOR::init() {}
void MONITOR::shell() {}
