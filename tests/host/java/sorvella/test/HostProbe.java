// Stands in for a host class: every static method the tests call notes itself in `calls`.
package sorvella.test;

public class HostProbe {
    public static String calls = "";

    public static void call_multilang(String text) { calls += "call_multilang(" + text + ");"; }

    public static void showInterstitialAd() { calls += "showInterstitialAd;"; }

    public static HostProbe showMore() {
        calls += "showMore;";
        return new HostProbe();
    }

    public static void fails() {
        calls += "fails;";
        throw new IllegalStateException("the host had trouble");
    }

    public static String threadName() { return Thread.currentThread().getName(); }
}
