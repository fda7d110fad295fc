// The console log line: every chip, the monitor and the traces write here.
//
// A call formats a piece of text into the calling thread's own line buffer; every
// complete line ("\n"-terminated) is then written whole to the current output under
// one lock, so lines from different threads never mix and a line built from several
// pieces on one thread stays together. `flush` writes an unfinished line (a prompt).
#pragma once
#include <cstdarg>
#include <cstdint>
#include <string>

class CONSOLE {
public:
    void init();   // ignore SIGPIPE, output to standard output
    void free();   // write out what is pending

    void print(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void vprint(const char* fmt, va_list ap);
    void write(const char* text, size_t length);
    void write(const std::string& text) { write(text.data(), text.size()); }
    void flush();  // write out this thread's unfinished line

    // Swaps the output to another file descriptor (the monitor's redirect file);
    // returns the previous one. -1 restores standard output.
    int set_output(int fd);
    int output() const;

    // Tests: every line from every thread goes into a string instead.
    void capture_begin();
    std::string capture_end();
    std::string capture_peek();

    // The monitor's input: one line from standard input without its line end.
    // Returns false at end of input, or once read_cancel has been called.
    bool read_line(std::string& line);
    // Wakes a read_line that waits for input and makes it (and every later one) return
    // false, so the monitor's thread can be joined; init clears it.
    void read_cancel();
};

extern CONSOLE con;
