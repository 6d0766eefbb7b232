// Track bookkeeping, time stepping with event and completion crossings, cross-fades and the
// notice queue. Crossings are looked at in absolute track time: a key of a looping animation
// sits at k × end + key time for every pass k, so loop wraps and backward play need no special
// cases, and a step longer than a pass reports each key (and the completion) once.
#include "engine/skeleton/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace ve {

namespace {

// m_tracks grows to the highest index asked for, so this caps its size; valid tracks are 0 to
// 1023.
const int kMaxTracks = 1024;

// Something passed during a step, at its absolute track time: an event key, or a completion when
// event is null. Only a completion uses loops.
struct Crossing {
    double position;
    int phase; // at one position, going forwards: a pass's last keys, its completion, the next pass's first
               // keys
    const SkeletonEvent* event;
    int loops;
};

// The optional ends let neighbouring steps share a boundary: for steps 0 to 0.5 and 0.5 to 1, a
// key at 0.5 counts in the first only.
bool inRange(double p, double low, double high, bool includeLow, bool includeHigh) {
    bool aboveLow = includeLow ? p >= low : p > low;
    bool belowHigh = includeHigh ? p <= high : p < high;
    return aboveLow && belowHigh;
}

} // namespace

Animator::Animator(const SkeletonData& data) : m_data(data) {}

Animator::~Animator() = default;

bool Animator::setMixDuration(const std::string& from, const std::string& to, float duration) {
    const Animation* a = m_data.findAnimation(from);
    const Animation* b = m_data.findAnimation(to);
    if (!a || !b) return false;
    // The key is an ordered pair, so the way back from b to a needs its own entry or falls to the
    // default mix.
    m_mixes[{a, b}] = duration;
    return true;
}

float Animator::getMixFor(const Animation* from, const Animation* to) const {
    auto found = m_mixes.find({from, to});
    return found == m_mixes.end() ? m_defaultMix : found->second;
}

Playback* Animator::play(int track, const std::string& name, bool loop) {
    return play(track, m_data.findAnimation(name), loop);
}

Playback* Animator::play(int track, const Animation* animation, bool loop) {
    if (!animation || track < 0 || track >= kMaxTracks) return nullptr;
    if (track >= getTrackCount()) m_tracks.resize(track + 1, nullptr);
    Playback* entry = makeEntry(track, animation, loop);
    replaceCurrent(track, entry);
    // Delivered only once the track holds the new entry, so listeners that ask for the playback
    // see the new state.
    deliverNotices();
    return entry;
}

Playback* Animator::queue(int track, const std::string& name, bool loop, float delay) {
    return queue(track, m_data.findAnimation(name), loop, delay);
}

Playback* Animator::queue(int track, const Animation* animation, bool loop, float delay) {
    if (!animation || track < 0 || track >= kMaxTracks) return nullptr;
    if (track >= getTrackCount()) m_tracks.resize(track + 1, nullptr);
    Playback* entry = makeEntry(track, animation, loop);
    entry->m_delay = delay;
    Playback* last = m_tracks[track];
    if (!last) {
        m_tracks[track] = entry;
        if (delay > 0)
            entry->m_wait = delay;
        else
            startEntry(entry, 0);
        deliverNotices();
        return entry;
    }
    while (last->m_next) last = last->m_next;
    float end = last->animationEnd;
    float passes = 1;
    // A running loop is followed at the end of its current pass: with end 2 and track time 5 that
    // is floor(2.5) + 1 = 3 passes, so the next entry starts at 6 plus the delay.
    if (last->m_started && last->loop && end > 0)
        passes = std::floor(std::max(0.0f, last->m_trackTime) / end) + 1;
    // Behind an entry already past that point (a finished one-pass entry holding its pose), start
    // at the next step rather than as far into the new animation as the old one overran.
    float now = last->m_started ? last->m_trackTime : 0.0f;
    // Counted in the track time of the entry before it, not in its own. A negative delay starts it
    // before the pass ends.
    entry->m_startAt = std::max(now, passes * end + delay);
    last->m_next = entry;
    return entry;
}

