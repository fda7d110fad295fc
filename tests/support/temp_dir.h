// A directory of a test's own in the system's temporary folder, and the machine's ini
// file kept in one. Both are made when the object is made and gone, with everything in
// them, when it goes; nothing of a test stays behind in the temporary folder.
//
// No test framework here: the boot program's benchmark uses it too.
#pragma once
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/profile.h"

namespace support {

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the whole file, or throws with the reason: a test whose input file came out
// short (a full disk) fails saying so, not with what the machine then made of it.
inline bool write_file(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    return true;
}

inline bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    return write_file(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// <temporary folder>/torvane_<tag>_XXXXXX (TMPDIR is honoured). Throws when it cannot be
// made: a test fails with the reason, a benchmark stops with it.
class TempDir {
public:
    explicit TempDir(const std::string& tag) {
        std::string name = (std::filesystem::temp_directory_path() / ("torvane_" + tag + "_XXXXXX")).string();
        if (!mkdtemp(name.data())) throw std::runtime_error("cannot make " + name + ": " + std::strerror(errno));
        path_ = name;
    }
    ~TempDir() {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (fs::remove_all(path_, ec) != static_cast<std::uintmax_t>(-1)) return;
        // A test that took the write permission of a folder away: give it back, try again.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // A name inside it.
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

// A temporary directory that holds the machine's ini file: while it lives, szInifilePath
// names <dir>/torvane.ini and, with Cwd::enter, the directory is the current one (so the
// relative file names of the ini resolve there). Both come back as they were.
class MachineDir : public TempDir {
public:
    enum class Cwd { keep, enter };

    explicit MachineDir(const std::string& tag, Cwd cwd = Cwd::keep)
        : TempDir(tag), ini_(*this / "torvane.ini"), saved_ini_(szInifilePath), entered_(cwd == Cwd::enter) {
        szInifilePath = ini_;
        if (entered_) {
            saved_cwd_ = std::filesystem::current_path();
            std::filesystem::current_path(path());
        }
    }
    ~MachineDir() {
        std::error_code ec;
        if (entered_) std::filesystem::current_path(saved_cwd_, ec);
        szInifilePath = saved_ini_;
    }

    const std::string& ini() const { return ini_; }
    bool write_ini(std::string_view text) const { return write_file(ini(), text); }
    std::string ini_text() const { return read_file(ini()); }

private:
    std::string ini_, saved_ini_;
    std::filesystem::path saved_cwd_;
    bool entered_;
};

}  // namespace support
