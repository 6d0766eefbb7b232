// What the web shell asks of the page around the canvas (velmora.html): the browser's
// storage for the writable folder, in-page dialogs, downloads, links and the end screen.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vw {

// Mounts the browser's IndexedDB storage (IDBFS) at `folder`, reads what an earlier visit
// kept into it, then calls `ready` (on a later turn of the page's event loop).
void mountStorage(const std::string& folder, std::function<void()> ready);
// Copies the folder to the browser's storage (asynchronously; a later copy waits for this
// one, so the last one always wins).
void syncStorage();

// Shows a dialog over the canvas; `answer` gets the number of the button clicked.
void showDialog(const std::string& title, const std::string& text,
                const std::vector<std::pair<int, std::string>>& buttons, std::function<void(int)> answer);
// Offers the file (a photograph) as a download under its own name.
void offerDownload(const std::string& path);
// Opens a link in a new tab; false when the browser refused (a pop-up blocker).
bool openLink(const std::string& url);
// The game ended: the page says so in place of the canvas.
void showEnded();
// The page's address asked for a size (?size=WxH); false when it did not.
bool requestedSize(int& width, int& height);

} // namespace vw
