// The weapons' attack routines gathered for the fighter kind.
#pragma once

#include "fighters/ataques.h"

/// Every style's player routine and the two beam openers; the same table for every game.
const Ataques& ataques_de_armas();
