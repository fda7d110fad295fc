// Files opened by name: only regular files, never an open that waits, and whole-file
// replacement through a temporary file that follows links and keeps permissions.
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "host/console.h"
#include "host/files.h"
#include "support/no_temporary.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Nothing opens these for the other end: an open that waited would never return.
        ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
        ASSERT_EQ(mkdir((dir / "sub").c_str(), 0700), 0);
    }
    static mode_t current_umask() {
        const mode_t u = umask(022);
        umask(u);
        return u;
    }
    static mode_t mode_of(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode : 0;
    }
    // Files in dir other than those named.
    std::vector<std::string> others(std::initializer_list<std::string> known) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir.path())) {
            const std::string name = e.path().filename();
            if (std::find(known.begin(), known.end(), name) == known.end()) out.push_back(name);
        }
        return out;
    }

    support::TempDir dir{"files"};
};

struct Refusal {
    std::string name;  // under dir, or absolute
    const char* kind;
};

TEST_F(FilesTest, WhatIsNoRegularFileIsRefusedWithOneLineForReadingAndWriting) {
    const Refusal cases[] = {{"pipe", "a FIFO"}, {"sub", "a directory"}, {"/dev/null", "a device"}};
    for (const Refusal& c : cases) {
        const std::string path = c.name[0] == '/' ? c.name : dir / c.name;
        const std::string line = path + " is " + c.kind + ", not a regular file: not opened\n";
        con.capture_begin();
        const FileOpen r = file_open_read(path);
        EXPECT_EQ(con.capture_end(), line);
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.refused) << path;

        for (bool truncate : {false, true}) {
            con.capture_begin();
            const FileOpen w = file_open_write(path, truncate);
            EXPECT_EQ(con.capture_end(), line);
            EXPECT_FALSE(w);
            EXPECT_TRUE(w.refused) << path;
        }

        con.capture_begin();
        FILE* f = nullptr;
        bool refused = false;
        f = file_fopen_read(path, &refused);
        EXPECT_EQ(con.capture_end(), line);
        EXPECT_EQ(f, nullptr);
        EXPECT_TRUE(refused);

        con.capture_begin();
        EXPECT_FALSE(file_is_regular(path));
        EXPECT_EQ(con.capture_end(), line);

        // Left to the caller to say.
        con.capture_begin();
        const FileOpen quiet = file_open_read(path, false);
        EXPECT_EQ(con.capture_end(), "");
        EXPECT_TRUE(quiet.refused);
        EXPECT_EQ(file_kind(quiet.mode), std::string(c.kind));
    }
    EXPECT_TRUE(S_ISFIFO(mode_of(dir / "pipe")));  // nothing made in its place
}

TEST_F(FilesTest, RegularAndMissingFilesOpenAsBefore) {
    const std::string file = dir / "a.bin", missing = dir / "none.bin";
    support::write_file(file, "hello");
    con.capture_begin();
    FileOpen r = file_open_read(file);
    ASSERT_TRUE(r);
    EXPECT_FALSE(fcntl(r.fd, F_GETFL) & O_NONBLOCK);  // reads wait as usual
    char b[8] = {};
    EXPECT_EQ(read(r.fd, b, sizeof b), 5);
    close(r.fd);

    const FileOpen m = file_open_read(missing);
    EXPECT_FALSE(m);
    EXPECT_FALSE(m.refused);
    EXPECT_EQ(m.error, ENOENT);
    EXPECT_FALSE(file_is_regular(missing));
    EXPECT_EQ(con.capture_end(), "");  // a missing file is the caller's to report

    // Writing: kept as it is, or emptied; a missing one is made.
    FileOpen w = file_open_write(file, false);
    ASSERT_TRUE(w);
    EXPECT_EQ(write(w.fd, "J", 1), 1);
    close(w.fd);
    EXPECT_EQ(support::read_file(file), "Jello");
    w = file_open_write(file, true);
    ASSERT_TRUE(w);
    close(w.fd);
    EXPECT_EQ(support::read_file(file), "");
    w = file_open_write(missing, true, 0600);
    ASSERT_TRUE(w);
    close(w.fd);
    EXPECT_EQ(mode_of(missing) & 07777, 0600u & ~current_umask());
    EXPECT_TRUE(S_ISREG(mode_of(missing)));
    EXPECT_EQ(file_open_write(dir / "no/such/x", true).error, ENOENT);
}