void Animator::stopTrack(int track) {
    if (track < 0 || track >= getTrackCount() || !m_tracks[track]) return;
    endEntry(m_tracks[track]);
    m_tracks[track] = nullptr;
    deliverNotices();
}

void Animator::stopAllTracks() {
    for (Playback*& entry : m_tracks) {
        if (!entry) continue;
        endEntry(entry);
        entry = nullptr;
    }
    // Waits until the loop is over: a listener may call play, which can resize m_tracks and would
    // leave the loop's reference dangling.
    deliverNotices();
}

Playback* Animator::getPlayback(int track) const {
    return track >= 0 && track < getTrackCount() ? m_tracks[track] : nullptr;
}

void Animator::update(float delta) {
    delta *= timeScale;
    // Stepping only queues notices; no listener runs in this loop, so the tracks cannot change
    // under it.
    for (int track = 0; track < getTrackCount(); ++track) advance(track, delta);
}

void Animator::apply(Skeleton& skeleton) {
    // Tracks are applied from the lowest up, each over the pose the earlier ones left, so a higher
    // track wins where both key the same value at full weight.
    for (Playback* entry : m_tracks) {
        if (!entry || !entry->m_started) continue;
        float alpha = 1;
        if (Playback* from = entry->m_mixingFrom) {
            // The outgoing animation is posed in full and the new one blended over it: 0.1 into a
            // mix of 0.4 gives the new one alpha 0.25.
            from->m_animation->apply(skeleton, from->getAnimationTime(), 1);
            if (entry->m_mixDuration > 0) alpha = std::min(1.0f, entry->m_mixTime / entry->m_mixDuration);
        }
        entry->m_animation->apply(skeleton, entry->getAnimationTime(), alpha);
    }
}

void Animator::deliverNotices() {
    if (m_delivering) return; // a listener's own call: the running loop picks its notices up
    m_delivering = true;
    for (size_t i = 0; i < m_notices.size(); ++i) {
        // A copy, since a listener's call can append to m_notices and move its storage. The index
        // loop then reaches the appended notices too.
        PlaybackNotice notice = m_notices[i];
        // Copies, so a listener may replace itself while running.
        PlaybackListener own = notice.entry->m_listener;
        if (own) own(notice);
        PlaybackListener all = m_listener;
        if (all) all(notice);
    }
    m_notices.clear();
    m_delivering = false;
    // The only place entries are freed, and it comes after the queue is emptied because notices
    // hold raw entry pointers.
    freeDisposed();
}

Playback* Animator::makeEntry(int track, const Animation* animation, bool loop) {
    m_entries.push_back(std::unique_ptr<Playback>(new Playback()));
    Playback* entry = m_entries.back().get();
    entry->m_animation = animation;
    entry->m_track = track;
    entry->loop = loop;
    // Only the starting value: the crossing and queue arithmetic reads animationEnd, not the
    // duration.
    entry->animationEnd = animation->getDuration();
    return entry;
}

void Animator::startEntry(Playback* entry, float overshoot) {
    entry->m_started = true;
    entry->m_wait = 0;
    entry->m_trackTime = 0;
    entry->m_lastTime = 0;
    // Makes the first crossing scan include its starting point; otherwise a key at time 0 would
    // never be reported on the first pass.
    entry->m_fresh = true;
    // Posted ahead of the scan below, so Start precedes the events and completions the overshoot
    // already passes.
    post(PlaybackNoticeKind::Start, entry);
    if (overshoot == 0) return;
    entry->m_trackTime = entry->loop ? overshoot : std::max(0.0f, overshoot);
    collectCrossings(entry, 0, entry->m_trackTime);
}

