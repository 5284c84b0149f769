// The README tells a new player how long the select screens wait: the countdown it names is the one
// the screen shows.
#include <gtest/gtest.h>

#include <string>

#include "select_fixture.h"
#include "support/readme.h"

namespace kro {
namespace {

// The seconds the song select's countdown first shows in a play mode (the mode select's limit is
// the grid's).
int32_t first_countdown(int32_t play_mode) {
    test::SelectRig rig;
    rig.start(3, 2, play_mode);
    rig.open_songs();
    return rig.screen.seconds_left;
}

TEST(ReadmeSelect, TheCountdownIsTheScreens) {
    const std::string grid = std::to_string(first_countdown(0));
    const std::string pages = std::to_string(first_countdown(4));
    const std::string sentence = "countdown at the top right runs from " + grid + " (" + pages + " in the page browser)";
    EXPECT_NE(test::flowing(test::readme()).find(sentence), std::string::npos) << "README.md does not say: " << sentence;
}

}  // namespace
}  // namespace kro
