// Writing a whole buffer to a file descriptor: short writes are continued and an
// interrupted call is retried; a failure (a full disk, a closed pipe) ends the write.
#pragma once
#include <cstddef>

// Returns the number of bytes written (n when all of them were).
size_t fd_write_all(int fd, const void* data, size_t n);
