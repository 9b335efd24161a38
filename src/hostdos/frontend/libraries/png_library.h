// libpng, loaded when the first PNG file is written (frontend/libraries/png_library.cpp).
#pragma once

#include <string>

namespace hostdos::frontend {

// "" once libpng and every function the PNG writer calls are there; else why not.
std::string PngLibraryProblem();

}  // namespace hostdos::frontend
