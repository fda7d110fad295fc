// Files the program opens by name (the ini file, the boot ROM, backup RAM, cartridge
// and page images, the monitor's dump and redirect files, the CD image).
//
// Only regular files are opened. A name that is there but is no regular file (a FIFO,
// a device, a socket, a directory) is refused with one console line
//   "<name> is a FIFO, not a regular file: not opened"
// and never opened in a way that could wait: the name is looked at first, and the open
// itself does not block (O_NONBLOCK until the descriptor is known to be a regular file).
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <sys/types.h>

// The outcome of an open: the descriptor, or why there is none.
struct FileOpen {
    int fd = -1;
    bool refused = false;  // there, but not a regular file (the line has been printed)
    mode_t mode = 0;       // what a refused name is
    int error = 0;         // errno of a failed open otherwise (ENOENT: missing)
    explicit operator bool() const { return fd >= 0; }
};

// What a refused name is, for the line: "a FIFO", "a directory", "a device", "a socket".
const char* file_kind(mode_t mode);
// The refusal line for a name (printed by the openers; for callers that report it
// themselves).
void file_report_refused(const std::string& name, mode_t mode);

// An existing regular file for reading. report = false leaves the line to the caller.
FileOpen file_open_read(const std::string& path, bool report = true);
// A regular file for writing, created (with mode, less the umask) when missing; an
// existing one is emptied first when truncate is set.
FileOpen file_open_write(const std::string& path, bool truncate, mode_t mode = 0644, bool report = true);
// file_open_read as a stdio stream ("rb"); nullptr when not opened, refused set when
// the name was refused.
FILE* file_fopen_read(const std::string& path, bool* refused = nullptr);

// Whether the name is a regular file, for names handed to a library that opens them
// itself. A name that is there but is no regular file gets the refusal line.
bool file_is_regular(const std::string& path);

// The file a name stands for: symbolic links followed, also one that names a file not
// yet made. A relative link is taken against the directory of the link.
std::string file_resolve_links(const std::string& path);

// Whether an existing file is to be left as it is: its owner's write bit is clear (a
// mark that we honour even where the system would let us write, as root), or we may
// not write it.
bool file_read_only(const std::string& path, mode_t mode);

// Replaces the file a name stands for (links followed) with n bytes, whole or not at
// all: a temporary file beside it, written, flushed to the disk, given the old file's
// permissions (0644 less the umask for a new one), then renamed over it. keep_tail:
// the old file's bytes past the first n follow the new ones, as a write over the start
// of the file would leave them. A name that is no regular file is refused (the line
// printed) and left alone; so is a read-only file (no line: the caller names it).
struct FileReplace {
    int error = 0;              // 0: replaced; else the errno of the step that failed
    bool refused = false;       // the name is no regular file (its line has been printed)
    bool read_only = false;     // a read-only file, left alone
    bool no_temporary = false;  // the temporary file could not be made (error says why)
    bool opened = false;        // the file to write was made or opened: a failure came while writing it
    bool in_place = false;      // written over in place (file_save)
    explicit operator bool() const { return error == 0; }
};
FileReplace file_replace(const std::string& path, const void* data, size_t n, bool keep_tail = false);

// file_replace, and where no temporary file can be made beside the file (a directory
// we may not write in) the file itself written over from its start, then cut to n
// bytes unless keep_tail. A crash in the middle of that leaves a mixed file; it is the
// only way left to keep the data.
FileReplace file_save(const std::string& path, const void* data, size_t n, bool keep_tail = false);

// The name of the temporary file that file_replace makes beside a file (links already
// followed).
std::string file_temp_name(const std::string& real);
