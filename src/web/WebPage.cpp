/*
 * Carries requests from the C++ shell to the page's JavaScript and brings the answers back. Each
 * public function in vw hands plain values and pointers to an EM_JS body or inline script. Answers
 * that come later return through the two exported C functions at the end, which find the waiting
 * C++ callback in g_storageReady or g_dialogAnswers. mountStorage has to run first for syncStorage
 * to have any effect, since it creates the page object that does the copying.
 */
#include "web/WebPage.h"

#include <emscripten.h>

#include <cstdio>
#include <vector>

namespace vw {

namespace {

// Waits here because the page's completion call carries no arguments.
std::function<void()> g_storageReady;
// A dialog's id is its index here. Entries are not erased after an answer, so ids held by dialogs
// still open stay valid.
std::vector<std::function<void(int)>> g_dialogAnswers;

// clang-format off
EM_JS(void, pageMountStorage, (const char* folderPtr), {
    const folder = UTF8ToString(folderPtr);
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    // Copies run one after the other; one asked for during a copy runs once it is done.
    const storage = Module.velmoraStorage = {busy : false, again : false, synced : 0};
    storage.sync = () => {
        if (storage.busy) {
            // Only a flag, not a count: three requests during one copy lead to a single further
            // copy, which picks up all their changes.
            storage.again = true;
            return;
        }
        storage.busy = true;
        FS.syncfs(
            false, (error) => {
                storage.busy = false;
                if (error)
                    console.warn('W/WebPage: the store could not be kept in the browser: ' + error);
                else
                    storage.synced += 1;
                if (storage.again) {
                    // Cleared before the new copy starts, so a request made during that copy is
                    // noted afresh. This also runs after a failed copy.
                    storage.again = false;
                    storage.sync();
                }
            });
    };
    FS.syncfs(
        true, (error) => {
            if (error) console.warn('W/WebPage: nothing kept from an earlier visit: ' + error);
            Module.ccall('velmora_storage_ready', null, [], []);
        });
});

// The strings and arrays belong to the caller and are read before this returns. The click listener
// keeps only the two integers, so nothing points into C++ memory afterwards.
EM_JS(void, pageShowDialog,
      (int dialog, const char* titlePtr, const char* textPtr, const int* numbers, const char* const* labels,
       int count),
      {
          const overlay = document.createElement('div');
          overlay.className = 'velmora-dialog';
          const box = document.createElement('div');
          box.className = 'velmora-dialog-box';
          const title = document.createElement('h2');
          title.textContent = UTF8ToString(titlePtr) || 'Velmora Dream';
          const text = document.createElement('p');
          text.textContent = UTF8ToString(textPtr);
          const row = document.createElement('div');
          row.className = 'velmora-dialog-buttons';
          for (let i = 0; i < count; ++i) {
              // HEAP32 is indexed in 4-byte elements, hence the shift: with the array at byte
              // 4096, entry 2 is element 1026.
              const number = HEAP32[(numbers >> 2) + i];
              const button = document.createElement('button');
              button.textContent = UTF8ToString(HEAPU32[(labels >> 2) + i]);
              button.dataset.button = number;
              // The overlay goes first, so an answer that opens another dialog does not stack it
              // on this one.
              button.addEventListener(
                  'click', () => {
                      overlay.remove();
                      Module.ccall('velmora_dialog_answer', null, [ 'number', 'number' ], [ dialog, number ]);
                  });
              row.appendChild(button);
          }
          box.append(title, text, row);
          overlay.appendChild(box);
          document.body.appendChild(overlay);
      });

// The type follows the extension in either case, and a name that is not .jpg or .jpeg is labelled
// PNG. If the page has a "downloads" element the link stays there, so the visitor can click it
// again.
EM_JS(void, pageOfferDownload, (const char* pathPtr), {
    const path = UTF8ToString(pathPtr);
    const bytes = FS.readFile(path);
    const name = path.substring(path.lastIndexOf('/') + 1);
    const lower = name.toLowerCase();
    const type = lower.endsWith('.jpg') || lower.endsWith('.jpeg') ? 'image/jpeg' : 'image/png';
    const url = URL.createObjectURL(new Blob([bytes.slice()], {
        type:
            type
    }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.className = 'velmora-download';
    link.textContent = 'Download the photograph ' + name;
    (Module.velmoraDownloads = Module.velmoraDownloads || []).push(name);
    const shelf = document.getElementById('downloads');
    if (shelf) shelf.appendChild(link);
    link.click();
});

EM_JS(int, pageOpenLink, (const char* urlPtr),
      { return window.open(UTF8ToString(urlPtr), '_blank', 'noopener') ? 1 : 0; });

EM_JS(void, pageShowEnded, (), {
    document.body.classList.add('velmora-ended');
    Module.velmoraEnded = true;
});

// "640x480" yields 640 and 480. Without the parameter the split gives one part and 0 is returned
// with the outputs untouched. A part that is no number becomes 0, which the C++ side rejects.
EM_JS(int, pageRequestedSize, (int* width, int* height), {
    const size = (new URLSearchParams(location.search).get('size') || '').split('x');
    if (size.length !== 2) return 0;
    HEAP32[width >> 2] = parseInt(size[0], 10) || 0;
    HEAP32[height >> 2] = parseInt(size[1], 10) || 0;
    return 1;
});
// clang-format on

} // namespace

void mountStorage(const std::string& folder, std::function<void()> ready) {
    // Stored before the page is asked, so it is in place when velmora_storage_ready runs.
    g_storageReady = std::move(ready);
    pageMountStorage(folder.c_str());
}

void syncStorage() {
    EM_ASM({
        if (Module.velmoraStorage) Module.velmoraStorage.sync();
    });
}

void showDialog(const std::string& title, const std::string& text,
                const std::vector<std::pair<int, std::string>>& buttons, std::function<void(int)> answer) {
    std::vector<int> numbers;
    std::vector<const char*> labels;
    for (const auto& button : buttons) {
        numbers.push_back(button.first);
        // These pointers borrow from `buttons`, which outlives the call below.
        labels.push_back(button.second.c_str());
    }
    // Pushed first, so that size() - 1 is this dialog's id; the first dialog gets 0.
    g_dialogAnswers.push_back(std::move(answer));
    pageShowDialog(static_cast<int>(g_dialogAnswers.size() - 1), title.c_str(), text.c_str(), numbers.data(),
                   labels.data(), static_cast<int>(buttons.size()));
}

void offerDownload(const std::string& path) {
    pageOfferDownload(path.c_str());
}

bool openLink(const std::string& url) {
    return pageOpenLink(url.c_str()) != 0;
}

void showEnded() {
    pageShowEnded();
}

bool requestedSize(int& width, int& height) {
    return pageRequestedSize(&width, &height) != 0 && width > 0 && height > 0 && width <= 8192 &&
           height <= 8192;
}

} // namespace vw

extern "C" {

// Called by name from the page, also when reading the storage failed; the game then starts without
// the kept data.
EMSCRIPTEN_KEEPALIVE void velmora_storage_ready() {
    if (auto ready = std::move(vw::g_storageReady)) ready();
}

EMSCRIPTEN_KEEPALIVE void velmora_dialog_answer(int dialog, int button) {
    if (dialog < 0 || static_cast<size_t>(dialog) >= vw::g_dialogAnswers.size()) return;
    // Moved into a local because the answer may show another dialog, and the push could reallocate
    // the vector while the function is running.
    if (auto answer = std::move(vw::g_dialogAnswers[static_cast<size_t>(dialog)])) answer(button);
}
}
