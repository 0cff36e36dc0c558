// The C++ entry points the host drives: the renderer start, the touches and the three host callbacks.
// The Android library's JNI functions (jni/) forward to these; the desktop host calls them directly.
// rendererStart and hostTouches run on the rendering (game) thread; the callbacks may come from any
// thread.
#pragma once

/// Renderer start with the surface size in pixels. The first call sets the view's frame size, makes
/// the one GameApp and launches it; later calls (a re-created surface) only rebuild graphics state.
void rendererStart(int width, int height);

/// What a touch event from the host does to its fingers. A cancel ends them without a lift (the
/// system took them back: a gesture, the notification shade, the application leaving): a menu lets
/// its item go without acting, a scene lets its tool go.
enum class HostTouchPhase { Began, Moved, Ended, Cancelled };

/// One touch event of the host's view: `count` fingers, each an id and a point in the view's pixels
/// (origin top-left). Rendering thread only: the host posts its touches there.
void hostTouches(HostTouchPhase phase, const int* ids, const float* xs, const float* ys, int count);

/// The host's banner squeeze: `text` is a decimal integer n; the running scene animates to n + 1
/// percent height on its next frame (a negative n holds the bottom edge). "0" means no banner: the
/// full height. Only 67 to 100 percent are heights a banner leaves; anything else (a text that is no
/// number, a squeeze past a third of the height) is logged once and the scene keeps its squeeze.
/// Any thread.
void hostScaleMyView(const char* text);

/// The host's video-advertisement notices. Any thread: they are queued and carried out on the game
/// thread at the start of the next frame (message box, then the "isAdColonyAdAvailable" flag).
void hostAdColonyAdAvailable();
void hostAdColonyVideoShown();

/// Carries out the queued advertisement notices (the game thread's frame hook calls it).
void runPendingHostNotices();

/// How many application objects rendererStart has made (1 after the first start, ever after).
int applicationsCreated();
