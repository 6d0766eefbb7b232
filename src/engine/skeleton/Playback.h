// One animation played on a track of an Animator: the animation, whether it loops, its own
// time and time scale, the cross-fade that brought it in, and an optional listener. The Animator
// owns it; the pointer stays valid until the entry's End notice has been delivered and any
// cross-fade away from it has finished.
#pragma once

#include <functional>

#include "engine/skeleton/Animation.h"

namespace ve {

class Playback;

enum class PlaybackNoticeKind { Start, End, Complete, Event };

struct PlaybackNotice {
    PlaybackNoticeKind kind = PlaybackNoticeKind::Start;
    Playback* entry = nullptr;
    int track = 0;
    const SkeletonEvent* event = nullptr; // Event notices only
    int loopCount = 0;                    // Complete notices: passes completed
};

using PlaybackListener = std::function<void(const PlaybackNotice&)>;

class Playback {
public:
    const Animation* getAnimation() const { return m_animation; }
    int getTrack() const { return m_track; }

    bool loop = false;
    // Multiplies the animator's time step for this entry; 0 holds it, negative plays backwards.
    float timeScale = 1;
    // Where a pass ends (the animation's duration unless changed).
    float animationEnd = 0;

    // Seconds played, including completed loops. Setting it moves the entry there without
    // raising the events in between.
    float getTrackTime() const { return m_trackTime; }
    void setTrackTime(float time);
    // The animation's own time for the track time (wrapped for loops, held for one pass).
    float getAnimationTime() const;
    bool isComplete() const { return m_trackTime >= animationEnd; }

    // Seconds queued after the previous entry's end (as given to Animator::queue).
    float getDelay() const { return m_delay; }
    bool hasStarted() const { return m_started; }
    float getMixDuration() const { return m_mixDuration; }
    float getMixTime() const { return m_mixTime; }
    Playback* getNext() const { return m_next; }
    // The entry this one is fading in from, while the fade lasts.
    Playback* getMixingFrom() const { return m_mixingFrom; }

    // Receives this entry's notices (before the animator's listener).
    void setListener(PlaybackListener listener) { m_listener = std::move(listener); }
    const PlaybackListener& getListener() const { return m_listener; }

    void* userData = nullptr;

private:
    friend class Animator;
    const Animation* m_animation = nullptr;
    int m_track = 0;
    float m_trackTime = 0;
    float m_lastTime = 0; // track time at which the events were last looked at
    bool m_fresh = true;  // no step has looked at events yet (the first one includes time 0)
    bool m_started = false;
    float m_delay = 0;
    float m_wait = 0;    // first entry of an empty track: seconds left before it starts
    float m_startAt = 0; // queued entry: the previous entry's track time at which it starts
    float m_mixDuration = 0;
    float m_mixTime = 0;
    Playback* m_next = nullptr;
    Playback* m_mixingFrom = nullptr;
    PlaybackListener m_listener;
};

} // namespace ve
