#include "host/console.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <unistd.h>

namespace {
std::mutex out_lock;
int out_fd = STDOUT_FILENO;
bool capturing = false;
std::string captured;
thread_local std::string pending;

void write_fd(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;  // a closed pipe or a full disk loses the line, never the program
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
}

void emit(const char* p, size_t n) {
    std::lock_guard<std::mutex> g(out_lock);
    if (capturing)
        captured.append(p, n);
    else
        write_fd(out_fd, p, n);
}

// Writes every complete line of this thread's buffer.
void drain_lines() {
    size_t end = pending.rfind('\n');
    if (end == std::string::npos) return;
    emit(pending.data(), end + 1);
    pending.erase(0, end + 1);
}
}  // namespace

CONSOLE con;

void CONSOLE::init() {
    std::signal(SIGPIPE, SIG_IGN);
    std::lock_guard<std::mutex> g(out_lock);
    out_fd = STDOUT_FILENO;
}

void CONSOLE::free() { flush(); }

void CONSOLE::vprint(const char* fmt, va_list ap) {
    char local[4096];
    va_list copy;
    va_copy(copy, ap);
    int n = vsnprintf(local, sizeof local, fmt, ap);
    if (n < 0) {
        va_end(copy);
        return;
    }
    if (static_cast<size_t>(n) < sizeof local) {
        pending.append(local, static_cast<size_t>(n));
    } else {
        std::string big(static_cast<size_t>(n) + 1, '\0');
        vsnprintf(big.data(), big.size(), fmt, copy);
        big.resize(static_cast<size_t>(n));
        pending += big;
    }
    va_end(copy);
    drain_lines();
}

void CONSOLE::print(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vprint(fmt, ap);
    va_end(ap);
}

void CONSOLE::write(const char* text, size_t length) {
    pending.append(text, length);
    drain_lines();
}

void CONSOLE::flush() {
    if (pending.empty()) return;
    emit(pending.data(), pending.size());
    pending.clear();
}

int CONSOLE::set_output(int fd) {
    flush();
    std::lock_guard<std::mutex> g(out_lock);
    int old = out_fd;
    out_fd = fd < 0 ? STDOUT_FILENO : fd;
    return old;
}

int CONSOLE::output() const {
    std::lock_guard<std::mutex> g(out_lock);
    return out_fd;
}

void CONSOLE::capture_begin() {
    flush();
    std::lock_guard<std::mutex> g(out_lock);
    capturing = true;
    captured.clear();
}

std::string CONSOLE::capture_end() {
    flush();
    std::lock_guard<std::mutex> g(out_lock);
    capturing = false;
    std::string s;
    s.swap(captured);
    return s;
}

std::string CONSOLE::capture_peek() {
    flush();
    std::lock_guard<std::mutex> g(out_lock);
    return captured;
}

bool CONSOLE::read_line(std::string& line) {
    flush();
    if (!std::getline(std::cin, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}
