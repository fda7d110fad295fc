// Standard input replaced by a pipe that the test writes, for the readers of the
// monitor's command lines; standard input comes back when it goes.
#pragma once
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <unistd.h>

namespace support {

class StdinPipe {
public:
    StdinPipe() {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("no pipe for standard input");
        saved_ = ::dup(STDIN_FILENO);
        ::dup2(fds[0], STDIN_FILENO);
        ::close(fds[0]);
        to_ = fds[1];
    }
    ~StdinPipe() {
        end_input();
        ::dup2(saved_, STDIN_FILENO);
        ::close(saved_);
        std::cin.clear();
    }
    StdinPipe(const StdinPipe&) = delete;
    StdinPipe& operator=(const StdinPipe&) = delete;

    // Whether all of text went into the pipe.
    bool send(std::string_view text) const {
        return to_ >= 0 && ::write(to_, text.data(), text.size()) == ssize_t(text.size());
    }
    // The end of input, as a closed terminal gives it. Until then a reader waits.
    void end_input() {
        if (to_ >= 0) ::close(to_);
        to_ = -1;
    }

private:
    int saved_ = -1, to_ = -1;
};

}  // namespace support
