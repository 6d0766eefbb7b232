// Every sound file the sound table names, as real MP3: interface chimes and tones synthesised
// here, voices spoken by espeak-ng, and short looping tunes for the five music tracks.
#include <espeak-ng/espeak_ng.h>
#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Pack.h"
#include "Tree.h"

namespace content {

namespace {

// Builds each sound as a mono float buffer at one fixed rate and writes it as an MP3 into the
// shared output tree. The note and noise generators add into a buffer they lengthen as needed, so
// layers can overlap and be laid down in any order. Speech comes from espeak-ng through a callback
// that appends to whichever buffer s_voice points at, then is mixed the same way. Everything ends
// in encode, which tames the peak, runs LAME and calls tree().write, so setTree must have run
// first. Failures in the speech or MP3 libraries end the process.
constexpr int kRate = 22050;
using Samples = std::vector<float>;

// Equal temperament around note 69 at 440 Hz: twelve steps double the frequency, so 81 gives 880
// Hz and 57 gives 220 Hz.
double noteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A bell-like note: a few harmonics with an exponential decay, mixed into `out` at `at` seconds.
void bell(Samples& out, double at, double midi, double length, double gain, double brightness = 0.5) {
    size_t start = static_cast<size_t>(at * kRate);
    size_t n = static_cast<size_t>(length * kRate);
    // The buffer only ever grows here and new room is silent, so notes already mixed in survive.
    if (out.size() < start + n) out.resize(start + n, 0);
    double f = noteHz(midi);
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        // The decay is tied to the length: it falls to exp(-5), about 0.7 %, at the end, so
        // stopping there makes no audible click. The second factor is a 2.5 ms ramp that keeps the
        // start from clicking.
        double env = std::exp(-t * 5.0 / length) * std::min(1.0, t * 400);
        // The third partial sits at 3.01 rather than 3 times the base, which makes it drift slowly
        // against the others.
        double v = std::sin(2 * M_PI * f * t) + brightness * 0.5 * std::sin(2 * M_PI * f * 2 * t) +
                   brightness * 0.25 * std::sin(2 * M_PI * f * 3.01 * t);
        // The divisor is the sum of the partial weights, 1 + 0.5b + 0.25b, so one bell never
        // exceeds its gain whatever the brightness.
        out[start + i] += static_cast<float>(gain * env * v / (1 + brightness * 0.75));
    }
}

// A soft sustained note with attack and release (for tunes).
void pad(Samples& out, double at, double midi, double length, double gain) {
    size_t start = static_cast<size_t>(at * kRate);
    size_t n = static_cast<size_t>(length * kRate);
    if (out.size() < start + n) out.resize(start + n, 0);
    double f = noteHz(midi);
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        // Attack takes 1/20 s and release the last 1/8 s. Since i stays below length * kRate,
        // length - t stays positive and the envelope cannot flip sign.
        double env = std::min(1.0, t * 20) * std::min(1.0, (length - t) * 8);
        double v = std::sin(2 * M_PI * f * t) + 0.3 * std::sin(2 * M_PI * f * 2 * t);
        out[start + i] += static_cast<float>(gain * env * v);
    }
}

// Filtered noise swept in brightness: whooshes and the camera shutter.
void noise(Samples& out, double at, double length, double gain, double from, double to, unsigned seed) {
    size_t start = static_cast<size_t>(at * kRate);
    size_t n = static_cast<size_t>(length * kRate);
    if (out.size() < start + n) out.resize(start + n, 0);
    Random r(seed);
    double y = 0;
    for (size_t i = 0; i < n; ++i) {
        // Here t is the fraction of the burst from 0 to 1, not seconds as in bell and pad.
        double t = static_cast<double>(i) / n;
        double cut = from + (to - from) * t;
        // Coefficient of a one-pole low-pass with its cutoff in Hz. At 500 Hz it is about 0.14;
        // from about 3509 Hz upwards it is held at 1, where y simply follows the raw noise. Beyond
        // 1 the filter would overshoot.
        double a = std::min(1.0, 2 * M_PI * cut / kRate);
        y += a * (r.uniform(-1, 1) - y);
        // A half sine, silent at both ends and loudest in the middle of the burst.
        double env = std::sin(M_PI * t);
        out[start + i] += static_cast<float>(gain * env * y * 2.5);
    }
}

