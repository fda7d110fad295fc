// View CRAM from the display window's menu on the offscreen platform: each use opens a
// further viewer window, titled by the colour RAM mode, of font_size_x square cells;
// the colour at the centre of chosen cells is read from a grab of the window.
#include <algorithm>
#include <string>
#include <vector>

#include <QPalette>

#include "menu_fixture.h"
#include "monitor/cram_viewer.h"
#include "vdp2/vdp2.h"

namespace {

class ViewCramTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        for (int i = 0; i < 4096; ++i) {
            vdp2.palc[i][0] = uint8_t(i * 7);
            vdp2.palc[i][1] = uint8_t(0x20 + (i >> 5) * 3);
            vdp2.palc[i][2] = uint8_t(0x81 ^ (i >> 4));
        }
        vdp2.reg[7].store(0);
    }
    void TearDown() override {
        vdp2.reg[7].store(0);
        MenuFixture::TearDown();
    }
    PlainWindow* open_viewer() {
        trigger({"&Option", "vdp&2", "View CRAM"});
        settle();
        return port->window(hWnd_w3.load());
    }
    static QRgb palc_rgb(int e) { return qRgb(vdp2.palc[e][0], vdp2.palc[e][1], vdp2.palc[e][2]); }
    // The colour at the centre of the square of colour e (s squares per row, cell pixels).
    static QRgb centre(const QImage& img, int e, int s, int cell) {
        const int x = cell * (e % s + 4) + cell / 2, y = cell * (e / s + 1) + cell / 2;
        return img.pixel(x, y) | 0xFF000000u;
    }
};

TEST_F(ViewCramTest, OpensAWindowTitledByTheModeWithASquareOfEachColour) {
    open_display();
    PlainWindow* w = open_viewer();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("VDP2 Color RAM 16bit 1024color mode"));
    EXPECT_EQ(w->size(), QSize(288, 264));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    const QImage img = w->grab().toImage();
    ASSERT_EQ(img.size(), QSize(288, 264));
    for (int e : {0, 1, 31, 32, 33, 517, 992, 1023}) EXPECT_EQ(centre(img, e, 32, 8), palc_rgb(e)) << e;

    // The row labels and the header are drawn in the button text colour on the face.
    const QRgb face = w->palette().color(QPalette::Button).rgb();
    int label_ink = 0, header_ink = 0;
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 32; ++x) label_ink += (img.pixel(x, y) | 0xFF000000u) != face;
    for (int y = 0; y < 8; ++y)
        for (int x = 32; x < 288; ++x) header_ink += (img.pixel(x, y) | 0xFF000000u) != face;
    EXPECT_GT(label_ink, 0);
    EXPECT_GT(header_ink, 0);
    EXPECT_EQ(img.pixel(0, 0) | 0xFF000000u, face);  // the header's first four columns are blank
}

// The header line at the window's top shows whole: its first pixel row is blank and
// its digits lie in the rows below, inside their own line.
TEST_F(ViewCramTest, TheHeaderShowsWholeBelowTheTopEdge) {
    open_display();
    for (int cell : {8, 12}) {
        SCOPED_TRACE(cell);
        ini("[system]\nfont_size_x=" + std::to_string(cell) + "\n");
        PlainWindow* w = open_viewer();
        ASSERT_NE(w, nullptr);
        const QImage img = w->grab().toImage();
        const QRgb face = w->palette().color(QPalette::Button).rgb();
        std::vector<int> ink(size_t(cell), 0);  // header ink per pixel row, over the digit columns
        for (int y = 0; y < cell; ++y)
            for (int x = 4 * cell; x < img.width(); ++x) ink[size_t(y)] += (img.pixel(x, y) | 0xFF000000u) != face;
        EXPECT_EQ(ink[0], 0);
        EXPECT_GT(*std::max_element(ink.begin() + 1, ink.end()), 0);
    }
}

TEST_F(ViewCramTest, TheTwoThousandColourModeHasSixtyFourSquaresPerRow) {
    ini("[system]\nfont_size_x=6\nfont_size_y=30\n");
    vdp2.reg[7].store(0x1000);
    open_display();
    PlainWindow* w = open_viewer();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("VDP2 Color RAM 16bit 2048color mode"));
    EXPECT_EQ(w->size(), QSize(6 * 68, 6 * 33));
    const QImage img = w->grab().toImage();
    for (int e : {0, 63, 64, 1000, 2047}) EXPECT_EQ(centre(img, e, 64, 6), palc_rgb(e)) << e;
}

TEST_F(ViewCramTest, EveryUseOpensAFurtherWindowAndEachPaintsItsOwnGrid) {
    ini("[system]\nfont_size_x=12\n");
    vdp2.reg[7].store(0x2000);
    open_display();
    PlainWindow* a = open_viewer();
    const int first = hWnd_w3.load();
    PlainWindow* b = open_viewer();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(hWnd_w3.load(), first);
    for (PlainWindow* w : {a, b}) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("VDP2 Color RAM 32bit 1024color mode"));
        EXPECT_FALSE(w->windowIcon().isNull());
        EXPECT_EQ(w->size(), QSize(432, 396));
        EXPECT_EQ(centre(w->grab().toImage(), 700, 32, 12), palc_rgb(700));
    }
    // A colour changed since shows at the next paint.
    vdp2.palc[700][0] = 0x12, vdp2.palc[700][1] = 0x34, vdp2.palc[700][2] = 0x56;
    EXPECT_EQ(centre(a->grab().toImage(), 700, 32, 12), qRgb(0x12, 0x34, 0x56));
    // Closing one leaves the other.
    a->close();
    settle();
    EXPECT_TRUE(b->isVisible());
}

}  // namespace
