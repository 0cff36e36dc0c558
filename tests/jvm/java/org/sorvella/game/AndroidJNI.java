package org.sorvella.game;

import org.sorvella.testing.HostLog;

/** Stands in for the host's JNI class: the share call the game makes and the callbacks it exports. */
public final class AndroidJNI {
    private AndroidJNI() {}

    public static void SaveImageAndroidJNI() {
        HostLog.record("SaveImageAndroidJNI");
    }

    public static native void ScaleMyView(String pixels);

    public static native void isAdColonyAdAvailable();

    public static native void AdColonyVideoShown();
}
