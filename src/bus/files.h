// Files named in the ini file: both '/' and '\\' separate directories, and only an
// existing regular file opens for reading (anything else there is refused with one
// console line, host/files.h).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// nullptr when missing or not a regular file; refused tells the second (its line has
// been printed).
FILE* bus_open_read(const std::string& name, bool* refused = nullptr);
uint64_t bus_file_size(FILE* f);
// Reads up to n bytes; returns how many were read.
size_t bus_read(FILE* f, uint8_t* to, size_t n);

// One line of a list section, "%04x=%s" (digits 4) or "%08x=%s" (digits 8): up to that
// many hex digits, '=', and a file name that ends at the first white space. False for
// a line of any other shape (which ends the list).
bool bus_parse_line(const std::string& line, int digits, uint32_t& value, std::string& file);
