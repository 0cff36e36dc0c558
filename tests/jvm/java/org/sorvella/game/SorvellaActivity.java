package org.sorvella.game;

import org.sorvella.engine.EngineActivity;
import org.sorvella.testing.HostLog;

/** Stands in for the host activity: records every promotion and language call of the game. */
public class SorvellaActivity extends EngineActivity {
    private static final SorvellaActivity instance = new SorvellaActivity();

    public static SorvellaActivity getInstance() {
        HostLog.record("getInstance");
        return instance;
    }

    public static SorvellaActivity showMore() {
        HostLog.record("showMore");
        return instance;
    }

    public static SorvellaActivity hideMore() {
        HostLog.record("hideMore");
        return instance;
    }

    public static SorvellaActivity mainScreenTrue() {
        HostLog.record("mainScreenTrue");
        return instance;
    }

    public static SorvellaActivity mainScreenFalse() {
        HostLog.record("mainScreenFalse");
        return instance;
    }

    public static void call_multilang(String languageNumber) {
        HostLog.record("call_multilang(" + languageNumber + ")");
    }
}
