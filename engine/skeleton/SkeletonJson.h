// Reader for skeleton JSON files, from the 2.x object skins to the 4.2 `inherit` keys: bones, slots,
// skins (region and mesh attachments), events and animations. Pure: reads text, touches no file
// and no global state, so any thread may call it.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/skeleton/SkeletonData.h"

namespace engine::skel {

/// Skeleton JSON text parsed but not yet read into skeleton data: the costly half of reading
/// (most of it), which a host may do ahead, while nothing else is going on.
class SkeletonDocument;
/// Parses the text; null when it is not valid JSON (readSkeletonJson of the text says why).
std::shared_ptr<const SkeletonDocument> parseSkeletonJson(std::string_view text);
/// As readSkeletonJson below, from text parsed ahead.
std::shared_ptr<SkeletonData> readSkeletonJson(const SkeletonDocument& document,
                                               std::shared_ptr<const Atlas> atlas, float scale,
                                               std::string* error);

/// Reads skeleton JSON text. Region and mesh attachments take their pictures from `atlas`, and a
/// picture the atlas lacks is an error; with a null atlas they get no picture (for tools that need
/// only bones and animations). Positions and lengths are multiplied by `scale`.
/// Returns null and a one-line reason in `error` when the text is malformed.
std::shared_ptr<SkeletonData> readSkeletonJson(std::string_view text,
                                               std::shared_ptr<const Atlas> atlas, float scale,
                                               std::string* error);

}  // namespace engine::skel
