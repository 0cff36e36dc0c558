// Small picture files made on the fly for tests: a folder under the system's temporary directory
// that becomes the asset folder, and PNG files of one colour written into it. Game thread only.
#pragma once
#include <string>

#include "engine/core/Types.h"

namespace engine {

/// A fresh, empty asset folder for one test; set as the asset root. Removed by the destructor, which
/// puts the previous asset root back.
class TestAssetFolder {
 public:
  TestAssetFolder();
  ~TestAssetFolder();
  TestAssetFolder(const TestAssetFolder&) = delete;
  TestAssetFolder& operator=(const TestAssetFolder&) = delete;
  const std::string& path() const { return dir_; }
  /// Writes `name` (a PNG of `width` × `height` pixels of one colour); false if it can't be written.
  bool addPicture(const std::string& name, int width, int height, Color4B fill = {255, 255, 255, 255});
  /// Writes a file with arbitrary bytes (e.g. a broken picture).
  bool addFile(const std::string& name, const std::string& bytes);

 private:
  std::string dir_;
  std::string previousRoot_;
};

}  // namespace engine
