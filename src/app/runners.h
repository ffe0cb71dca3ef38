// The two ways to run the game: headless and in a window.
#pragma once

#include <cstdio>
#include <functional>

#include "app/options.h"

/// Exit 0 when the run ends, 2 on an unknown room, kind, a bad script or level file.
int run_headless(const Options& options);

/// How a window run is driven: the player's clock and screen, or a test's.
struct WindowDriver {
    /// Called before each frame polls its events, with the frame's number: tests push SDL events here.
    std::function<void(long frame)> before_frame;
    /// Called once the frame is shown, before the wait for the next: a benchmark times frames here.
    std::function<void(long frame)> after_frame;
    /// Frames follow the clock, 30 a second; a test runs them as fast as they come.
    bool paced = true;
    /// Where --dump-at and --dump-every write.
    std::FILE* dumps = stdout;
};

/// Exit 0 when the player quits or --frames have run, 1 when no window can be opened, 2 on an
/// unknown room, a bad level file or a recording that cannot be written.
int run_window(const Options& options, const WindowDriver& driver = {});

/// --check-level: the level check's figures as one JSON line on stdout. Exit 0 when the level was
/// played, 1 when it has fewer than two spawn markers, 2 when the file is missing or not a level.
int run_check(const Options& options);
