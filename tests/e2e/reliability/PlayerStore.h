// The player's store in a data folder, as a test reads and writes it between runs of the
// game: opened in this process, and closed again before the next run starts (a running game
// owns its store).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vt {

using StoredValues = std::map<std::string, std::string>;

// Writes the values into the folder's store and closes it; false when they did not reach the
// disk.
bool writeStore(const std::string& dataDir, const StoredValues& values);
// The stored text of each key ("" when absent), the store closed again.
StoredValues readStore(const std::string& dataDir, const std::vector<std::string>& keys);
// Files of the folder that a store found damaged was moved aside to (store.sqlite.unreadable-*).
std::vector<std::string> storesMovedAside(const std::string& dataDir);

// A princess's look and show scene as the game writes them, for princess 3 or 4 (which the
// tour never plays): what a player made in an earlier run.
StoredValues earlierLookAndScene(int princess);

} // namespace vt
