// The offer to install the game's movies for one run.
#pragma once

void OfferMovies();
