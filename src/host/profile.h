// The ini file: private-profile reads and writes.
//
// Section and key names compare without regard to case. Reads give the default when
// the file, section or key is missing. Writes keep every other line, comment and the
// order of the file, create the file or section when missing, and go through a
// temporary file and a rename (in place where no temporary file can be made beside
// it). A null value deletes the key.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Full path of the program's ini file ("torvane.ini" in the program's directory).
extern std::string szInifilePath;

// Integer read: the default when the key is missing or empty; otherwise the leading
// decimal number of the value (a non-number gives 0).
uint32_t profile_get_int(const char* section, const char* key, int def, const std::string& file);

// String read: trimmed, surrounding quotes removed, truncated to size - 1 characters.
// Returns the number of characters stored.
size_t profile_get_string(const char* section, const char* key, const char* def,
                          char* out, size_t size, const std::string& file);
std::string profile_get_string(const char* section, const char* key, const char* def,
                               const std::string& file);

// Whole-section read: the section's "key=value" lines in file order (comments and
// blank lines left out).
std::vector<std::string> profile_get_section(const char* section, const std::string& file);

// Write (value != nullptr) or delete (value == nullptr) a key. Deleting a key that is
// not there leaves the file untouched. Returns false when the file could not be written.
// A read-only file (its owner's write bit clear, or not ours to write) is left as it
// is on purpose: the console says so once, "<Caution> ini keys not written: <file> is
// read-only", and the call returns true, so the writers of the keys add no line per key.
bool profile_write_string(const char* section, const char* key, const char* value,
                          const std::string& file);

// A file name read from the ini: both '/' and '\\' separate directories; a relative
// name is taken against the program directory (the current directory).
std::string profile_path(const std::string& name);
