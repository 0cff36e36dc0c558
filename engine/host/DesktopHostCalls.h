// Host calls on desktop: a registry of what the desktop host does for each host method (there is
// no JVM). The standard set saves the shared picture into the user's pictures folder and logs the
// advertisement and promotion requests. Game thread only.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/host/HostCalls.h"

namespace engine {

class DesktopHostCalls : public HostCalls {
 public:
  /// What a method does; `text` is the String argument, empty for methods without one.
  using Method = std::function<void(const std::string& text)>;

  /// Registers (or replaces) a method. An empty class name matches the method in any class.
  /// Signatures are not compared: the shared check in HostCalls already fits them to the call.
  void registerMethod(const std::string& className, const std::string& method, Method fn);
  void unregisterMethod(const std::string& className, const std::string& method);

 protected:
  bool invoke(const HostCall& call, std::string& why) override;

 private:
  std::map<std::pair<std::string, std::string>, Method> methods_;
};

/// Registers the desktop host's behaviour for the host methods the game calls.
void installDesktopHostMethods(DesktopHostCalls& calls);

/// The desktop registry used when no JVM is present, with the standard methods installed.
DesktopHostCalls& desktopHostCalls();

/// Copies a picture into picturesFolderInUse() under a time-stamped name and logs the new path.
/// Returns it, or "" after one log line. Copies are whole or not there: written through a temporary
/// file beside them and renamed (engine/core/AtomicFile.h).
std::string copyToPicturesFolder(const std::string& source);

/// The user's pictures folder as desktops name it: $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line
/// of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), else ~/Pictures; "" without HOME.
std::string userPicturesDir();

/// The pictures folder a user-dirs.dirs text names ("$HOME/..." or an absolute path in double
/// quotes), with `home` for $HOME; "" when it names none.
std::string picturesDirFromUserDirs(const std::string& text, const std::string& home);
/// Copies a picture into `folder` (made if missing) as "Sorvella_N.png", N the first number from 1
/// not taken, and logs the new path: the same run gives the same names. An empty file at a name
/// (what a copy killed mid-way once left) counts as free. Returns the path, or "" after one log
/// line.
std::string copyToNumberedPicture(const std::string& source, const std::string& folder);

/// Where copyToPicturesFolder() puts pictures: the folder set below, else userPicturesDir(); ""
/// when none can be found.
std::string picturesFolderInUse();
/// At start: removes the temporary files that copies cut short left in `folder` (one log line
/// each); how many.
int removeCutShortPictureCopies(const std::string& folder);

/// Where copyToPicturesFolder() puts pictures from now on; "" goes back to the user's folder.
/// Headless runs point it inside their writable directory, which is all they may write to.
void setPicturesFolder(const std::string& dir);

}  // namespace engine
