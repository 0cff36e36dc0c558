package org.sorvella.engine;

import org.sorvella.testing.HostLog;

/** Stands in for the engine's host activity base: records the full-screen advertisement request. */
public class EngineActivity {
    public static void showInterstitialAd() {
        HostLog.record("showInterstitialAd");
    }
}
