package org.sorvella.engine;

/**
 * Stands in for the engine's renderer: on the device it calls nativeInit from its surface callback and
 * posts the view's touch events to the rendering thread, where it calls the touch natives.
 */
public final class EngineRenderer {
    private EngineRenderer() {}

    public static native void nativeInit(int width, int height);

    public static native void nativeTouchesBegan(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesMoved(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesEnded(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesCancelled(int[] ids, float[] xs, float[] ys);
}
