// The autoplay script: one command per line, read whole before the run starts so that a
// mistake anywhere stops the run at once with its line number (docs/autoplay.md).
#pragma once

#include <string>
#include <vector>

namespace ve {

enum class AutoplayOp { Wait, Tap, Drag, Press, Release, Pinch, Twist, Key, Answer, Shot, Log, Quit };

struct AutoplayCommand {
    AutoplayOp op = AutoplayOp::Wait;
    int line = 0;               // 1-based line in the script
    std::vector<float> numbers; // the numeric arguments in order
    std::string text;           // key name, shot name (without ".png"), log text
    int answer = 0;
};

struct AutoplayScript {
    std::vector<AutoplayCommand> commands;
};

struct AutoplayParseResult {
    bool ok = true;
    int errorLine = 0;
    std::string error;
};

AutoplayParseResult parseAutoplayScript(const std::string& text, AutoplayScript& script);

// Names a shot may take: letters, digits, '_', '-', '.', not starting with '.'; a trailing
// ".png" is allowed and dropped. Keeps screenshots inside the output folder.
bool isValidShotName(const std::string& name);

} // namespace ve
