package org.sorvella.engine;

/** Stands in for the engine's renderer: on the device it calls nativeInit from its surface callback. */
public final class EngineRenderer {
    private EngineRenderer() {}

    public static native void nativeInit(int width, int height);
}
