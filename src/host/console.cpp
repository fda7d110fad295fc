#include "host/console.h"
#include "host/fd_write.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace {
std::mutex out_lock;
int out_fd = STDOUT_FILENO;
bool capturing = false;
std::string captured;
// This thread's unfinished line. It lives as long as its thread; what the exit handlers
// of the main thread print after it is gone is written at once, piece by piece.
thread_local bool line_gone = false;
struct LineHolder {
    std::string text;
    ~LineHolder();
};
std::string* line_buffer() {
    if (line_gone) return nullptr;
    thread_local LineHolder holder;
    return &holder.text;
}

// Standard input, read with poll beside a wake pipe so that a waiting read can be
// cancelled. One reader at a time (the monitor).
std::mutex in_lock;
std::string in_buf;
bool in_eof = false;
std::atomic<bool> read_cancelled{false};
int wake_pipe[2] = {-1, -1};
std::once_flag wake_once;
// std::cin's own buffer; a caller that puts another stream buffer in its place (a test
// feeding lines) is read from through std::cin instead.
std::streambuf* const stdin_buffer = std::cin.rdbuf();

void open_wake_pipe() {
    std::call_once(wake_once, [] {
        if (::pipe(wake_pipe) == 0) {
            for (int fd : wake_pipe) {
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            }
        }
    });
}

void drain_wake_pipe() {
    char b[64];
    if (wake_pipe[0] >= 0)
        while (::read(wake_pipe[0], b, sizeof b) > 0) {
        }
}

// A closed pipe or a full disk loses the line, never the program.
void write_fd(int fd, const char* p, size_t n) { fd_write_all(fd, p, n); }

void emit(const char* p, size_t n) {
    std::lock_guard<std::mutex> g(out_lock);
    if (capturing)
        captured.append(p, n);
    else
        write_fd(out_fd, p, n);
}

// Adds a piece to this thread's line and writes every complete line of it.
void add_piece(const char* p, size_t n) {
    std::string* pending = line_buffer();
    if (!pending) {
        emit(p, n);
        return;
    }
    pending->append(p, n);
    size_t end = pending->rfind('\n');
    if (end == std::string::npos) return;
    emit(pending->data(), end + 1);
    pending->erase(0, end + 1);
}

LineHolder::~LineHolder() {
    if (!text.empty()) emit(text.data(), text.size());
    line_gone = true;
}
}  // namespace

CONSOLE con;

void CONSOLE::init() {
    std::signal(SIGPIPE, SIG_IGN);
    open_wake_pipe();
    {
        std::lock_guard<std::mutex> g(in_lock);
        read_cancelled.store(false);
        drain_wake_pipe();
    }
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
        add_piece(local, static_cast<size_t>(n));
    } else {
        std::string big(static_cast<size_t>(n) + 1, '\0');
        vsnprintf(big.data(), big.size(), fmt, copy);
        add_piece(big.data(), static_cast<size_t>(n));
    }
    va_end(copy);
}

void CONSOLE::print(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vprint(fmt, ap);
    va_end(ap);
}

void CONSOLE::write(const char* text, size_t length) { add_piece(text, length); }

void CONSOLE::flush() {
    std::string* pending = line_buffer();
    if (!pending || pending->empty()) return;
    emit(pending->data(), pending->size());
    pending->clear();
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
    open_wake_pipe();
    std::lock_guard<std::mutex> g(in_lock);
    if (std::cin.rdbuf() != stdin_buffer) {
        if (read_cancelled.load() || !std::getline(std::cin, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }
    for (;;) {
        if (read_cancelled.load()) return false;
        size_t nl = in_buf.find('\n');
        if (nl != std::string::npos || (in_eof && !in_buf.empty())) {
            size_t end = nl == std::string::npos ? in_buf.size() : nl;
            line.assign(in_buf, 0, end);
            in_buf.erase(0, nl == std::string::npos ? end : end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        if (in_eof) return false;
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
        int r = ::poll(fds, wake_pipe[0] >= 0 ? 2 : 1, -1);
        if (r < 0) {
            if (errno == EINTR) continue;
            in_eof = true;
            continue;
        }
        if (fds[1].revents) continue;  // cancelled: tested at the top
        if (fds[0].revents) {
            char b[4096];
            ssize_t n = ::read(STDIN_FILENO, b, sizeof b);
            if (n > 0)
                in_buf.append(b, static_cast<size_t>(n));
            else if (n == 0 || (errno != EINTR && errno != EAGAIN))
                in_eof = true;
        }
    }
}

void CONSOLE::read_cancel() {
    open_wake_pipe();
    read_cancelled.store(true);
    if (wake_pipe[1] >= 0) {
        ssize_t w = ::write(wake_pipe[1], "x", 1);
        (void)w;
    }
}
