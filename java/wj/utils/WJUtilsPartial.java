// A Java host that lacks two of the three request methods and both native entries, for the
// tests of what a transport does when the other side is incomplete.
package wj.utils;

public class WJUtilsPartial {
    private static int voidRequests = 0;

    public static synchronized void cpp_actionvoid(int action, String argument) {
        ++voidRequests;
    }

    public static synchronized int takeVoidRequests() {
        int count = voidRequests;
        voidRequests = 0;
        return count;
    }
}
