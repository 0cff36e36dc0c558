// The window icon, drawn in code so the window has one even before any asset exists. Main thread.
#pragma once

struct SDL_Surface;

namespace desktop {

/// A 64 × 64 icon surface (the caller frees it with SDL_FreeSurface); null if SDL can't make one.
SDL_Surface* makeIcon();

}  // namespace desktop
