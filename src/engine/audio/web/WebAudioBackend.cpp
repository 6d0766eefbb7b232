/*
 * Bridges the backend calls to JavaScript: the C++ methods are thin wrappers over functions that
 * work on one page-side object, Module.velmoraAudio. open() has to create it before the other
 * calls, which the private constructor ensures. load() records a path and begins decoding, start()
 * plays the sound or queues its id until the buffer is there, and a source that ends on its own
 * puts its id in the finished list. Those ids stay there until takeFinished() fetches them, so it
 * has to be polled.
 */
#include "engine/audio/web/WebAudioBackend.h"

#include <emscripten.h>

#include "engine/base/Log.h"

namespace ve {

namespace {

const char* const kTag = "WebAudio";

// The page-side state lives in Module.velmoraAudio: the context, the decoded buffers by path,
// the sounds waiting for their file, the playing sounds by id and the ids that ended.
// clang-format off
EM_JS(int, webAudioOpen, (), {
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) return 0;
    const audio = Module.velmoraAudio = {
        context : new Context(),
        buffers : new Map(), // path -> AudioBuffer, or null while decoding
        waiting : new Map(), // path -> [id, ...] started before the file was decoded
        sounds : new Map(),  // id -> {path, loop, gain, source, startedAt, offset, paused}
        finished : [],
    };
    const wake = () => {
        if (audio.context.state !== 'running') audio.context.resume();
    };
    for (const type of['pointerdown', 'touchend', 'keydown']) document.addEventListener(type, wake, true);
    audio.play = (id) => {
        const sound = audio.sounds.get(id);
        const buffer = sound && audio.buffers.get(sound.path);
        if (!buffer || sound.paused) return;
        const source = audio.context.createBufferSource();
        source.buffer = buffer;
        source.loop = sound.loop;
        source.connect(sound.gain);
        source.onended = () => {
            if (sound.source !== source) return; // stopped or paused by the game
            audio.sounds.delete(id);
            audio.finished.push(id);
        };
        sound.source = source;
        sound.startedAt = audio.context.currentTime - sound.offset;
        source.start(0, buffer.duration > 0 ? sound.offset % buffer.duration : 0);
    };
    audio.halt = (sound) => {
        if (!sound.source) return;
        const source = sound.source;
        sound.source = null;
        try {
            // sound.source is cleared before this, so the end event that stop() causes fails the
            // check in onended and is not reported as a finish. An exception here must not skip
            // the disconnect.
            source.stop();
        } catch (e) {
        }
        source.disconnect();
    };
    return 1;
});

// The null entry makes the path known at once, so start() is accepted while decoding runs. The
// bytes are copied before the call returns; decoding settles later through one of the two
// callbacks.
EM_JS(void, webAudioLoad, (const char* pathPtr, const uint8_t* bytes, size_t size), {
    const audio = Module.velmoraAudio;
    const path = UTF8ToString(pathPtr);
    // A copy the browser may keep: the program's memory is shared between threads.
    const copy = HEAPU8.slice(bytes, bytes + size);
    audio.buffers.set(path, null);
    audio.context.decodeAudioData(copy.buffer).then((buffer) => {
        if (!audio.buffers.has(path)) return; // unloaded meanwhile
        audio.buffers.set(path, buffer);
        for (const id of audio.waiting.get(path) || []) audio.play(id);
        audio.waiting.delete(path);
    }, () => {
        console.warn('W/WebAudio: ' + path + ' does not decode');
        audio.buffers.delete(path);
        for (const id of audio.waiting.get(path) || []) {
            // delete() is true just for an id still in sounds, so one stopped while waiting is not
            // reported as finished.
            if (audio.sounds.delete(id)) audio.finished.push(id);
        }
        audio.waiting.delete(path);
    });
});

EM_JS(int, webAudioKnows, (const char* pathPtr),
      { return Module.velmoraAudio.buffers.has(UTF8ToString(pathPtr)) ? 1 : 0; });

EM_JS(void, webAudioUnload, (const char* pathPtr), {
    const audio = Module.velmoraAudio;
    const path = UTF8ToString(pathPtr);
    audio.buffers.delete(path);
    audio.waiting.delete(path);
});

// Map.get gives undefined for an unknown path and null for one still decoding, which keeps -1 and
// 0 apart.
EM_JS(double, webAudioDuration, (const char* pathPtr), {
    const buffer = Module.velmoraAudio.buffers.get(UTF8ToString(pathPtr));
    if (buffer === undefined) return -1;
    return buffer ? buffer.duration : 0; // 0 while the browser decodes it
});

EM_JS(int, webAudioStart, (int id, const char* pathPtr, int loop, float volume), {
    const audio = Module.velmoraAudio;
    const path = UTF8ToString(pathPtr);
    if (!audio.buffers.has(path)) return 0;
    const gain = audio.context.createGain();
    gain.gain.value = volume;
    gain.connect(audio.context.destination);
    audio.sounds.set(
        id,
        {path : path, loop : !!loop, gain : gain, source : null, startedAt : 0, offset : 0, paused : false});
    if (audio.buffers.get(path)) {
        audio.play(id);
    } else {
        if (!audio.waiting.has(path)) audio.waiting.set(path, []);
        audio.waiting.get(path).push(id);
    }
    return 1;
});

// Stopping a live sound removes it without putting its id in the finished list.
EM_JS(void, webAudioStop, (int id), {
    const audio = Module.velmoraAudio;
    const sound = audio.sounds.get(id);
    if (!sound) return;
    audio.halt(sound);
    sound.gain.disconnect();
    audio.sounds.delete(id);
});

// The offset is the time played so far on the context clock. Started at 10 and paused at 12.5 it
// is 2.5; resumed at 20, startedAt becomes 17.5, so a pause at 21 gives 3.5. A loop's offset may
// exceed the buffer length, and play() takes the remainder. A sound still waiting has no source
// and keeps its offset.
EM_JS(void, webAudioPause, (int id), {
    const audio = Module.velmoraAudio;
    const sound = audio.sounds.get(id);
    if (!sound || sound.paused) return;
    if (sound.source) sound.offset = audio.context.currentTime - sound.startedAt;
    sound.paused = true;
    audio.halt(sound);
});

// While the buffer is still decoding, play() does nothing here and the waiting list starts the
// sound later; when decoding ended during the pause, this call is what starts it.
EM_JS(void, webAudioResume, (int id), {
    const audio = Module.velmoraAudio;
    const sound = audio.sounds.get(id);
    if (!sound || !sound.paused) return;
    sound.paused = false;
    audio.play(id);
});

EM_JS(void, webAudioSetVolume, (int id, float volume), {
    const sound = Module.velmoraAudio.sounds.get(id);
    if (sound) sound.gain.gain.value = volume;
});

EM_JS(float, webAudioVolume, (int id), {
    const sound = Module.velmoraAudio.sounds.get(id);
    return sound ? sound.gain.gain.value : 0;
});

// Removes just the ids it copied, so with 70 ended and room for 64 the other 6 come with the next
// call. The shift turns the byte address into an index of 32-bit ints.
EM_JS(int, webAudioTakeFinished, (int* out, int capacity), {
    const finished = Module.velmoraAudio.finished;
    const n = Math.min(capacity, finished.length);
    for (let i = 0; i < n; ++i) HEAP32[(out >> 2) + i] = finished[i];
    finished.splice(0, n);
    return n;
});
// clang-format on

} // namespace

