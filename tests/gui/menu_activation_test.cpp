// Activating the display window acquires the input devices; switching to another window
// unacquires them and releases every key, so no key sticks.
#include <QWidget>

#include "host/keys.h"
#include "menu_fixture.h"

namespace {

using MenuActivationTest = MenuFixture;

TEST_F(MenuActivationTest, ActivationAcquiresAndDeactivationUnacquiresTheKeyboard) {
    std::vector<bool> seen;
    port->on_activate = [&seen](bool active) {
        seen.push_back(active);
        w1_activate(active);
    };
    build();
    QWidget other;
    other.show();
    settle();

    QApplication::setActiveWindow(port->display());
    settle();
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.back());
    EXPECT_TRUE(di_acquired(0));
    EXPECT_EQ(di_slot_kind(0), DEV_KEYBOARD);
    EXPECT_TRUE(di_acquired(1));  // the mouse too
    keys_set(KEY_A, true);
    uint8_t state[KEYBOARD_STATE_SIZE];
    ASSERT_TRUE(di_get_state(0, state, sizeof state));
    EXPECT_EQ(state[KEY_A], KEY_HELD);

    QApplication::setActiveWindow(&other);
    settle();
    EXPECT_FALSE(seen.back());
    EXPECT_FALSE(di_acquired(0));
    EXPECT_FALSE(di_acquired(1));
    EXPECT_FALSE(di_get_state(0, state, sizeof state));
    EXPECT_EQ(keys_get(KEY_A), 0);  // released, so it does not stick

    QApplication::setActiveWindow(port->display());
    settle();
    EXPECT_TRUE(di_acquired(0));
    ASSERT_TRUE(di_get_state(0, state, sizeof state));
    EXPECT_EQ(state[KEY_A], 0);
}

}  // namespace
