// Advert's configuration record. The game-data file holds it, so it is defined with the game
// data (data/ad_config.hpp); the advertising code reaches it here or there.
#pragma once
#include "data/ad_config.hpp"
