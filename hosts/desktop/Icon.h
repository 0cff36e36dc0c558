// The window icon: the generated application icon from the asset folder, or one drawn in code when
// there is none (the demo application runs without assets). Main thread.
#pragma once

struct SDL_Surface;

namespace desktop {

/// A 64 × 64 icon surface (the caller frees it with SDL_FreeSurface); null if SDL can't make one.
SDL_Surface* makeIcon();

/// The 64-pixel application icon from the asset folder ("icons/sorvella-64.png"), else `makeIcon()`.
SDL_Surface* loadIcon();

}  // namespace desktop
