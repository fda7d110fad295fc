// A save that cannot make its temporary file beside the file, as in a directory we may
// not write in, also for a test that runs as root (who writes in any directory): a
// directory of our own takes the temporary file's name, so it cannot be made.
#pragma once
#include <string>
#include <sys/stat.h>

#include "host/files.h"

namespace support {

// Whether the name is now taken; the directory goes with the test's temporary folder.
inline bool take_temporary_name(const std::string& file) {
    return ::mkdir(file_temp_name(file_resolve_links(file)).c_str(), 0700) == 0;
}

}  // namespace support