TEST_F(FilesTest, ReplaceWritesThroughLinksKeepsPermissionsAndLeavesNoTemporary) {
    const std::string real = dir / "sub/real.ini";
    support::write_file(real, "old");
    ASSERT_EQ(chmod(real.c_str(), 0600), 0);
    // A chain: an absolute link to a relative one.
    ASSERT_EQ(symlink("sub/real.ini", (dir / "rel").c_str()), 0);
    ASSERT_EQ(symlink((dir / "rel").c_str(), (dir / "abs").c_str()), 0);
    EXPECT_EQ(file_resolve_links(dir / "abs"), dir / "sub/real.ini");

    const std::string text = "new contents";
    EXPECT_TRUE(file_replace(dir / "abs", text.data(), text.size()));
    EXPECT_EQ(support::read_file(real), text);
    EXPECT_EQ(mode_of(real) & 07777, 0600u);
    struct stat st {};
    ASSERT_EQ(lstat((dir / "abs").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(lstat((dir / "rel").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(others({"pipe", "sub", "rel", "abs"}), std::vector<std::string>{});
    EXPECT_EQ(fs::directory_iterator(dir / "sub")->path().filename(), "real.ini");

    // A link to a file not yet made makes it where the link points.
    ASSERT_EQ(symlink("sub/later.ini", (dir / "dangling").c_str()), 0);
    EXPECT_TRUE(file_replace(dir / "dangling", "x", 1));
    EXPECT_EQ(support::read_file(dir / "sub/later.ini"), "x");
    ASSERT_EQ(lstat((dir / "dangling").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    // A loop of links fails and changes nothing.
    ASSERT_EQ(symlink("loop2", (dir / "loop1").c_str()), 0);
    ASSERT_EQ(symlink("loop1", (dir / "loop2").c_str()), 0);
    const FileReplace loop = file_replace(dir / "loop1", "x", 1);
    EXPECT_FALSE(loop);
    EXPECT_EQ(loop.error, ELOOP);
}

TEST_F(FilesTest, ReplaceMakesANewFileSoTheOldOneStaysWholeUntilTheRename) {
    const std::string file = dir / "b.brm";
    support::write_file(file, std::string(100, 'o'));
    // Whoever holds the old file sees all of it, never a mix: the new bytes are a file of
    // their own until the rename.
    const int old = open(file.c_str(), O_RDONLY);
    ASSERT_GE(old, 0);
    // A temporary left behind by a crashed run of the same id, even a FIFO, is no hold-up.
    ASSERT_EQ(mkfifo((file + ".tmp" + std::to_string(getpid())).c_str(), 0600), 0);
    const std::string text(40, 'n');
    EXPECT_TRUE(file_replace(file, text.data(), text.size(), /*keep_tail=*/true));
    char b[200];
    EXPECT_EQ(pread(old, b, sizeof b, 0), 100);
    EXPECT_EQ(std::string(b, 100), std::string(100, 'o'));
    close(old);
    EXPECT_EQ(support::read_file(file), text + std::string(60, 'o'));  // the tail past the new bytes stays
    EXPECT_TRUE(file_replace(file, text.data(), text.size()));
    EXPECT_EQ(support::read_file(file), text);
    EXPECT_EQ(others({"pipe", "sub", "b.brm"}), std::vector<std::string>{});
    EXPECT_EQ(mode_of(file) & 07777, 0644u & ~current_umask());  // a new file's
}

TEST_F(FilesTest, ReplaceLeavesWhatIsNoRegularFileAlone) {
    for (const char* name : {"pipe", "sub"}) {
        con.capture_begin();
        const FileReplace r = file_replace(dir / name, "x", 1);
        EXPECT_EQ(con.capture_end(), dir / name + " is " + (name[0] == 'p' ? "a FIFO" : "a directory") +
                                         ", not a regular file: not opened\n");
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.refused);
        EXPECT_FALSE(r.opened);
    }
    ASSERT_EQ(symlink("pipe", (dir / "to_pipe").c_str()), 0);
    con.capture_begin();
    EXPECT_TRUE(file_replace(dir / "to_pipe", "x", 1).refused);
    con.capture_end();
    EXPECT_TRUE(S_ISFIFO(mode_of(dir / "pipe")));
    EXPECT_EQ(others({"pipe", "sub", "to_pipe"}), std::vector<std::string>{});
    const FileReplace missing_dir = file_replace(dir / "no/such/f", "x", 1);
    EXPECT_EQ(missing_dir.error, ENOENT);
    EXPECT_FALSE(missing_dir.opened);
}

struct SaveCase {
    const char* what;
    mode_t mode;          // the file's mode; 0: no file yet
    bool taken;           // the temporary file's name is taken
    bool keep_tail;
    const char* after;    // the file's text after the save of "NEW"
    bool same_inode;      // written where it is (not a new file renamed in)
    bool read_only;
};

TEST_F(FilesTest, SaveReplacesOrWritesInPlaceAndLeavesAReadOnlyFileAlone) {
    const SaveCase cases[] = {
        {"writable: replaced", 0644, false, false, "NEW", false, false},
        {"no temporary: written over, cut", 0640, true, false, "NEW", true, false},
        {"no temporary: written over, tail kept", 0644, true, true, "NEW-old-old", true, false},
        {"no temporary, no file: made in place", 0, true, false, "NEW", true, false},
        {"read-only: left alone", 0444, false, false, "old-old-old", true, true},
        {"read-only, no temporary: left alone", 0400, true, true, "old-old-old", true, true},
        {"owner may not write, group may: left alone", 0464, false, false, "old-old-old", true, true},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        support::TempDir here{"save"};
        const std::string file = here / "f.brm";
        struct stat before {};
        if (c.mode) {
            support::write_file(file, "old-old-old");
            ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
            ASSERT_EQ(stat(file.c_str(), &before), 0);
        }
        if (c.taken) {
            ASSERT_TRUE(support::take_temporary_name(file));
        }
        con.capture_begin();
        const FileReplace r = file_save(file, "NEW", 3, c.keep_tail);
        EXPECT_EQ(con.capture_end(), "");  // the caller names the file
        EXPECT_EQ(bool(r), !c.read_only);
        EXPECT_EQ(r.read_only, c.read_only);
        EXPECT_EQ(r.in_place, c.taken && !c.read_only);
        EXPECT_EQ(support::read_file(file), c.after);
        struct stat after {};
        ASSERT_EQ(stat(file.c_str(), &after), 0);
        if (c.mode) {
            EXPECT_EQ(after.st_ino == before.st_ino, c.same_inode);
            EXPECT_EQ(after.st_mode & 07777, c.mode);  // kept, either way
        }
        size_t entries = 0;
        for (auto& e : fs::directory_iterator(here.path())) (void)e, ++entries;
        EXPECT_EQ(entries, c.taken ? 2u : 1u);  // no temporary of ours left
    }
}

TEST_F(FilesTest, SaveInADirectoryWeMayNotWriteInWritesTheFileInPlace) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes in any directory (the taken name stands in for it above)";
    const std::string file = dir / "sub/f.ini";
    support::write_file(file, "old-old-old");
    struct stat before {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    ASSERT_EQ(chmod((dir / "sub").c_str(), 0500), 0);
    const FileReplace r = file_save(file, "NEW", 3);
    chmod((dir / "sub").c_str(), 0700);
    EXPECT_TRUE(r) << r.error;
    EXPECT_TRUE(r.in_place);
    EXPECT_EQ(support::read_file(file), "NEW");
    struct stat after {};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

}  // namespace
