// The two ways to run the game: headless and in a window.
#pragma once

#include "app/options.h"

/// Exit 0 when the run ends, 2 on an unknown room, kind or a bad script.
int run_headless(const Options& options);
/// Exit 0 when the player quits, 1 when no window can be opened.
int run_window(const Options& options);