// Takes the samples by value because it lengthens them; the caller's buffer stays as it was.
void encode(const std::string& path, Samples samples, int kbps) {
    // a short silence at the end keeps the decoder from clipping the tail
    samples.resize(samples.size() + kRate / 20, 0);
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    // Only loud buffers are scaled: a peak of 1.8 gives 0.5, while a peak of 0.9 or less keeps its
    // level. An all-silent buffer also takes the 1.0 branch, so there is no division by zero.
    float scale = peak > 0.9f ? 0.9f / peak : 1.0f;
    std::vector<short> pcm(samples.size());
    // After scaling, values reach at most about 0.9 * 32767 = 29490, which fits a short. Without
    // it, overlapping notes could overflow the conversion.
    for (size_t i = 0; i < samples.size(); ++i) pcm[i] = static_cast<short>(samples[i] * scale * 32767);

    lame_global_flags* gf = lame_init();
    // All settings must be in place before lame_init_params, which fixes the encoder
    // configuration.
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 5);
    // With the tag on, LAME reserves a first frame that has to be filled in after encoding; this
    // output is written once, front to back.
    lame_set_bWriteVbrTag(gf, 0);
    if (lame_init_params(gf) < 0) {
        std::fprintf(stderr, "content: lame cannot start\n");
        std::exit(1);
    }
    // LAME's worst-case output size: 1.25 bytes per sample plus 7200. The flush below writes into
    // what the first call leaves over.
    std::string mp3(pcm.size() * 5 / 4 + 7200, '\0');
    int written = lame_encode_buffer(gf, pcm.data(), pcm.data(), static_cast<int>(pcm.size()),
                                     reinterpret_cast<unsigned char*>(&mp3[0]), static_cast<int>(mp3.size()));
    if (written < 0) {
        std::fprintf(stderr, "content: lame failed on %s\n", path.c_str());
        std::exit(1);
    }
    // LAME holds back samples until it has whole frames, so the end of the sound only comes out
    // here, before the encoder is closed.
    int tail = lame_encode_flush(gf, reinterpret_cast<unsigned char*>(&mp3[static_cast<size_t>(written)]),
                                 static_cast<int>(mp3.size()) - written);
    lame_close(gf);
    mp3.resize(static_cast<size_t>(written + std::max(tail, 0)));
    tree().write(path, mp3);
}

// --- voices ---

Samples* s_voice = nullptr;

// espeak-ng calls this with successive chunks of speech, and with a null wav when it is done.
// Dividing by 32768 maps 16-bit samples to -1 up to just under 1; returning 0 tells it to carry
// on.
int collect(short* wav, int count, espeak_EVENT*) {
    if (wav && s_voice)
        for (int i = 0; i < count; ++i) s_voice->push_back(wav[i] / 32768.0f);
    return 0;
}

bool startVoices() {
    // 0 means not tried, 1 started, -1 failed; the library is set up at most once and later calls
    // repeat the first answer.
    static int state = 0;
    if (state) return state > 0;
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    // Synchronous output without playback hands the samples to the callback instead of an audio
    // device.
    if (espeak_ng_Initialize(&context) != ENS_OK ||
        espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK) {
        std::fprintf(stderr, "content: espeak-ng did not start\n");
        state = -1;
        return false;
    }
    espeak_SetSynthCallback(collect);
    state = 1;
    return true;
}

