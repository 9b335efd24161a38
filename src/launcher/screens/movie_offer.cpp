#include "screens/movie_offer.h"

#include "config/settings.h"

// Until the screen is drawn, an offer that would be shown is answered with its focused button, no.
void OfferMovies() {
  if (LaunchSettings.version != CdRom || LaunchSettings.moviesZipAbsent == 1) return;
  LaunchSettings.movieAnswer = 2;
}
