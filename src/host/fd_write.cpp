/*
 * Loops write() from the offset reached so far, so the returned count shows how far the buffer got
 * before a failure.
 */
#include "host/fd_write.h"

#include <cerrno>
#include <unistd.h>

size_t fd_write_all(int fd, const void* data, size_t n) {
    const char* p = static_cast<const char*>(data);
    size_t done = 0;
    while (done < n) {
        ssize_t w = ::write(fd, p + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        // A zero return also ends the loop, so a write that makes no progress cannot spin forever.
        if (w <= 0) break;
        done += static_cast<size_t>(w);
    }
    return done;
}