Samples speak(const std::string& text, const char* voice, int pitch, int rate) {
    Samples out;
    if (!startVoices()) std::exit(1);
    if (espeak_ng_SetVoiceByName(voice) != ENS_OK) {
        std::fprintf(stderr, "content: espeak-ng has no voice %s\n", voice);
        std::exit(1);
    }
    // The final 0 in these calls makes each value absolute rather than relative to the current
    // setting.
    espeak_ng_SetParameter(espeakRATE, rate, 0);
    espeak_ng_SetParameter(espeakPITCH, pitch, 0);
    espeak_ng_SetParameter(espeakRANGE, 80, 0);
    // The callback has no argument for its target, so the local buffer is published through
    // s_voice. It is cleared again after synthesis, before the buffer leaves this function.
    s_voice = &out;
    // espeak-ng draws the breath noise of its +f variants from the C library's rand(), whose
    // sequence other libraries in the process may already have advanced (the audio client it
    // links sets itself up with a few calls on the first run on a machine). Seeding here makes
    // every voice independent of what ran before it.
    std::srand(1);
    // The size counts the terminating null byte as well as the text.
    espeak_ng_Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                         nullptr);
    espeak_ng_Synchronize();
    s_voice = nullptr;
    // The samples are mixed with bells at kRate and encoded at kRate; speech at another rate would
    // come out at the wrong speed and pitch.
    if (espeak_ng_GetSampleRate() != kRate) {
        std::fprintf(stderr, "content: unexpected voice sample rate %d\n", espeak_ng_GetSampleRate());
        std::exit(1);
    }
    return out;
}

// A voice with a little sparkle before it.
void voice(const std::string& file, const std::string& text, const char* who, int pitch, int rate = 150) {
    Samples s;
    bell(s, 0, 88, 0.25, 0.12);
    Samples v = speak(text, who, pitch, rate);
    // Speech starts 0.1 s in, over the tail of the 0.25 s bell.
    size_t at = kRate / 10;
    if (s.size() < at + v.size()) s.resize(at + v.size(), 0);
    // The boost can push speech past 1; encode brings the peak back down.
    for (size_t i = 0; i < v.size(); ++i) s[at + i] += v[i] * 1.2f;
    encode("sound/" + file, s, 48);
}

// --- tunes ---

struct Tune {
    const char* file;
    int root;                // midi note of the key
    double beat;             // seconds per beat
    // Each entry lasts half a beat, so a bar uses eight: the tunes below pair 32 entries with four
    // chords.
    std::vector<int> melody; // scale steps, -99 = rest
    std::vector<int> chords; // chord roots in scale steps, one per bar of four beats
};

int scaleNote(int root, int step) {
    static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
    // Rounds down for negative steps too, which keeps the degree within 0 to 6. Step -1 gives
    // octave -1 and degree 6, so root - 12 + 11, one semitone below the root; step 9 gives octave
    // 1 and degree 2, so root + 16.
    int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
    int degree = step - octave * 7;
    return root + octave * 12 + major[degree];
}

void tune(const Tune& t) {
    Samples s;
    double beat = t.beat;
    double length = t.chords.size() * 4 * beat;
    for (size_t bar = 0; bar < t.chords.size(); ++bar) {
        int c = t.chords[bar];
        // A triad held for the whole bar, built by stacking every other scale step. Chord 3 uses
        // steps 3, 5 and 7, which are 5, 9 and 12 semitones above the lowered root.
        for (int k : {0, 2, 4}) pad(s, bar * 4 * beat, scaleNote(t.root - 12, c + k), 4 * beat, 0.08);
        // The bass strikes on every beat, two octaves below the key, alternating the chord root
        // with the note four scale steps higher.
        for (int b = 0; b < 4; ++b)
            bell(s, (bar * 4 + b) * beat, scaleNote(t.root - 24, c + (b % 2 ? 4 : 0)), beat * 0.9, 0.16, 0.2);
    }
    for (size_t i = 0; i < t.melody.size(); ++i) {
        if (t.melody[i] == -99) continue;
        // Notes start half a beat apart but ring for 1.2 beats, so each blends into the next ones.
        bell(s, i * beat / 2, scaleNote(t.root + 12, t.melody[i]), beat * 1.2, 0.22, 0.6);
    }
    // Cuts off any note that rings past the last bar and fills up a tune that ends early. Four
    // bars at 0.42 s per beat make 6.72 s.
    s.resize(static_cast<size_t>(length * kRate), 0); // exact loop length
    encode("sound/" + std::string(t.file), s, 64);
}

