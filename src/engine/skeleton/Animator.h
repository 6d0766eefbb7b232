// Plays animations of one skeleton on numbered tracks: each track has a current entry and a
// queue; a new entry cross-fades from the one it replaces over the mix duration of that pair.
// Time may run backwards (negative time scale). Start, End, Complete and Event notices are
// collected while time advances and delivered in time order by deliverNotices(), which a frame
// calls after posing (update, apply, world transforms, deliver); play/queue/stop deliver theirs
// before returning. Listeners may start or stop animations.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/skeleton/Playback.h"
#include "engine/skeleton/SkeletonData.h"

namespace ve {

class Skeleton;

class Animator {
public:
    // The data must outlive the animator.
    explicit Animator(const SkeletonData& data);
    ~Animator();
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    const SkeletonData& getData() const { return m_data; }

    // Cross-fade durations: a default, and per ordered pair of animation names.
    void setDefaultMixDuration(float duration) { m_defaultMix = duration; }
    float getDefaultMixDuration() const { return m_defaultMix; }
    // False when either name is unknown.
    bool setMixDuration(const std::string& from, const std::string& to, float duration);
    float getMixFor(const Animation* from, const Animation* to) const;

    // Plays an animation on a track at once, replacing what plays there (which fades out over the
    // pair's mix duration). Null for an unknown name.
    Playback* play(int track, const std::string& name, bool loop);
    Playback* play(int track, const Animation* animation, bool loop);
    // Queues an animation on a track: it starts `delay` seconds after the last queued entry ends
    // (a looping entry ends at the end of its pass in progress; one already past its end lets it
    // start at the next step). On an empty track it starts after `delay` seconds. Null for an
    // unknown name.
    Playback* queue(int track, const std::string& name, bool loop, float delay);
    Playback* queue(int track, const Animation* animation, bool loop, float delay);
    // Stops a track (or all); the skeleton keeps its pose. Queued entries are dropped unheard.
    void stopTrack(int track);
    void stopAllTracks();

    Playback* getPlayback(int track) const;
    int getTrackCount() const { return static_cast<int>(m_tracks.size()); }

    // Multiplies every step; negative runs time backwards.
    float timeScale = 1;

    // Advances every track by delta × timeScale seconds.
    void update(float delta);
    // Poses the skeleton from every track (lowest first).
    void apply(Skeleton& skeleton);
    // Delivers the notices collected so far.
    void deliverNotices();

    // Receives every entry's notices (after the entry's own listener).
    void setListener(PlaybackListener listener) { m_listener = std::move(listener); }

private:
    Playback* makeEntry(int track, const Animation* animation, bool loop);
    void startEntry(Playback* entry, float overshoot);
    void replaceCurrent(int track, Playback* entry);
    void dropQueue(Playback* entry);
    void endEntry(Playback* entry);
    void dispose(Playback* entry);
    void advance(int track, float delta);
    void collectCrossings(Playback* entry, float from, float to);
    void post(PlaybackNoticeKind kind, Playback* entry, const SkeletonEvent* event = nullptr, int loops = 0);
    void freeDisposed();

    const SkeletonData& m_data;
    float m_defaultMix = 0;
    std::map<std::pair<const Animation*, const Animation*>, float> m_mixes;
    std::vector<Playback*> m_tracks;
    std::vector<std::unique_ptr<Playback>> m_entries;
    std::vector<Playback*> m_disposed;
    std::vector<PlaybackNotice> m_notices;
    bool m_delivering = false;
    PlaybackListener m_listener;
};

} // namespace ve
