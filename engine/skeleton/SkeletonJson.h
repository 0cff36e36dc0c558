// Reader for skeleton JSON files, from the 2.x object skins to the 4.2 `inherit` keys: bones, slots,
// skins (region and mesh attachments), events and animations. Pure: reads text, touches no file
// and no global state, so any thread may call it.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/skeleton/SkeletonData.h"

namespace engine::skel {

/// Reads skeleton JSON text. Region and mesh attachments take their pictures from `atlas`, and a
/// picture the atlas lacks is an error; with a null atlas they get no picture (for tools that need
/// only bones and animations). Positions and lengths are multiplied by `scale`.
/// Returns null and a one-line reason in `error` when the text is malformed.
std::shared_ptr<SkeletonData> readSkeletonJson(std::string_view text,
                                               std::shared_ptr<const Atlas> atlas, float scale,
                                               std::string* error);

}  // namespace engine::skel
