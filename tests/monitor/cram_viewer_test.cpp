// The colour RAM viewer on the machine side: the window it asks for (title and client
// size by the colour RAM mode and the cell size), what it paints (header, row labels,
// one square per colour), the cell size's fallback, and a window that cannot be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/console.h"
#include "host/profile.h"
#include "host/window.h"
#include "monitor/cram_viewer.h"
#include "support/temp_dir.h"
#include "vdp2/vdp2.h"

namespace {

// One recorded `fill_rect` call: the rectangle in pixels and its colour. The paint test reads one
// of these per colour entry, in drawing order.
struct Fill {
    int x, y, w, h;
    uint8_t r, g, b;
};
// One recorded `draw_text` call. `cw` and `ch` are the character cell size the viewer passed,
// which the tests expect to equal the colour cell size.
struct Text {
    int x, y;
    std::string text;
    int cw, ch;
};

// Keeps every drawing call in the order it came. Tests can then index `fills` by colour entry
// number and `texts` by line: header first, then row labels.
class RecordingCanvas : public WindowCanvas {
public:
    void fill_rect(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b) override {
        fills.push_back({x, y, w, h, r, g, b});
    }
    void draw_text(int x, int y, const std::string& text, int cw, int ch) override {
        texts.push_back({x, y, text, cw, ch});
    }
    std::vector<Fill> fills;
    std::vector<Text> texts;
};

// Window port that makes no real window. Each open records the title and client size, and keeps
// the paint and closed hooks of the latest open only. So `paint(w)` and `closed(w)` always go
// through the last viewer's hooks, with the window number as the argument.
class ViewerPort : public WindowPort {
public:
    int open_window(const std::string& title, int width, int height, WindowPaintHook paint,
                    WindowClosedHook closed) override {
        titles.push_back(title);
        sizes.emplace_back(width, height);
        this->paint = paint;
        this->closed = closed;
        // A refused open returns 0 and leaves `windows` alone. Accepted opens are numbered 1, 2, 3
        // and so on, so two opens never share a number.
        return refuse ? 0 : ++windows;
    }
    void message_box(const std::string& text, const std::string& caption) override {
        boxes.emplace_back(text, caption);
    }
    bool refuse = false;
    int windows = 0;
    std::vector<std::string> titles;
    std::vector<std::pair<int, int>> sizes;
    std::vector<std::pair<std::string, std::string>> boxes;
    WindowPaintHook paint = nullptr;
    WindowClosedHook closed = nullptr;
};

class CramViewerTest : public ::testing::Test {
protected:
    // Installs the recording port and gives each of the 4096 colour entries a distinct colour: red
    // is the low byte, green is bits 4 to 11, blue is 0xFF minus the low byte. For example, entry
    // 500 (0x1F4) is r 0xF4, g 0x1F, b 0x0B. The mode word and the viewer's window number start at
    // zero.
    void SetUp() override {
        set_window_port(&port_);
        for (int i = 0; i < 4096; ++i) {
            vdp2.palc[i][0] = uint8_t(i);
            vdp2.palc[i][1] = uint8_t(i >> 4);
            vdp2.palc[i][2] = uint8_t(0xFF - i);
        }
        vdp2.reg[7].store(0);
        hWnd_w3.store(0);
    }
    // Uninstalls the port so no later code reaches the port object of a finished test.
    void TearDown() override { set_window_port(nullptr); }
    void ini(const std::string& text) const { dir_.write_ini(text); }
    // Calls the stored paint hook for `window` on a fresh recording canvas and returns what was
    // drawn.
    RecordingCanvas paint(int window) {
        RecordingCanvas c;
        port_.paint(window, c);
        return c;
    }
    support::MachineDir dir_{"cram"};
    ViewerPort port_;
};

// `reg_0e` is stored into `vdp2.reg[7]`, the word at byte offset 0x0E of the register block.
struct ModeCase {
    uint16_t reg_0e;
    const char* title;
    int width, height;
};

// With 8-pixel cells the 1024-colour layout is 36 cells wide (4 label columns plus 32 colours) and
// 33 high (header plus 32 rows): 288 by 264. The 2048-colour mode has 64 colours per row, so 68 ×
// 8 = 544 wide.
TEST_F(CramViewerTest, TitleAndClientSizeFollowTheModeWithEightPixelCellsByDefault) {
    const ModeCase cases[] = {
        {0x0000, "VDP2 Color RAM 16bit 1024color mode", 288, 264},
        {0x1000, "VDP2 Color RAM 16bit 2048color mode", 544, 264},
        {0x2000, "VDP2 Color RAM 32bit 1024color mode", 288, 264},
        {0x3000, "VDP2 Color RAM 32bit 1024color mode", 288, 264},
        {0xCFFF, "VDP2 Color RAM 16bit 1024color mode", 288, 264},  // only bits 12-13 count
    };
    for (const ModeCase& c : cases) {
        vdp2.reg[7].store(c.reg_0e);
        const int w = w3_cram_window();
        EXPECT_GT(w, 0);
        EXPECT_EQ(hWnd_w3.load(), w);
        EXPECT_EQ(port_.titles.back(), c.title) << std::hex << c.reg_0e;
        EXPECT_EQ(port_.sizes.back(), std::make_pair(c.width, c.height)) << std::hex << c.reg_0e;
    }
    EXPECT_EQ(vdp2.font_size_x, 8u);
    EXPECT_EQ(vdp2.font_size_y, 8u);
}

// The cell side comes from `font_size_x` alone: 36 × 10 = 360 and 33 × 10 = 330. `font_size_y` is
// overwritten to match.
TEST_F(CramViewerTest, CellsAreFontSizeXSquareWhateverFontSizeYSays) {
    ini("[system]\nfont_size_x=10\nfont_size_y=20\n");
    w3_cram_window();
    EXPECT_EQ(port_.sizes.back(), std::make_pair(360, 330));
    EXPECT_EQ(vdp2.font_size_x, 10u);
    EXPECT_EQ(vdp2.font_size_y, 10u);
}

// Each case gives the expected cell side and whether the console should note the fallback. Both
// ends, 1 and 64, are taken as given.
TEST_F(CramViewerTest, FontSizesOutsideOneToSixtyFourFallBackToEight) {
    const struct {
        const char* value;
        int cell;
        bool message;
    } cases[] = {{"0", 8, true}, {"1", 1, false}, {"64", 64, false}, {"65", 8, true}, {"100000", 8, true},
                 {"-3", 8, true}};
    for (const auto& c : cases) {
        ini(std::string("[system]\nfont_size_x=") + c.value + "\n");
        con.capture_begin();
        w3_cram_window();
        const std::string out = con.capture_end();
        // For example, "65" falls back to 8 and gives 288 by 264, while "1" gives a 36 by 33
        // client area.
        EXPECT_EQ(port_.sizes.back(), std::make_pair(36 * c.cell, 33 * c.cell)) << c.value;
        EXPECT_EQ(out.find("colour RAM viewer uses 8") != std::string::npos, c.message) << c.value << out;
    }
}

// With 5-pixel cells the paint draws 33 texts (the header and one label per row) and 1024 squares.
// A row label is the hex number of the row's first entry, row r × 32, so row 31 reads 03E0.
TEST_F(CramViewerTest, PaintDrawsHeaderLabelsAndOneSquarePerColour) {
    ini("[system]\nfont_size_x=5\n");
    const int w = w3_cram_window();
    RecordingCanvas c = paint(w);
    ASSERT_EQ(c.texts.size(), 33u);
    EXPECT_EQ(c.texts[0].text, "    0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(c.texts[0].x, 0);
    EXPECT_EQ(c.texts[0].y, 0);
    EXPECT_EQ(c.texts[0].cw, 5);
    EXPECT_EQ(c.texts[0].ch, 5);
    EXPECT_EQ(c.texts[1].text, "0000");
    EXPECT_EQ(c.texts[2].text, "0020");
    EXPECT_EQ(c.texts[32].text, "03E0");
    EXPECT_EQ(c.texts[32].y, 32 * 5);
    ASSERT_EQ(c.fills.size(), 1024u);
    // Entry r x 32 + c at column c + 4, row r + 1.
    for (int e : {0, 1, 31, 32, 500, 1023}) {
        const Fill& f = c.fills[size_t(e)];
        // For entry 500: column 500 % 32 = 20, so x = 5 × 24 = 120; row 500 / 32 = 15, so y = 5 ×
        // 16 = 80.
        EXPECT_EQ(f.x, 5 * (e % 32 + 4)) << e;
        EXPECT_EQ(f.y, 5 * (e / 32 + 1)) << e;
        EXPECT_EQ(f.w, 5);
        EXPECT_EQ(f.h, 5);
        EXPECT_EQ(f.r, vdp2.palc[e][0]);
        EXPECT_EQ(f.g, vdp2.palc[e][1]);
        EXPECT_EQ(f.b, vdp2.palc[e][2]);
    }
}

// The mode is read again at paint time, not kept from the open. A 2048-colour paint has 64 entries
// per row, labels step by 0x40 (row 31 is 0x7C0), and entry 2047 sits at column 63 + 4 = 67.
TEST_F(CramViewerTest, EachPaintReadsTheModeAgain) {
    const int w = w3_cram_window();  // opened in a 1024-colour mode
    vdp2.reg[7].store(0x1000);
    RecordingCanvas c = paint(w);
    EXPECT_EQ(c.texts[0].text, "    0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(c.texts[1].text, "0000");
    EXPECT_EQ(c.texts[2].text, "0040");
    EXPECT_EQ(c.texts[32].text, "07C0");
    ASSERT_EQ(c.fills.size(), 2048u);
    EXPECT_EQ(c.fills[2047].x, 8 * 67);
    EXPECT_EQ(c.fills[2047].b, vdp2.palc[2047][2]);
    EXPECT_EQ(port_.sizes.back(), std::make_pair(288, 264));  // the size stays as opened
}

// Each call opens another window. `hWnd_w3` holds the newest number and is cleared only when that
// same window closes.
TEST_F(CramViewerTest, EveryUseOpensAFurtherWindow) {
    const int a = w3_cram_window(), b = w3_cram_window();
    EXPECT_NE(a, b);
    EXPECT_EQ(hWnd_w3.load(), b);
    port_.closed(a);  // closing an older one leaves the last one's number
    EXPECT_EQ(hWnd_w3.load(), b);
    port_.closed(b);
    EXPECT_EQ(hWnd_w3.load(), 0);
}

// A refused window shows one error box, returns 0, and leaves `hWnd_w3` at 0. The next call still
// opens normally.
TEST_F(CramViewerTest, AWindowThatCannotBeMadeShowsItsBoxAndTheProgramGoesOn) {
    port_.refuse = true;
    EXPECT_EQ(w3_cram_window(), 0);
    EXPECT_EQ(hWnd_w3.load(), 0);
    ASSERT_EQ(port_.boxes.size(), 1u);
    EXPECT_EQ(port_.boxes[0].first, "TORVANE W3\nWindowの作成に失敗しました");
    EXPECT_EQ(port_.boxes[0].second, "ERROR");
    port_.refuse = false;
    EXPECT_GT(w3_cram_window(), 0);
}

}  // namespace
