// The asset folder and the writable directory live in the core (textures need them too):
// setAssetRoot/assetPath and setWritableDir/writablePath are declared in engine/core/Paths.h.
#pragma once
#include "engine/core/Paths.h"