// The new entry takes the track; the old one ends and fades out if the pair has a mix time.
void Animator::replaceCurrent(int track, Playback* entry) {
    Playback* current = m_tracks[track];
    m_tracks[track] = entry;
    if (current) {
        dropQueue(current);
        // Only one fade is kept per entry: if the old one was itself still fading in, what it
        // faded from is dropped at once.
        if (current->m_mixingFrom) {
            dispose(current->m_mixingFrom);
            current->m_mixingFrom = nullptr;
        }
        // An entry still waiting for its delay has shown nothing, so it gets no End and no fade.
        float mix = current->m_started ? getMixFor(current->m_animation, entry->m_animation) : 0;
        if (current->m_started) post(PlaybackNoticeKind::End, current);
        if (mix > 0) {
            entry->m_mixingFrom = current;
            entry->m_mixDuration = mix;
            entry->m_mixTime = 0;
        } else {
            dispose(current);
        }
    }
    startEntry(entry, 0);
}

void Animator::dropQueue(Playback* entry) {
    Playback* queued = entry->m_next;
    entry->m_next = nullptr;
    while (queued) {
        Playback* after = queued->m_next;
        dispose(queued);
        queued = after;
    }
}

// Stops an entry for good: its queue and fade-out go too.
void Animator::endEntry(Playback* entry) {
    dropQueue(entry);
    if (entry->m_mixingFrom) {
        dispose(entry->m_mixingFrom);
        entry->m_mixingFrom = nullptr;
    }
    if (entry->m_started) post(PlaybackNoticeKind::End, entry);
    dispose(entry);
}

// Only lists the entry; it stays in m_entries, readable by pending notices, until freeDisposed
// runs.
void Animator::dispose(Playback* entry) {
    if (std::find(m_disposed.begin(), m_disposed.end(), entry) == m_disposed.end())
        m_disposed.push_back(entry);
}

void Animator::freeDisposed() {
    if (m_disposed.empty()) return;
    auto gone = [this](const std::unique_ptr<Playback>& entry) {
        return std::find(m_disposed.begin(), m_disposed.end(), entry.get()) != m_disposed.end();
    };
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), gone), m_entries.end());
    m_disposed.clear();
}

void Animator::advance(int track, float delta) {
    Playback* entry = m_tracks[track];
    if (!entry) return;
    if (!entry->m_started) {
        if (delta <= 0) return;
        entry->m_wait -= delta;
        if (entry->m_wait > 0) return;
        // Time beyond the wait is not lost: a wait of 0.1 and a delta of 0.25 start the entry 0.15
        // in, times its own time scale.
        startEntry(entry, -entry->m_wait * entry->timeScale);
        return;
    }
    if (Playback* from = entry->m_mixingFrom) {
        // The outgoing entry keeps moving while it fades, but its crossings are not collected, so
        // no events follow its End.
        from->m_trackTime += delta * from->timeScale;
        if (!from->loop && from->m_trackTime < 0) from->m_trackTime = 0;
        // The absolute value lets a fade finish during backward play as well.
        entry->m_mixTime += std::fabs(delta);
        if (entry->m_mixTime >= entry->m_mixDuration) {
            dispose(from);
            entry->m_mixingFrom = nullptr;
        }
    }
    float step = delta * entry->timeScale;
    float time = entry->m_trackTime + step;
    if (!entry->loop && time < 0) time = 0;
    entry->m_trackTime = time;
    // Done before the switch to the next entry, so the old entry's last events and completion are
    // queued ahead of its End.
    collectCrossings(entry, entry->m_lastTime, time);

    Playback* next = entry->m_next;
    if (!next || step <= 0 || time < next->m_startAt) return;
    // Converts the excess to seconds and then to the next entry's pace: 0.2 too far at time scale
    // 2 is 0.1 seconds, or 0.05 at time scale 0.5.
    float overshoot =
        entry->timeScale != 0 ? (time - next->m_startAt) / entry->timeScale * next->timeScale : 0;
    // Detached first, since replaceCurrent disposes of everything queued behind the old entry and
    // would take next with it. The entries behind next stay linked to it.
    entry->m_next = nullptr;
    replaceCurrent(track, next);
    if (overshoot != 0) {
        next->m_trackTime = next->loop ? overshoot : std::max(0.0f, overshoot);
        collectCrossings(next, 0, next->m_trackTime);
    }
}

