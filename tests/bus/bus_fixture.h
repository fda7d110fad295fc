// A machine for the bus tests: a temporary directory with its own ini file, the page
// table and the bus devices initialised from it, console lines captured.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bus/bram.h"
#include "bus/cartport.h"
#include "bus/ipl.h"
#include "bus/memory.h"
#include "host/console.h"
#include "host/profile.h"

class BusFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/torvane_bus_XXXXXX";
        dir = mkdtemp(tmpl);
        saved_ini = szInifilePath;
        szInifilePath = dir + "/torvane.ini";
        saved_cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir);  // relative names in the ini resolve here
    }
    void TearDown() override {
        std::filesystem::current_path(saved_cwd);
        szInifilePath = saved_ini;
        std::filesystem::remove_all(dir);
    }

    void ini(const std::string& text) { put(szInifilePath, text); }
    std::string ini_text() const { return get(szInifilePath); }

    static void put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static void put(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static std::string get(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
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

    std::string dir, saved_ini;
    std::filesystem::path saved_cwd;
};
