// Building a game from the command line's options: its configuration, its level, its recording.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/game.h"
#include "engine/record.h"
#include "engine/script.h"

engine::GameConfig config_from(const Options& o);
/// The language: --lang, else the environment's.
std::unique_ptr<engine::Platform> platform_from(const Options& o);

/// Fills in what the command line leaves open from a recorded script's header; the command line wins.
void apply_header(Options& o, const engine::Script::Header& h);

/// Reads the --level file into `o.level_text`. False with a reason when it is missing, unreadable,
/// empty or not a level; this needs no game, so the window need not open to say so.
bool read_level(Options& o, std::string& error);

/// Wraps `input` in a recorder writing to --record, headed with what replays this run.
/// Null with a reason when the file cannot be written.
std::unique_ptr<engine::RecordingInput> record_into(const Options& o, const engine::GameConfig& config,
                                                    const engine::Platform& platform,
                                                    std::unique_ptr<engine::Input> input, std::string& error);

/// Readies the room the run starts in (the level's room when a level is played) and returns its
/// name; empty with a reason when the room is unknown or the level malformed.
std::string first_room(engine::Game& game, const Options& o, std::string& error);

/// Writes the state dump of frame `f` to `out` when --dump-at or --dump-every ask for it.
void dump_if_asked(engine::Game& game, const Options& o, long f, std::FILE* out);

/// Prints each web address the game opened since the last call as a dump line of its own,
/// {"frame":N,"open_url":"ADDRESS"}; `printed` counts those already printed.
void print_opened_urls(engine::Game& game, long f, size_t& printed, std::FILE* out);
