package org.sorvella.testing;

/**
 * Test-only native entry points of the game library: set the library up to run without a display,
 * step frames and read back what the running scene shows. A shipped host never calls them.
 */
public final class GameProbe {
    private GameProbe() {}

    /**
     * Loads the game library as the host does. It must be called from Java code of the host's class
     * loader: natives bind to the loader of the class that called System.load.
     */
    public static void loadLibrary(String path) {
        System.load(path);
    }

    /** Draw-list renderer, recording audio, the given asset folder and writable folder; a language code. */
    public static native void nativeSetupHeadless(String assetDir, String writableDir, String languageCode);

    /** Runs n frames of 1/60 s on the calling thread. */
    public static native void nativeStepFrames(int n);

    /** One line describing the running scene: "ClassName sx sy ax ay bottom top actions". */
    public static native String nativeDescribeScene();

    /** The engine's events and log lines since the last call, as "kind details" ("log" for log lines). */
    public static native String[] nativeTakeEvents();

    /** A settings-store bool (false when missing). */
    public static native boolean nativeSettingBool(String key);

    /** How many fingers the engine holds down now. */
    public static native int nativeActiveTouches();

    /** How many application objects the library has made. */
    public static native int nativeApplicationsCreated();
}
