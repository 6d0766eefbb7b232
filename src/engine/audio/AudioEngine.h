// The audio engine: plays sound files by name and tracks every playback under an id.
//
// All calls are made on the main thread. Ids are unique for the whole process and never
// reused; -1 (kInvalidId) means "no sound", and every call taking an id ignores ids it does
// not know. Files are named as the file utilities resolve them (search paths, language
// folders) and read through them, so enciphered resources play like plain ones.
//
// Two backends stand behind the same calls: the sound device (SDL2_mixer) and a virtual one
// in which a sound lasts exactly the decoded duration of its file on the engine clock. The
// device is used when it opens and the clock is not manual (the deterministic mode runs on
// the manual clock); the virtual backend otherwise. VELMORA_AUDIO=device or VELMORA_AUDIO=
// virtual forces either (a forced device that does not open falls back to virtual, with a
// log line).
//
// Volumes run from 0 to 1. The master factor multiplies the volume of every sound started or
// changed without the ignore-master flag; changing the factor alone leaves playing sounds as
// they are, unless it is applied to them at once (applyMasterVolume).
//
// Ends are noticed on every call and reported by update(), which the engine schedules on the
// main scheduler (one update per frame, before the nodes' updates): a non-looping sound
// that played to its end calls its finish callback there, once.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ve {

class AudioEngine {
public:
    static constexpr int kInvalidId = -1;

    // State of an id. Files decode before play returns, so a started sound reports Playing at
    // once; Starting is kept for backends that would load on the side.
    enum State { StateUnknown = -1, StateStarting = 0, StatePlaying = 1, StatePaused = 2 };

    using FinishCallback = std::function<void(int id, const std::string& file)>;

    // Starts a file (decoding and keeping it, like preload, when it is not loaded yet).
    // -1, with a log line, for a missing or undecodable file; nothing else changes then.
    static int play(const std::string& file, bool loop = false, float volume = 1.0f,
                    bool ignoreMaster = false);

    static void stop(int id);
    static void pause(int id);
    static void resume(int id);
    static void stopAll();
    static void pauseAll();
    static void resumeAll();
    // The same on every sound but the listed ids.
    static void stopAllExcept(const std::vector<int>& keep);
    static void pauseAllExcept(const std::vector<int>& keep);
    static void resumeAllExcept(const std::vector<int>& keep);

    // The volume asked for (before the master factor); 0 for an unknown id.
    static void setVolume(int id, float volume, bool ignoreMaster = false);
    static float getVolume(int id);
    // The volume the sound is actually heard at (after the master factor).
    static float getOutputVolume(int id);

    // Sets the factor for sounds started or changed from now on; playing sounds keep theirs.
    static void setMasterVolume(float factor);
    // Sets the factor and applies it at once to every playing sound except `exceptId`
    // (kInvalidId for all): each is heard at its own volume times the factor.
    static void applyMasterVolume(float factor, int exceptId = kInvalidId);
    static float getMasterVolume();

    static State getState(int id);

    // Decodes a file ahead of its first play; false, with a log line, when missing or
    // undecodable. Unloading stops the file's sounds (without finish callbacks).
    static bool preload(const std::string& file);
    static void unload(const std::string& file);
    static void unloadAll();
    static bool isLoaded(const std::string& file);
    // The files decoded and kept (named as they were loaded), and the files of the sounds
    // that play or are paused, sorted: for checks that nothing stays loaded that nothing uses.
    static std::vector<std::string> getLoadedFiles();
    static std::vector<std::string> getPlayingFiles();
    // Seconds of decoded sound in the file (loading it like preload); -1 when it cannot play.
    static double getDuration(const std::string& file);

    // One callback per id, replaced by a later call, cleared by an empty one.
    static void setFinishCallback(int id, FinishCallback callback);

    // Collects ended sounds and calls their finish callbacks. The frame loop runs it; calling
    // it more often is harmless.
    static void update();

    // "device", "virtual", or "" while no backend has been chosen yet.
    static std::string getBackendName();
    // Stops everything and closes the backend; the next call chooses a backend again.
    static void end();
};

} // namespace ve
