// The debug monitor (placeholder until it lands).
#pragma once

class MONITOR {
public:
    int CCN = 1;  // the selected CPU number
    void init();
    void shell();
};

extern MONITOR mon;