void interfaceSounds() {
    struct Chime {
        const char* file;
        std::vector<int> notes;
        // Step is the delay in seconds between note starts. It is shorter than length in every
        // row, so the notes of a chime overlap.
        double step, length, gain;
    };
    const Chime chimes[] = {
        {"button.mp3", {84}, 0.0, 0.18, 0.5},
        {"button02.mp3", {79, 86}, 0.06, 0.25, 0.45},
        {"close.mp3", {86, 79}, 0.07, 0.25, 0.4},
        {"popup.mp3", {76, 81, 88}, 0.05, 0.35, 0.4},
        {"Common_001.mp3", {84, 88, 91, 96, 100}, 0.07, 0.6, 0.35},
        {"Main_005.mp3", {72, 76, 79, 84, 88}, 0.08, 0.8, 0.4},
        {"Main_006.mp3", {96, 100, 103}, 0.05, 0.4, 0.3},
        {"Game_007.mp3", {81, 88}, 0.05, 0.22, 0.4},
        {"Game_008.mp3", {91, 95, 98, 103}, 0.045, 0.45, 0.35},
        {"Game_009.mp3", {93, 100}, 0.08, 0.5, 0.4},
        {"Game_011.mp3", {84, 79, 76, 72}, 0.07, 0.4, 0.4},
        {"Game_014.mp3", {72, 76, 79, 84, 79, 84, 88}, 0.12, 0.9, 0.4},
        {"Game_015.mp3", {88, 91, 95, 98, 100, 103}, 0.05, 0.7, 0.3},
    };
    for (const auto& c : chimes) {
        Samples s;
        for (size_t i = 0; i < c.notes.size(); ++i) bell(s, i * c.step, c.notes[i], c.length, c.gain, 0.6);
        encode(std::string("sound/") + c.file, s, 48);
    }
    {
        Samples s; // shutter: two clicks of noise
        // The clicks run from 0 to 0.05 s and from 0.09 to 0.16 s, leaving a short gap; separate
        // seeds give them different noise.
        noise(s, 0, 0.05, 0.8, 6000, 3000, 1);
        noise(s, 0.09, 0.07, 0.7, 5000, 2000, 2);
        encode("sound/camera.mp3", s, 48);
    }
    {
        Samples s;
        noise(s, 0, 0.35, 0.6, 500, 4000, 3);
        bell(s, 0.2, 91, 0.3, 0.2);
        encode("sound/Game_005.mp3", s, 48);
    }
    {
        Samples s;
        noise(s, 0, 0.35, 0.6, 4000, 500, 4);
        encode("sound/Game_006.mp3", s, 48);
    }
    {
        Samples s;
        noise(s, 0, 0.5, 0.5, 800, 5000, 5);
        // Notes 84, 88, 92 and 96 enter from 0.25 s and ring on after the whoosh ends at 0.5 s.
        for (int i = 0; i < 4; ++i) bell(s, 0.25 + i * 0.06, 84 + i * 4, 0.5, 0.3);
        encode("sound/Game_010.mp3", s, 48);
    }
    {
        Samples s; // a firework: whistle up, then a pop with sparkles
        // 8820 samples, or 0.4 s. The fade divisor and the start of the pop below use the same 0.4
        // and must change with it.
        size_t n = kRate * 4 / 10;
        s.resize(n, 0);
        for (size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / kRate;
            // The pitch heard is the rate of change of the phase, 900 + 5000t, so the whistle
            // climbs from 900 Hz to 2900 Hz while fading to nothing.
            s[i] = static_cast<float>(0.2 * std::sin(2 * M_PI * (900 + 2500 * t) * t) * (1 - t / 0.4));
        }
        noise(s, 0.4, 0.25, 0.9, 3000, 300, 6);
        for (int i = 0; i < 5; ++i) bell(s, 0.5 + i * 0.05, 96 + (i % 3) * 3, 0.4, 0.2);
        encode("sound/Game_017.mp3", s, 48);
    }
}

} // namespace

