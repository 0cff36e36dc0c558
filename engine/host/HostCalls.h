// Calls from the game into the host application (advertisements, promotion, sharing, language):
// static methods looked up by class, name and JNI signature. A method the host lacks is skipped
// with one log line. Game thread only.
//
// Sections: the interface (HostCalls) · the process-wide backend · the message box.
// Backends: JniHostCalls (a JVM loaded us), DesktopHostCalls (a registry the desktop host fills),
// RecordingHostCalls (tests).
#pragma once
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// One call as the game made it.
struct HostCall {
  enum class Returns { Void, Object };
  std::string className;  // slash-separated ("com/example/App"); dots are accepted too
  std::string method;
  std::string signature;  // JNI form, "()V", "(Ljava/lang/String;)V", "()Lcom/example/App;"
  std::optional<std::string> text;  // the one String argument, when there is one
  Returns returns = Returns::Void;
};

class HostCalls {
 public:
  HostCalls() = default;
  HostCalls(const HostCalls&) = delete;
  HostCalls& operator=(const HostCalls&) = delete;
  virtual ~HostCalls();

  /// A static method without arguments returning nothing ("()V").
  void callStaticVoid(const std::string& className, const std::string& method,
                      const std::string& signature);
  /// A static method taking one String and returning nothing ("(Ljava/lang/String;)V"); the host
  /// gets a new string holding `text`, released after the call.
  void callStaticString(const std::string& className, const std::string& method,
                        const std::string& signature, const std::string& text);
  /// A static method without arguments returning an object (the host activity); the result is
  /// released at once.
  void callStaticObject(const std::string& className, const std::string& method,
                        const std::string& signature);

  /// Every call reports "host METHOD [TEXT]" on the events stream, then goes to the backend.
  void call(const HostCall& call);

 protected:
  /// Makes the call; false with a short reason when it could not be made (missing class or
  /// method, a signature that doesn't fit the arguments). The caller logs the reason.
  virtual bool invoke(const HostCall& call, std::string& why) = 0;
};

/// The backend in use: the one set with setHostCalls(); else JNI when a JavaVM is kept; else the
/// desktop registry.
HostCalls& hostCalls();
/// Sets the backend explicitly (tests); null goes back to the automatic choice.
void setHostCalls(std::unique_ptr<HostCalls> backend);

/// Shows a message box with an OK button: SDL's own where a display is up, else one log line.
/// Reported as msgbox "TITLE" "TEXT".
void showMessageBox(const std::string& title, const std::string& text);

}  // namespace engine
