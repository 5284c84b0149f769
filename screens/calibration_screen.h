#pragma once
// The audio calibration screen: the user taps along with a click track at 100 beats per minute and
// twenty taps become one offset in ms with a verdict on whether they were steady enough to trust.
// The engine only draws it; the host plays the click track and reads the action and the value.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

namespace kro {

inline constexpr int32_t calibration_no_action = 0;
inline constexpr int32_t calibration_use_value = 1;
inline constexpr int32_t calibration_cancelled = 2;

class CalibrationScreen {
public:
    void start(int32_t value, bool spanish, const Texture& atlas);
    // A tap at t ms since the click track's start.
    void record_tap(double t);
    // A mouse click in logical coordinates.
    void click(float x, float y);
    void cancel() { action_ = calibration_cancelled; }
    void draw(DrawList& list);

    // The click track plays while taps are being collected and nothing has been chosen.
    bool wants_click_track() const { return !finished_ && action_ == calibration_no_action; }
    int32_t value() const { return value_; }
    int32_t action() const { return action_; }
    bool finished() const { return finished_; }
    int32_t offset() const { return offset_; }
    bool valid() const { return valid_; }
    const std::vector<double>& taps() const { return taps_; }

private:
    int32_t value_ = 0;
    bool spanish_ = false;
    Texture atlas_;
    std::vector<double> taps_;  // phases in ms, 0 <= phase < 600, in arrival order
    bool finished_ = false;
    int32_t offset_ = 0;
    bool valid_ = false;
    int32_t action_ = calibration_no_action;
    std::string text_;  // composed lines, built in place each frame
};

}  // namespace kro