void writeSounds() {
    interfaceSounds();
    tune({"BGM_Show1.mp3",
          65,
          0.42,
          {4, 5, 4, 2, 0, -99, 2, 4, 5, 7, 5, 4, 2, -99, 0,   -99,
           4, 5, 7, 9, 7, 5,   4, 2, 0, 2, 4, 2, 0, -99, -99, -99},
          {0, 3, 4, 0}});
    tune({"BGM_Show2.mp3",
          67,
          0.38,
          {0, 2, 4, 7, 4, 2, 0, -99, 5, 4, 2, 4,  0, -99, -99, -99,
           7, 9, 7, 5, 4, 5, 4, 2,   0, 4, 2, -1, 0, -99, -99, -99},
          {0, 5, 3, 4}});
    tune({"BGM_Show3.mp3",
          62,
          0.45,
          {7, -99, 4, 5, 7, -99, 9,  7, 5, 4, 2, -99, 4, -99, -99, -99,
           2, 4,   5, 4, 2, 0,   -1, 0, 2, 4, 2, 0,   0, -99, -99, -99},
          {0, 4, 5, 3}});
    tune({"BGM04.mp3",
          69,
          0.36,
          {0, 4, 7, 4,  9, 7, 4, 2, 0, 2, 4, 5, 4, 2,   0,   -99,
           4, 7, 9, 11, 9, 7, 4, 2, 5, 4, 2, 0, 0, -99, -99, -99},
          {0, 3, 4, 0}});
    tune({"BGM05.mp3",
          64,
          0.4,
          {4, 4, 5, 7, 7, 5, 4, 2, 0, 0, 2, 4, 4, -99, 2, 2,
           4, 4, 5, 7, 7, 5, 4, 2, 0, 0, 2, 4, 2, -99, 0, -99},
          {0, 4, 5, 4}});

    const char* girlVoices[3] = {"en-us+f2", "en-us+f4", "en-us+f5"};
    const char* names[3] = {"Normal", "Snow", "Fairy"};
    const char* hello[3][2] = {{"Hello! I am princess Lina.", "Choose me, please!"},
                               {"Hi! I am princess Neve.", "Let's make some magic!"},
                               {"Hello! I am princess Fae.", "Shall we play together?"}};
    // The index i ties together the voice, the file name part and the greetings. Names run from
    // princessNormal001.mp3 to princessFairy002.mp3, with pitch 70, 76 and 82.
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 2; ++k)
            voice(format("princess%s%03d.mp3", names[i], k + 1), hello[i][k], girlVoices[i], 70 + i * 6);
    voice("title.mp3", "Velmora Dream!", "en-us+f3", 70, 140);
    voice("welcome.mp3", "Welcome! Which princess will you choose?", "en-us+f3", 66);
    voice("makeup001.mp3", "Let's do my make-up!", "en-us+f2", 72);
    voice("makeup002.mp3", "Make me pretty!", "en-us+f2", 72);
    voice("dressup001.mp3", "Time to choose a dress!", "en-us+f2", 72);
    voice("dressup002.mp3", "What shall I wear today?", "en-us+f2", 72);
    voice("show001.mp3", "Let's decorate the wedding!", "en-us+f3", 70);
    voice("show002.mp3", "Make it magical!", "en-us+f3", 70);
    voice("over001.mp3", "What a beautiful wedding!", "en-us+f3", 70);
    voice("over002.mp3", "Wonderful! Thank you!", "en-us+f3", 70);
    const char* reactions[4] = {"Yay!", "I love it!", "So pretty!", "Hee hee!"};
    // The numbered suffix keeps these apart from the chime Game_015.mp3; Tree stops the run when a
    // path is written twice.
    for (int i = 0; i < 4; ++i) voice(format("Game_015_%d.mp3", i + 1), reactions[i], "en-us+f4", 78, 160);
    // The prince says exactly his eight speech-bubble lines.
    const char* prince[8] = {"Wow, stunning!",
                             "You look great in this color!",
                             "You are the most beautiful girl in the world.",
                             "Oh, you might want to try some other colors.",
                             "Wow, you look amazing!",
                             "Oh, perfect!",
                             "You have such a good taste.",
                             "Gorgeous!"};
    for (int i = 0; i < 8; ++i) voice(format("prince%03d.mp3", i + 1), prince[i], "en-us+m3", 45, 150);
}

} // namespace content
