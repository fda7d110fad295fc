// A machine for the bus tests: a temporary directory with its own ini file, the page
// table and the bus devices initialised from it, console lines captured.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bus/bram.h"
#include "bus/cartport.h"
#include "bus/ipl.h"
#include "bus/memory.h"
#include "host/console.h"
#include "host/profile.h"
#include "support/temp_dir.h"

class BusFixture : public ::testing::Test {
protected:
    void ini(const std::string& text) const { dir.write_ini(text); }
    std::string ini_text() const { return dir.ini_text(); }

    // n bytes counting up from seed.
    static std::vector<uint8_t> pattern(size_t n, uint8_t seed = 0) {
        std::vector<uint8_t> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + i);
        return v;
    }

    // The bus part of the machine build, in its order; returns the console lines.
    std::string build() {
        con.capture_begin();
        mem.init();
        cart.init();
        ipl.init();
        bram.init();
        return con.capture_end();
    }

    // The ini file's directory and the current one (relative names in the ini resolve here).
    support::MachineDir dir{"bus", support::MachineDir::Cwd::enter};
};
