// Steps the director by hand: one frame of a given length, a number of frames, or a span
// of virtual time cut into frames of 1/60 s. When the engine clock is manual it moves
// with every frame (before the frame runs, so code in the frame sees its end time). Tests
// and the deterministic mode drive the game with it.
#pragma once

#include <cstdint>

namespace ve {

class FrameDriver {
public:
    static constexpr float FRAME_TIME = 1.0f / 60.0f;

    explicit FrameDriver(float frameTime = FRAME_TIME) : m_frameTime(frameTime) {}

    // One frame of dt seconds.
    void step(float dt);
    // n frames of the driver's frame time.
    void stepFrames(int n);
    // Frames of the driver's frame time until the span is used up; a shorter last frame
    // takes what is left, so the clock moves by the span exactly.
    void advance(double seconds);

    uint64_t getFramesRun() const { return m_framesRun; }
    double getTimeRun() const { return m_timeRun; }

private:
    float m_frameTime;
    uint64_t m_framesRun = 0;
    double m_timeRun = 0;
};

} // namespace ve
