// The display window's menu on Qt's offscreen platform: the tree, its texts and ids as
// Qt menus, and each command run from its Qt item against recording ports (file
// dialog, message box, web opener, quit) and the real machine objects.
#include <QThread>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "bus/bram.h"
#include "bus/memory.h"
#include "menu_fixture.h"
#include "scu/scu.h"
#include "sh2/sh.h"
#include "smpc/smpc.h"
#include "vdp1/vdp1.h"

namespace {

using MenuTest = MenuFixture;

// Every entry of a Qt menu, depth first: "path" for a pop-up, "path=id" for an item
// (its id found by triggering it), "path/-" for a separator.
void describe(QMenu* menu, const std::string& path, std::vector<int>& ids, std::vector<std::string>& out) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            out.push_back(path + "/-");
            continue;
        }
        const std::string p = path + "/" + a->text().toStdString();
        if (a->menu()) {
            out.push_back(p);
            describe(a->menu(), p, ids, out);
            continue;
        }
        // The id list is emptied before each trigger so it holds only what this item sent; none or
        // several ids print as 0000, which no expected entry has.
        ids.clear();
        a->trigger();
        char id[16];
        // %04X prints the id in hex, so Exit's 0x1110 becomes "=1110".
        std::snprintf(id, sizeof id, "=%04X", ids.size() == 1 ? unsigned(ids[0]) : 0u);
        out.push_back(p + id);
    }
}

TEST_F(MenuTest, BarHoldsFileOptionHelpWithTheItemTextsAndCommandIds) {
    std::vector<int> ids;
    // The hook only records ids and does not call w1_command, so walking the tree triggers every
    // item, Exit included.
    port->on_command = [&ids](int id) { ids.push_back(id); };
    open_display();
    std::vector<std::string> tree;
    // Each top-level action must be a pop-up; its text starts the path of everything below it.
    for (QAction* a : port->display()->menuBar()->actions()) {
        ASSERT_NE(a->menu(), nullptr);
        tree.push_back(a->text().toStdString());
        describe(a->menu(), a->text().toStdString(), ids, tree);
    }
    // The order is depth first as describe walks it, with the separator between Version and the
    // two web links shown as "/-".
    const std::vector<std::string> expected = {
        "&File",
        "&File/&Exit=1110",
        "&Option",
        "&Option/&Internal backup ram",
        "&Option/&Internal backup ram/Save=1331",
        "&Option/&Internal backup ram/Load=1332",
        "&Option/&Internal backup ram/Cange=1333",
        "&Option/vdp&1",
        "&Option/vdp&1/Command Exec=1351",
        "&Option/vdp&2",
        "&Option/vdp&2/View CRAM=1341",
        "&Option/Push &Reset Button=1320",
        "&Help",
        "&Help/&Version=1210",
        "&Help/-",
        "&Help/MIRBELT WORLD=1223",
        "&Help/Quenby=1222",
    };
    EXPECT_EQ(tree, expected);

    // The machine's table itself: pop-ups carry no id, items no sub-items.
    const std::vector<MenuEntry>& bar = w1_menu();
    // The three entries are the File, Option and Help pop-ups.
    ASSERT_EQ(bar.size(), 3u);
    for (const MenuEntry& top : bar) {
        EXPECT_EQ(top.id, 0);
        // Only each pop-up's direct entries are checked: a nested pop-up must carry id 0, and
        // every other non-separator item a nonzero id.
        for (const MenuEntry& e : top.items) {
            if (!e.items.empty()) {
                EXPECT_EQ(e.id, 0) << e.text;
            } else if (!e.separator) {
                EXPECT_NE(e.id, 0) << e.text;
            }
        }
    }
}

