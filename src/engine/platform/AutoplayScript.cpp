/*
 * Turns script text into a list of checked commands, or into the first error with its line number.
 * Each line is trimmed, its first word is looked up in a command table, and the rest is read as
 * numbers or as text, as the table entry says. Range, duration and finger-order checks run before
 * a command joins the list, so whoever plays it can index its numbers without testing the count.
 * Most helpers report a problem as a non-empty message, and whether a press is held is carried
 * from line to line.
 */
#include "engine/platform/AutoplayScript.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace ve {

namespace {

struct Signature {
    const char* name;
    AutoplayOp op;
    int numbers; // numeric arguments expected (-1: the command takes text)
};

// AutoplayRunner indexes the numbers without checking, so a count here must cover the highest
// index it reads: drag takes x, y, x, y and a duration at n[4], hence 5.
const Signature kCommands[] = {
    {"wait", AutoplayOp::Wait, 1},   {"tap", AutoplayOp::Tap, 2},         {"drag", AutoplayOp::Drag, 5},
    {"press", AutoplayOp::Press, 2}, {"release", AutoplayOp::Release, 0}, {"pinch", AutoplayOp::Pinch, 5},
    {"twist", AutoplayOp::Twist, 5}, {"key", AutoplayOp::Key, -1},        {"answer", AutoplayOp::Answer, -1},
    {"shot", AutoplayOp::Shot, -1},  {"log", AutoplayOp::Log, -1},        {"quit", AutoplayOp::Quit, 0},
};

// Points stay within ten design areas (1363 × 768) of the origin and durations within a day:
// anything beyond is a typo, and a wait of infinity or a touch at 1e39 must not reach the game.
constexpr double kMaxX = 10 * 1363.0;
constexpr double kMaxY = 10 * 768.0;
constexpr double kMaxSeconds = 24 * 60 * 60;

// The '\r' is trimmed too, so scripts with Windows line endings parse the same.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// A '#' that starts a word begins a trailing comment.
std::string stripComment(const std::string& s) {
    // In "10 20 # here" the text from '#' on is cut, while "a#b" stays whole because its '#' is
    // inside a word.
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
    return s;
}

// Numbers are read as doubles and kept only when a float holds them.
std::string parseNumber(const std::string& word, float& out) {
    // strtod sets errno on a range error but never clears it, so a value left by an earlier call
    // would reject a good number.
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    // The empty word needs its own test, since strtod then leaves end on the terminator as if all
    // was read. "12x" stops at the 'x', and "inf", "nan" and "1e999" fail the finite test.
    if (word.empty() || *end != '\0' || !std::isfinite(value)) return "not a number: '" + word + "'";
    // "1e39" is a finite double but beyond a float's range; converting it unchecked would be
    // undefined.
    if (errno != 0 || std::fabs(value) > std::numeric_limits<float>::max())
        return "number out of range: '" + word + "'";
    out = static_cast<float>(value);
    return "";
}

// The points (and a pinch's distances) of a gesture, which must lie where a finger could.
std::string checkPoints(const AutoplayCommand& command, const std::string& name) {
    const std::vector<float>& n = command.numbers;
    // Reads the pair at i and i + 1, so the argument count must have been checked first. A twist's
    // angles at n[2] and n[3] are not limited here.
    auto point = [&n](size_t i) { return std::fabs(n[i]) <= kMaxX && std::fabs(n[i + 1]) <= kMaxY; };
    bool ok = true;
    switch (command.op) {
    case AutoplayOp::Tap:
    case AutoplayOp::Press:
    case AutoplayOp::Twist:
        ok = point(0);
        break;
    case AutoplayOp::Drag:
        ok = point(0) && point(2);
        break;
    case AutoplayOp::Pinch:
        ok = point(0) && std::fabs(n[2]) <= kMaxX && std::fabs(n[3]) <= kMaxX;
        break;
    default:
        break;
    }
    return ok ? "" : name + " needs points within -13630..13630 across and -7680..7680 up";
}

bool parseInteger(const std::string& word, int& out) {
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(word.c_str(), &end, 10);
    // Where long is wider than int, 3000000000 parses without an error, so the int limits are
    // tested before the cast.
    if (word.empty() || *end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The text-taking commands, checked one by one. Empty string: accepted.
std::string readTextArgument(AutoplayCommand& command, const std::vector<std::string>& args) {
    switch (command.op) {
    case AutoplayOp::Key:
        if (args.size() != 1 || (args[0] != "back" && args[0] != "menu")) return "key needs back or menu";
        command.text = args[0];
        return "";
    case AutoplayOp::Answer:
        if (args.size() != 1 || !parseInteger(args[0], command.answer))
            return "answer needs one whole number";
        return "";
    case AutoplayOp::Shot:
        if (args.size() != 1 || !isValidShotName(args[0]))
            return "shot needs one name of letters, digits, '_', '-' and '.'";
        command.text = args[0];
        // "win.png" is stored as "win". The name was validated before this, so it cannot start
        // with '.' and the cut leaves at least one character.
        if (command.text.size() > 4 && command.text.compare(command.text.size() - 4, 4, ".png") == 0)
            command.text.resize(command.text.size() - 4);
        return "";
    default:
        return "";
    }
}

// Checks that the fingers are used in a possible order: one press at a time, a release
// only after a press, no gesture while the first finger is held.
std::string checkFingers(const AutoplayCommand& command, bool& pressed) {
    // The flag follows the script's order, not time: "press", "wait", "release" passes, but a tap
    // between press and release fails because it would also use finger 0. Waits, keys and shots
    // are allowed while held.
    switch (command.op) {
    case AutoplayOp::Press:
        if (pressed) return "press while already pressed";
        pressed = true;
        return "";
    case AutoplayOp::Release:
        if (!pressed) return "release without a press";
        pressed = false;
        return "";
    case AutoplayOp::Tap:
    case AutoplayOp::Drag:
    case AutoplayOp::Pinch:
    case AutoplayOp::Twist:
        if (pressed) return "gesture while a press is held";
        return "";
    default:
        return "";
    }
}

} // namespace

bool isValidShotName(const std::string& name) {
    // With the leading '.' refused here and slashes failing the character test below, neither ".."
    // nor a path gets through.
    if (name.empty() || name[0] == '.' || name.size() > 200) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return name != ".png";
}

AutoplayParseResult parseAutoplayScript(const std::string& text, AutoplayScript& script) {
    // On failure the script keeps the commands read before the bad line, so the caller must look
    // at ok before playing it.
    script.commands.clear();
    AutoplayParseResult result;
    auto fail = [&](int line, const std::string& message) {
        result.ok = false;
        result.errorLine = line;
        result.error = message;
        return result;
    };
    std::istringstream lines(text);
    std::string raw;
    int lineNumber = 0;
    bool pressed = false;
    while (std::getline(lines, raw)) {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++lineNumber;
        // A NUL would silently end the word it is in.
        if (raw.find('\0') != std::string::npos) return fail(lineNumber, "a NUL byte in the line");
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        size_t space = line.find_first_of(" \t");
        std::string name = line.substr(0, space);
        std::string rest = space == std::string::npos ? "" : trim(line.substr(space));
        const Signature* signature = nullptr;
        for (const Signature& s : kCommands)
            if (name == s.name) signature = &s;
        if (!signature) return fail(lineNumber, "unknown command '" + name + "'");
        AutoplayCommand command;
        command.op = signature->op;
        command.line = lineNumber;
        if (command.op == AutoplayOp::Log) {
            command.text = rest; // verbatim, '#' included
        } else {
            std::vector<std::string> args = words(trim(stripComment(rest)));
            if (signature->numbers >= 0) {
                if (static_cast<int>(args.size()) != signature->numbers)
                    return fail(lineNumber,
                                name + " needs " + std::to_string(signature->numbers) + " numbers");
                for (const std::string& word : args) {
                    float value = 0;
                    std::string problem = parseNumber(word, value);
                    if (!problem.empty()) return fail(lineNumber, problem);
                    command.numbers.push_back(value);
                }
                // Comes after the count check and the parsing loop because it indexes the numbers
                // directly.
                std::string problem = checkPoints(command, name);
                if (!problem.empty()) return fail(lineNumber, problem);
            } else {
                std::string problem = readTextArgument(command, args);
                if (!problem.empty()) return fail(lineNumber, problem);
            }
        }
        const bool timed = command.op == AutoplayOp::Wait || command.op == AutoplayOp::Drag ||
                           command.op == AutoplayOp::Pinch || command.op == AutoplayOp::Twist;
        // The duration is the last number of each timed command: the only one for wait, the fifth
        // for the gestures. Zero is accepted.
        if (timed && !(command.numbers.back() >= 0 && command.numbers.back() <= kMaxSeconds))
            return fail(lineNumber, name + " needs a duration from 0 to 86400 seconds");
        std::string fingers = checkFingers(command, pressed);
        if (!fingers.empty()) return fail(lineNumber, fingers);
        script.commands.push_back(std::move(command));
    }
    return result;
}

} // namespace ve
