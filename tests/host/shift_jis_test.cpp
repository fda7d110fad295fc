// Shift-JIS bytes as UTF-8 terminal text: the characters of code page 932 and the width
// of the text, measured as the C library measures it in a UTF-8 locale.
#include <gtest/gtest.h>

#include <cwchar>
#include <locale.h>
#include <string>
#include <thread>
#include <vector>

#include "host/shift_jis.h"

namespace {

// The calling thread in the C library's UTF-8 locale while it lives.
class Utf8Locale {
public:
    Utf8Locale() : loc_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0))) {
        if (loc_) old_ = uselocale(loc_);
    }
    ~Utf8Locale() {
        if (loc_) {
            uselocale(old_);
            freelocale(loc_);
        }
    }
    bool ok() const { return loc_ != locale_t(0); }

private:
    locale_t loc_;
    locale_t old_ = locale_t(0);
};

// Terminal cells of a UTF-8 text, or -1 when it is no valid UTF-8 or holds a character
// without a width.
int text_cells(const std::string& s) {
    std::mbstate_t state{};
    const char* p = s.data();
    size_t left = s.size();
    int total = 0;
    while (left > 0) {
        wchar_t wc;
        const size_t n = std::mbrtowc(&wc, p, left, &state);
        if (n == size_t(-1) || n == size_t(-2) || n == 0) return -1;
        const int w = wcwidth(wc);
        if (w < 0) return -1;
        total += w;
        p += n;
        left -= n;
    }
    return total;
}

std::vector<char32_t> all_pairs() {
    std::vector<char32_t> table(0x10000);
    for (unsigned code = 0; code < 0x10000; ++code) table[code] = shift_jis::pair_char(uint8_t(code >> 8), uint8_t(code));
    return table;
}

TEST(ShiftJis, PairCharacters) {
    struct Case {
        uint8_t lead, trail;
        char32_t c;
    } const cases[] = {
        {0x82, 0xA0, U'あ'},    {0x81, 0x40, U'\u3000'}, {0x88, 0x9F, U'亜'}, {0xEA, 0xA4, U'熙'},
        {0x81, 0x5F, U'＼'},    // code page 932's own: plain Shift-JIS has the reverse solidus
        {0x81, 0x60, U'～'},    {0x87, 0x40, U'①'},      {0xFC, 0x4B, U'黑'},  // NEC and IBM extensions
        {0x85, 0x40, 0},        // unassigned row
        {0xF0, 0x40, 0},        {0xF9, 0xFC, 0},        // user-defined area
        {0x82, 0x7F, 0},        {0x82, 0x3F, 0},        {0x82, 0xFD, 0},        // no trail byte
        {0xA0, 0x40, 0},        {0x41, 0x40, 0},        {0xFD, 0x40, 0},        // no lead byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(uint32_t(shift_jis::pair_char(c.lead, c.trail)), uint32_t(c.c))
            << std::hex << unsigned(c.lead) << " " << unsigned(c.trail);
}

TEST(ShiftJis, EveryCharacterTakesTheCellsTheCLibraryGivesIt) {
    Utf8Locale utf8;
    if (!utf8.ok()) GTEST_SKIP() << "no C.UTF-8 locale";
    int characters = 0;
    const std::vector<char32_t> table = all_pairs();
    for (unsigned code = 0; code < 0x10000; ++code) {
        const char32_t c = table[code];
        if (c == 0) continue;
        ++characters;
        EXPECT_EQ(shift_jis::cells(c), wcwidth(wchar_t(c))) << std::hex << code << " U+" << uint32_t(c);
    }
    EXPECT_GT(characters, 7000);  // code page 932 is there
    for (char32_t k = 0xFF61; k <= 0xFF9F; ++k) EXPECT_EQ(wcwidth(wchar_t(k)), 1);  // the half-width katakana
}

// Every two bytes, repeated over a line: valid UTF-8, one cell per byte.
TEST(ShiftJis, EveryLineIsValidUtf8OfOneCellPerByte) {
    Utf8Locale utf8;
    if (!utf8.ok()) GTEST_SKIP() << "no C.UTF-8 locale";
    for (unsigned code = 0; code < 0x10000; ++code) {
        uint8_t line[16];
        for (size_t x = 0; x < 16; ++x) line[x] = uint8_t(x % 2 ? code : code >> 8);
        for (size_t count : {size_t(16), size_t(15), size_t(1)}) {
            const std::string s = shift_jis::text(line, count);
            ASSERT_EQ(text_cells(s), int(count)) << std::hex << code << " over " << std::dec << count << ": " << s;
        }
    }
}

TEST(ShiftJis, ThreadsConvertAtTheSameTime) {
    const std::vector<char32_t> expected = all_pairs();
    std::vector<std::vector<char32_t>> got(4);
    std::vector<std::thread> threads;
    for (auto& g : got) threads.emplace_back([&g] { g = all_pairs(); });
    for (auto& t : threads) t.join();
    for (const auto& g : got) EXPECT_TRUE(g == expected);
}

}  // namespace