TEST_F(MenuTest, IdsOfNoItemAndActivationStatesRunNoCommand) {
    build();
    smpc.VCF.store(0);
    // None of these ids is an item in the table above; 0x1221 sits just below the two web-link ids
    // 0x1222 and 0x1223.
    for (int id : {0, 1, 2, 0x1000, 0x1221, 0xFFFF}) w1_command(id);
    EXPECT_EQ(smpc.VCF.load(), 0u);
    EXPECT_TRUE(port->boxes.empty());
    EXPECT_TRUE(port->urls.empty());
    EXPECT_TRUE(port->quits.empty());
    EXPECT_EQ(port->dialogs, 0);
    // The machine is still running, so none of the ids acted as Exit.
    EXPECT_TRUE(thread_any_running());
}

TEST_F(MenuTest, VersionShowsTheVersionNameAndTheCreditLine) {
    // A 255-character name shows that the whole text reaches the box.
    const std::string name(255, 'V');
    ini("[system]\nversion_name=" + name + "\n");
    open_display();
    trigger({"&Help", "&Version"});
    ASSERT_EQ(port->boxes.size(), 1u);
    // The box text is the name, a newline, then version_credit; the caption is fixed.
    EXPECT_EQ(port->boxes[0].first, name + "\n" + version_credit);
    EXPECT_EQ(port->boxes[0].second, "Version info");
}

TEST_F(MenuTest, WebLinksOpenTheReadmeByDefault) {
    // The program sits two directories below the project, as in a build tree.
    program_directory = dir / "build/src";
    std::filesystem::create_directories(program_directory);
    support::write_file(dir / "README.md", "# Torvane\n");
    ini("[help]\nquenby=\n");  // an empty setting is the default
    open_display();
    trigger({"&Help", "MIRBELT WORLD"});
    trigger({"&Help", "Quenby"});
    const std::string readme = "file://" + dir.path() + "/README.md";
    EXPECT_EQ(port->urls, (std::vector<std::string>{readme, readme}));

    // One beside the program is found first.
    support::write_file(program_directory + "/README.md", "here\n");
    trigger({"&Help", "Quenby"});
    // Once a README exists in the program directory, it wins over the project's.
    EXPECT_EQ(port->urls.back(), "file://" + program_directory + "/README.md");
}

TEST_F(MenuTest, WebLinksOpenTheAddressesTheIniFileGives) {
    std::filesystem::create_directories(dir / "doc dir");
    support::write_file(dir / "doc dir/guide.md", "guide\n");
    // The absolute address is opened unchanged. The relative path is resolved against the program
    // directory, with its backslash turned into a slash and its space written as %20.
    ini("[help]\nmirbelt_world=https://torvane.invalid/world?a=1\nquenby=doc dir\\guide.md\n");
    open_display();
    trigger({"&Help", "MIRBELT WORLD"});
    trigger({"&Help", "Quenby"});
    EXPECT_EQ(port->urls, (std::vector<std::string>{"https://torvane.invalid/world?a=1",
                                                    "file://" + dir.path() + "/doc%20dir/guide.md"}));
}

TEST_F(MenuTest, AWebLinkToAMissingFileSaysSoAndOpensNothing) {
    ini("[help]\nquenby=nothing-here.md\n");
    open_display();
    con.capture_begin();
    trigger({"&Help", "Quenby"});
    const std::string out = con.capture_end();
    EXPECT_TRUE(port->urls.empty());
    // A missing file prints the item's name and the setting's text, and no address is opened.
    EXPECT_EQ(out, "Quenby: nothing-here.md not found\n");
}

TEST_F(MenuTest, PushResetButtonOnlySetsBitFourWhichTheNextReportsShow) {
    build();
    // The flags are kept so the test can check that only 0x10 is added.
    const uint32_t flags = smpc.VCF.load();
    smpc.keyboard_to_pad();
    EXPECT_EQ(smpc.mem[SMPC::SR].load(), 0xC0);
    trigger({"&Option", "Push &Reset Button"});
    // A second press ORs the same bit again, so the value stays flags | 0x10.
    EXPECT_EQ(smpc.VCF.load(), flags | 0x10u);
    trigger({"&Option", "Push &Reset Button"});
    EXPECT_EQ(smpc.VCF.load(), flags | 0x10u);
    smpc.keyboard_to_pad();
    // The next report shows the bit: 0xC0 before the press, 0xD0 = 0xC0 | 0x10 after it.
    EXPECT_EQ(smpc.mem[SMPC::SR].load(), 0xD0);
    smpc.set_smpc_status(0);
    // After set_smpc_status(0) the status is 0x50, with 0x10 still present.
    EXPECT_EQ(smpc.mem[SMPC::SR].load(), 0x50);
    // Pressing reset stops no thread.
    for (int role = 0; role < ROLE_COUNT; ++role) EXPECT_TRUE(thread_running(role)) << role;
}

class BramMenuTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        file = dir / "a.brm";
        other = dir / "b.brm";
        // The two files hold different bytes, 0x11 and 0x22, so mem_is tells which one was loaded
        // last; the ini file points backupram at the first one.
        support::write_file(file, std::string(BRAM::SIZE, '\x11'));
        support::write_file(other, std::string(BRAM::SIZE, '\x22'));
        ini("[system]\nbackupram=" + file + "\n");
    }
    // True only when every byte of the backup memory equals v.
    static bool mem_is(uint8_t v) {
        for (uint8_t b : bram.mem)
            if (b != v) return false;
        return true;
    }
    std::string file, other;
};

TEST_F(BramMenuTest, SaveWritesTheFileAndLoadReadsItBack) {
    build();
    ASSERT_TRUE(mem_is(0x11));  // the build loaded it
    // Filling with 0x33 makes a save show up as a change from the 0x11 the file held.
    std::fill(std::begin(bram.mem), std::end(bram.mem), uint8_t(0x33));
    con.capture_begin();
    trigger({"&Option", "&Internal backup ram", "Save"});
    // lines_with keeps only the backup-RAM lines, because the machine's threads print too.
    EXPECT_EQ(lines_with(con.capture_end(), "Internal"), "Internal Backup RAM Saving " + file + " ...\n");
    EXPECT_EQ(support::read_file(file), std::string(BRAM::SIZE, '\x33'));

    // The file is rewritten behind the machine's back, so Load must read 0x44 from disk.
    support::write_file(file, std::string(BRAM::SIZE, '\x44'));
    con.capture_begin();
    trigger({"&Option", "&Internal backup ram", "Load"});
    EXPECT_EQ(lines_with(con.capture_end(), "Internal"), "Internal Backup RAM Loading " + file + " ...\n");
    EXPECT_TRUE(mem_is(0x44));
}

TEST_F(BramMenuTest, CangeSavesThenTakesTheChosenFileThroughTheDialogAndItsFilters) {
    build();
    std::fill(std::begin(bram.mem), std::end(bram.mem), uint8_t(0x55));
    // The dialog answers with the second file.
    port->choice = other;
    con.capture_begin();
    trigger({"&Option", "&Internal backup ram", "Cange"});
    const std::string out = lines_with(con.capture_end(), "Internal");
    EXPECT_EQ(port->dialogs, 1);
    ASSERT_EQ(port->filters.size(), 2u);
    EXPECT_EQ(port->filters[0].description, "Internal Backpu Ram files {*.brm}");
    EXPECT_EQ(port->filters[0].pattern, "*.brm");
    EXPECT_EQ(port->filters[1].description, "All files {*.*}");
    EXPECT_EQ(port->filters[1].pattern, "*.*");
    // The current contents went to the old file first, then the chosen one was read.
    EXPECT_EQ(support::read_file(file), std::string(BRAM::SIZE, '\x55'));
    EXPECT_TRUE(mem_is(0x22));
    // The ini setting now names the chosen file.
    EXPECT_EQ(profile_get_string("system", "backupram", "", szInifilePath), other);
    EXPECT_EQ(out, "Internal Backup RAM Saving " + file + " ...\nInternal Backup RAM Loading " + other + " ...\n");
}

