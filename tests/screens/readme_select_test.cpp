// The README tells a new player how long the select screens wait: the countdown it names is the one
// the screen shows.
#include <gtest/gtest.h>

#include <string>

#include "select_fixture.h"
#include "support/readme.h"

namespace kro {
namespace {

constexpr int32_t both_players = 3;
constexpr int32_t first_grid_mode = 0;  // the mode select's limit is the grid's
constexpr int32_t versus_mode = 4;      // a page-browser mode

// The seconds the song select's countdown first shows in a play mode, with both players in.
int32_t first_countdown(int32_t play_mode) {
    test::SelectRig rig;
    rig.start(both_players, 2, play_mode);
    rig.open_songs();
    return rig.screen.seconds_left;
}

TEST(ReadmeSelect, TheCountdownIsTheScreens) {
    const std::string grid = std::to_string(first_countdown(first_grid_mode));
    const std::string pages = std::to_string(first_countdown(versus_mode));
    const std::string sentence = "countdown at the top right runs from " + grid + " (" + pages + " in the page browser)";
    EXPECT_NE(test::flowing(test::readme()).find(sentence), std::string::npos) << "README.md does not say: " << sentence;
}

}  // namespace
}  // namespace kro
