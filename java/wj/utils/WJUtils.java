// The Java host the native tests talk to: it records every request, answers string requests
// from a table (asking the native side when the table has no row), answers every request
// with a callback at once from inside the request, and can answer from a thread of its own.
package wj.utils;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

public class WJUtils {
    private static final List<String> requests = new ArrayList<>();
    private static final Map<Integer, String> answers = new HashMap<>();

    // The native entries: the host's answer or event, and the host's question.
    public static native void cppcallback(int result, String data, int action);
    public static native String javaActionRetString(int action);

    public static synchronized void cpp_actionvoid(int action, String argument) {
        record("void " + action + " " + describe(argument));
    }

    public static void cpp_actionvoid_callback(int action, int value, String argument) {
        synchronized (WJUtils.class) {
            record("callback " + action + " " + value + " " + describe(argument));
        }
        // Answered from inside the request, on the caller's thread, as a dialog that is
        // dismissed at once would be: the value comes back as the result, the text as data.
        cppcallback(value, argument, action);
    }

    public static String cpp_action_retstring(int action, String argument) {
        String answer;
        boolean known;
        synchronized (WJUtils.class) {
            record("string " + action + " " + describe(argument));
            known = answers.containsKey(action);
            answer = answers.get(action);
        }
        if (known) return answer;
        return javaActionRetString(action);
    }

    // --- for the tests ---

    public static synchronized void setAnswer(int action, String answer) {
        answers.put(action, answer);
    }

    // Every request since the last call, one line each.
    public static synchronized String takeRequests() {
        String text = String.join("\n", requests);
        requests.clear();
        return text;
    }

    public static synchronized void reset() {
        requests.clear();
        answers.clear();
    }

    // Answers from a Java thread of its own, as a host whose dialog closes later would.
    public static void answerFromThread(final int result, final String data, final int action)
            throws InterruptedException {
        Thread thread = new Thread(() -> cppcallback(result, data, action), "host-answer");
        thread.start();
        thread.join();
    }

    private static void record(String line) {
        requests.add(line);
    }

    // The text with its number of characters (code points), so a test sees that characters
    // outside the basic plane arrived whole.
    private static String describe(String argument) {
        if (argument == null) return "null";
        return argument + " [" + argument.codePointCount(0, argument.length()) + "]";
    }
}