TEST_F(BramMenuTest, CangeCancelledChangesNothing) {
    build();
    std::fill(std::begin(bram.mem), std::end(bram.mem), uint8_t(0x66));
    // When the dialog is cancelled, the old file stays at 0x11 although memory holds 0x66. So the
    // save happens only once a file has been chosen, and memory and the setting are left
    // unchanged.
    port->choice = "";
    trigger({"&Option", "&Internal backup ram", "Cange"});
    EXPECT_EQ(port->dialogs, 1);
    EXPECT_EQ(support::read_file(file), std::string(BRAM::SIZE, '\x11'));
    EXPECT_TRUE(mem_is(0x66));
    EXPECT_EQ(profile_get_string("system", "backupram", "", szInifilePath), file);
}

TEST_F(BramMenuTest, BackupRamItemsBeforeTheBuildTouchNoFile) {
    open_display();  // the machine is not built: its memory was never loaded
    con.capture_begin();
    trigger({"&Option", "&Internal backup ram", "Save"});
    trigger({"&Option", "&Internal backup ram", "Cange"});
    const std::string out = con.capture_end();
    EXPECT_EQ(support::read_file(file), std::string(BRAM::SIZE, '\x11'));
    EXPECT_EQ(port->dialogs, 0);
    // Without a built machine, Save and Cange each print that it is not running, write no file and
    // open no dialog.
    EXPECT_EQ(out, "Save: the machine is not running\nCange: the machine is not running\n");
}

TEST_F(MenuTest, CommandExecWalksTheTableAndWaitsForTheDisplayThreadsWalk) {
    build();
    MEMORY::put16(vdp1.VRAM, 0x8000);  // an end command at the top of the table
    // The mask and the flags word are cleared, so the bit checked at the end can only come from
    // this walk.
    scu.INTC_IMR.store(0);
    sh2a.ISR2.store(0);

    // Another walk is under way: the menu's waits for it.
    std::atomic<bool> held{false}, released{false};
    // The other thread holds walk_lock for 50 ms. The loop below spins until the lock is held, so
    // the menu's command surely starts while it is taken.
    std::thread other([&] {
        std::lock_guard<std::recursive_mutex> g(vdp1.walk_lock);
        held.store(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a walk's time; the menu's must wait it out
        released.store(true);
    });
    while (!held.load()) std::this_thread::yield();
    trigger({"&Option", "vdp&1", "Command Exec"});
    // released is set before the guard unlocks, so it is true here only if the command waited for
    // the lock.
    EXPECT_TRUE(released.load());
    other.join();
    EXPECT_TRUE(sh2a.ISR2.load() & (1u << 13));  // the walk ended and asked for its interrupt
}

TEST_F(MenuTest, ExitStopsAndJoinsEveryThreadSkipsTheSavesAndQuitsWithZero) {
    // This test makes its own backup file, since MenuTest has none.
    const std::string file = dir / "keep.brm";
    support::write_file(file, std::string(BRAM::SIZE, '\x11'));
    ini("[system]\nbackupram=" + file + "\n");
    build();
    for (int role = 0; role < ROLE_COUNT; ++role) ASSERT_TRUE(thread_running(role)) << role;
    // Filling with 0x77 means any save at exit would change the 0x11 file.
    std::fill(std::begin(bram.mem), std::end(bram.mem), uint8_t(0x77));
    con.capture_begin();
    trigger({"&File", "&Exit"});
    const std::string out = con.capture_end();
    // Every thread is joined, quit is called once with 0, and no save happens: the file stays
    // 0x11, no "Saving" line is printed, and smem1 still reads its default "none".
    EXPECT_FALSE(thread_any_running());
    EXPECT_EQ(port->quits, std::vector<int>{0});
    EXPECT_EQ(support::read_file(file), std::string(BRAM::SIZE, '\x11'));  // not saved
    EXPECT_EQ(out.find("Saving"), std::string::npos);
    EXPECT_EQ(profile_get_string("system", "smem1", "none", szInifilePath), "none");
}

TEST_F(MenuTest, ExitBeforeTheBuildJustEndsTheLoop) {
    // Without a build there is nothing to stop; Exit still calls quit with 0.
    open_display();
    trigger({"&File", "&Exit"});
    EXPECT_EQ(port->quits, std::vector<int>{0});
    EXPECT_FALSE(thread_any_running());
}

}  // namespace
