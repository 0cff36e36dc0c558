package org.sorvella.testing;

import java.util.ArrayList;
import java.util.List;

/** Every call the game makes into the stand-in host classes, in order, as "method" or "method(arg)". */
public final class HostLog {
    private static final List<String> calls = new ArrayList<>();

    private HostLog() {}

    public static synchronized void record(String call) {
        calls.add(call);
    }

    /** The calls recorded since the last take, oldest first; the log starts empty again. */
    public static synchronized String[] take() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }
}