std::unique_ptr<WebAudioBackend> WebAudioBackend::open() {
    if (!webAudioOpen()) {
        VE_LOGW(kTag, "the browser has no Web Audio");
        return nullptr;
    }
    return std::unique_ptr<WebAudioBackend>(new WebAudioBackend());
}

// Sources are halted before the context closes, so none reports an end during teardown.
WebAudioBackend::~WebAudioBackend() {
    EM_ASM({
        const audio = Module.velmoraAudio;
        if (!audio) return;
        for (const sound of audio.sounds.values()) audio.halt(sound);
        audio.context.close();
        delete Module.velmoraAudio;
    });
}

// True means accepted, not decodable: a decoding failure shows up later, when isLoaded() turns
// false and the sounds waiting for the path are reported as finished.
bool WebAudioBackend::load(const std::string& path, const uint8_t* bytes, size_t size) {
    if (size == 0) return false;
    webAudioLoad(path.c_str(), bytes, size);
    return true;
}

bool WebAudioBackend::isLoaded(const std::string& path) const {
    return webAudioKnows(path.c_str()) != 0;
}

void WebAudioBackend::unload(const std::string& path) {
    webAudioUnload(path.c_str());
}

double WebAudioBackend::duration(const std::string& path) const {
    return webAudioDuration(path.c_str());
}

bool WebAudioBackend::start(int id, const std::string& path, bool loop, float volume) {
    return webAudioStart(id, path.c_str(), loop ? 1 : 0, volume) != 0;
}

void WebAudioBackend::stop(int id) {
    webAudioStop(id);
}

void WebAudioBackend::pause(int id) {
    webAudioPause(id);
}

void WebAudioBackend::resume(int id) {
    webAudioResume(id);
}

void WebAudioBackend::setVolume(int id, float volume) {
    webAudioSetVolume(id, volume);
}

float WebAudioBackend::volume(int id) const {
    return webAudioVolume(id);
}

std::vector<int> WebAudioBackend::takeFinished() {
    std::vector<int> finished(64);
    const int n = webAudioTakeFinished(finished.data(), static_cast<int>(finished.size()));
    finished.resize(static_cast<size_t>(n));
    return finished;
}

} // namespace ve
