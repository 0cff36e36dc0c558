/*
 * Switches the asset root to a new temporary folder while a TestAssetFolder lives, then deletes
 * the folder and restores the root it found, so overlapping folders must be destroyed in reverse
 * order of creation.
 */
#include "engine/testing/TestPictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {
std::atomic<int> gFolders{0};
}

TestAssetFolder::TestAssetFolder() : previousRoot_(assetRoot()) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  // The process id separates test processes running at once; the counter separates folders within
  // one process.
  std::filesystem::path dir = base / ("sorvella-test-" + std::to_string(::getpid()) + "-" +
                                      std::to_string(gFolders.fetch_add(1)));
  // A process id can come round again, so leftovers under the same name are cleared first.
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  if (ec) log("TestAssetFolder: %s could not be made: %s", dir.c_str(), ec.message().c_str());
  dir_ = dir.string();
  setAssetRoot(dir_);
}

TestAssetFolder::~TestAssetFolder() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
  setAssetRoot(previousRoot_);
}

bool TestAssetFolder::addPicture(const std::string& name, int width, int height, Color4B fill) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, fill.r, fill.g, fill.b, fill.a));
  std::string path = dir_ + "/" + name;
  std::error_code ec;
  // Lets a name carry subfolders; the error is ignored because saving then fails and gives false.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

bool TestAssetFolder::addFile(const std::string& name, const std::string& bytes) {
  std::ofstream f(dir_ + "/" + name, std::ios::binary);
  f << bytes;
  return static_cast<bool>(f);
}

}  // namespace engine
