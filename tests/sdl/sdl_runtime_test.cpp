// Starting SDL's video: the display check and its reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "sdl_fixture.h"

namespace {

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    // The old value is copied into a string before the change, because setenv may invalidate the
    // pointer from getenv. A null value removes the variable, while "" leaves it set but empty.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as the string literals here
    // do.
    const char* name_;
    // Without a value the variable was unset before, which is not the same as set to an empty
    // string.
    std::optional<std::string> old_;
};

TEST(SdlRuntime, NoDisplayIsAClearError) {
    // The driver variable is cleared too, since a chosen driver needs no display. The guards are
    // declared before the runtime, so it is gone before the environment is restored.
    EnvVar d("DISPLAY", nullptr), w("WAYLAND_DISPLAY", nullptr), v("SDL_VIDEODRIVER", nullptr);
    sdl::SdlRuntime runtime;
    std::string error;
    EXPECT_FALSE(runtime.start_video(error));
    EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;
}

TEST(SdlRuntime, AnEmptyDisplayIsNoDisplay) {
    EnvVar d("DISPLAY", ""), w("WAYLAND_DISPLAY", ""), v("SDL_VIDEODRIVER", nullptr);
    sdl::SdlRuntime runtime;
    std::string error;
    EXPECT_FALSE(runtime.start_video(error));
    EXPECT_FALSE(error.empty());
}

TEST(SdlRuntime, AChosenDriverNeedsNoDisplay) {
    EnvVar d("DISPLAY", nullptr), w("WAYLAND_DISPLAY", nullptr), v("SDL_VIDEODRIVER", "dummy");
    sdl::SdlRuntime runtime;
    std::string error;
    EXPECT_TRUE(runtime.start_video(error)) << error;
}

TEST(SdlRuntime, OffscreenCanvasNeedsNoDisplay) {
    EnvVar d("DISPLAY", nullptr), w("WAYLAND_DISPLAY", nullptr), v("SDL_VIDEODRIVER", nullptr);
    sdl::SdlRuntime runtime;
    std::string error;
    // The runtime above is never started here: the offscreen canvas must open and draw without it.
    auto canvas = sdl::SdlCanvas::open_offscreen(error);
    ASSERT_TRUE(canvas) << error;
    canvas->begin_frame();
    canvas->rectangle(0, 0, 10, 10, engine::Color{10, 20, 30}, 1, false);
    engine::Color c;
    ASSERT_TRUE(canvas->read_pixel(5, 5, c));
    EXPECT_EQ(c, (engine::Color{10, 20, 30}));
}

}  // namespace