// Finds the event keys and completions between two track times, sorts them in the direction of
// play and queues a notice for each.
void Animator::collectCrossings(Playback* entry, float from, float to) {
    bool fresh = entry->m_fresh;
    entry->m_fresh = false;
    entry->m_lastTime = to;
    if (from == to && !fresh) return;

    double end = entry->animationEnd;
    bool looping = entry->loop && end > 1e-6; // shorter passes would overflow the pass count
    bool forward = to >= from;
    double low = forward ? from : to;
    double high = forward ? to : from;
    bool includeLow = !forward || fresh; // forward steps start just after `from`
    bool includeHigh = forward || fresh; // backward steps start just below `from`
    // With end 1, a step from 0.2 to 3.5 is cut to the stretch after 2.5: a key at 0.3 is reported
    // at 3.3, one at 0.8 at 2.8, and the completion once, at 3.
    if (looping && high - low > end) {
        // Longer than a pass: keep the last pass travelled, so every key is reported once.
        if (forward)
            low = high - end, includeLow = false;
        else
            high = low + end, includeHigh = false;
    }

    std::vector<Crossing> crossings;
    // floor rather than a plain cast, so negative times of a loop played backwards land in pass -1
    // and not in pass 0.
    long firstPass = looping ? static_cast<long>(std::floor(low / end)) : 0;
    long lastPass = looping ? static_cast<long>(std::floor(high / end)) : 0;
    for (const AnimationTimeline& timeline : entry->m_animation->getTimelines()) {
        if (timeline.kind != TimelineKind::Event) continue;
        for (const SkeletonEvent& event : timeline.events) {
            // Keys behind a shortened animationEnd are never reached; in a loop they would
            // otherwise show up inside the following pass.
            if (event.time > end) continue;
            for (long pass = firstPass; pass <= lastPass; ++pass) {
                double position = pass * end + event.time;
                if (!inRange(position, low, high, includeLow, includeHigh)) continue;
                // With end 1, a key at time 1 of pass 0, the completion and a key at time 0 of
                // pass 1 all sit at position 1; phases 0, 1 and 2 order them.
                int phase = event.time == 0 ? 2 : 0;
                crossings.push_back({position, phase, &event, 0});
            }
        }
    }
    if (looping) {
        for (long pass = firstPass; pass <= lastPass + 1; ++pass) {
            double boundary = pass * end;
            // Playing forwards, position 0 is a start and not a completion; boundary 3 × end
            // completes the third pass and reports 3.
            bool counts = forward ? pass >= 1 : true;
            if (counts && inRange(boundary, low, high, forward ? includeLow && fresh : true,
                                  forward ? true : includeHigh && fresh))
                crossings.push_back({boundary, 1, nullptr, static_cast<int>(pass)});
        }
    } else if (forward ? inRange(end, low, high, includeLow, true) : (to <= 0 && from > 0)) {
        // A single pass completes when end is crossed forwards or 0 is reached backwards. Later
        // steps beyond the end start past it, so it is not reported again.
        crossings.push_back({forward ? end : 0.0, 1, nullptr, 1});
    }

    // Being stable, the sort leaves keys with equal position and phase in timeline order; backward
    // play reverses positions and phases alike.
    std::stable_sort(crossings.begin(), crossings.end(), [forward](const Crossing& a, const Crossing& b) {
        if (a.position != b.position) return forward ? a.position < b.position : a.position > b.position;
        return forward ? a.phase < b.phase : a.phase > b.phase;
    });
    for (const Crossing& crossing : crossings) {
        if (crossing.event)
            post(PlaybackNoticeKind::Event, entry, crossing.event);
        else
            post(PlaybackNoticeKind::Complete, entry, nullptr, crossing.loops);
    }
}

void Animator::post(PlaybackNoticeKind kind, Playback* entry, const SkeletonEvent* event, int loops) {
    PlaybackNotice notice;
    notice.kind = kind;
    // Raw pointers to the entry and the event: the entry has to outlive delivery, which is why
    // dispose does not free at once.
    notice.entry = entry;
    notice.track = entry->m_track;
    notice.event = event;
    notice.loopCount = loops;
    m_notices.push_back(notice);
}

} // namespace ve
