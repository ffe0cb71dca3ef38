// A started SDL with the dummy drivers and an offscreen canvas, and pixel helpers for the SDL tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "sdl/sdl_backends.h"

namespace sdl_test {

/// SDL runs on its dummy video and audio drivers, so the tests need no display or sound card.
class SdlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        runtime_ = new sdl::SdlRuntime();
    }
    static void TearDownTestSuite() {
        delete runtime_;
        runtime_ = nullptr;
    }
    static sdl::SdlRuntime& runtime() { return *runtime_; }

private:
    static inline sdl::SdlRuntime* runtime_ = nullptr;
};

/// Adds an offscreen canvas with a cleared frame.
class CanvasTest : public SdlTest {
protected:
    void SetUp() override {
        std::string error;
        canvas = sdl::SdlCanvas::open_offscreen(error);
        ASSERT_TRUE(canvas) << error;
        canvas->begin_frame();
    }
    void TearDown() override { canvas.reset(); }

    engine::Color at(int x, int y) {
        engine::Color c{1, 2, 3};
        EXPECT_TRUE(canvas->read_pixel(x, y, c)) << "pixel " << x << "," << y << " is off the screen";
        return c;
    }
    bool is_black(int x, int y) { return at(x, y) == engine::c_black; }

    /// Bounding box of the pixels in [x0, x1) x [y0, y1) that are not black; false when all are.
    bool lit_box(int x0, int y0, int x1, int y1, int& l, int& t, int& r, int& b) {
        l = t = 1 << 30;
        r = b = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!is_black(x, y)) {
                    l = std::min(l, x);
                    t = std::min(t, y);
                    r = std::max(r, x + 1);
                    b = std::max(b, y + 1);
                }
        return r >= 0;
    }

    std::unique_ptr<sdl::SdlCanvas> canvas;
};

inline bool near(engine::Color a, engine::Color b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

inline std::string str(engine::Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

}  // namespace sdl_test
