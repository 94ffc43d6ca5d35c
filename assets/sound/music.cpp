// Background loops: a tiny sequencer that renders notes into a circular buffer,
// so tails that run past the end land at the start and the loop is seamless.

#include <array>
#include <cctype>
#include <cstring>
#include <stdexcept>
#include <string>

#include "assets/sound/clips.hpp"
#include "assets/sound/synth.hpp"

namespace qy::sound::detail {
namespace {

using namespace qy::sound::synth;

// Composes four looping songs as lists of notes timed in beats, then renders them to audio. The
// SongN functions fill a Song through Line, Chord and Drums4; RenderSong turns beats into frames,
// lets Renderer add each note to a bus exactly one loop long, runs Echo over the finished mix and
// scales the result to a fixed peak. That order matters, since the echo must hear all the notes
// and the peak must include the echo. SongSeconds takes a Song too but stops at its tempo and beat
// count, so asking for a length costs no synthesis.
constexpr int kRate = 22050;  // soft synth loops lose nothing audible at half rate, and render twice as fast
constexpr float kDt = 1.0f / kRate;
constexpr float kMusicPeak = 0.45f;  // about -7 dBFS, leaves room for effects on top

// Selects the synthesis recipe in Renderer::Render. The kick, hat and snare ignore a note's midi
// and beats, and the music box ignores its beats.
enum class Voice { pad, bass, pluck, bell, musicBox, epiano, kick, hat, snare };

// One event of the score. Level scales linearly with vel; pan runs from -1 (left) through 0
// (centre) to 1 (right). The start must not be negative, because Run converts it to an unsigned
// frame index.
struct Note {
    Voice voice;
    float beat;   // start, in beats from the loop start
    float beats;  // held length
    int midi;
    float vel;
    float pan;
};

// A score with its mix settings. Lengths are in beats, so changing bpm rescales notes, echo and
// loop together. Notes starting at or after `beats` are not dropped but wrap round to the loop's
// start.
struct Song {
    float bpm = 120;
    int beats = 32;
    float padCutoff = 1400;
    float echoBeats = 0.75f;
    float echoFeedback = 0.3f;
    float echoMix = 0.25f;
    uint32_t seed = 1;
    std::vector<Note> notes;
};

// "C4", "F#5", "Bb3" -> MIDI number.
int NoteNumber(std::string_view s) {
    // Semitones above C, indexed from A because the letters are. Octaves change at C, so "C4"
    // gives 0 + 12 * 5 = 60, "F#5" gives 6 + 72 = 78 and "Bb3" gives 10 + 48 = 58. An empty name
    // makes at() throw, and a missing octave makes stoi throw.
    static constexpr std::array<int, 7> base{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(s.at(0))));
    if (letter < 'A' || letter > 'G') throw std::logic_error("bad note name");
    int n = base[static_cast<size_t>(letter - 'A')];
    size_t i = 1;
    if (i < s.size() && s[i] == '#') ++n, ++i;
    if (i < s.size() && s[i] == 'b') --n, ++i;
    const int octave = std::stoi(std::string(s.substr(i)));
    return n + 12 * (octave + 1);
}

// Appends a line written as "E5:1 G5:.5 r:1" (note:beats, r = rest) from `start`.
float Line(Song& song, Voice v, std::string_view text, float start, float vel, float pan = 0) {
    // Running position in beats. From beat 4, "E5:1 G5:.5 r:1" places notes at 4 and 5, the rest
    // only moves time on, and 6.5 is returned.
    float beat = start;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        // Reached when the text ends in spaces, as the arpeggio strings built in Song1 and Song2
        // do.
        if (pos >= text.size()) break;
        const size_t end = std::min(text.find(' ', pos), text.size());
        const std::string_view tok = text.substr(pos, end - pos);
        const size_t colon = tok.find(':');
        const float len = std::stof(std::string(tok.substr(colon + 1)));
        const std::string_view name = tok.substr(0, colon);
        if (name != "r") song.notes.push_back({v, beat, len, NoteNumber(name), vel, pan});
        beat += len;
        pos = end;
    }
    return beat;
}

void Chord(Song& song, Voice v, float beat, float beats, std::string_view tones, float vel) {
    size_t pos = 0;
    int k = 0;
    while (pos < tones.size()) {
        // With k % 3 - 1 the tones go left, centre, right, and a fourth goes left again.
        const size_t end = std::min(tones.find(' ', pos), tones.size());
        // Chord tones are spread a little across the stereo field.
        song.notes.push_back({v, beat, beats, NoteNumber(tones.substr(pos, end - pos)), vel, (k % 3 - 1) * 0.35f});
        ++k;
        // Steps over exactly one space, so tones must be separated by single spaces: an empty tone
        // would make NoteNumber throw.
        pos = end + 1;
    }
}

// ---- voices: each writes one note into the circular buffer ----
struct Renderer {
    // Both references must outlive the renderer. RenderSong fills these members by position, so
    // their order matters, and loop must equal the bus's frame count because Run uses it as the
    // wrap point.
    Stereo& bus;
    const Song& song;
    size_t loop;
    float beatSeconds;
    // Shared by all hats and snares, so each hit continues the noise sequence instead of
    // restarting it.
    Noise rng;

    // Adds one note to the bus, calling `sample` once per frame with the time since the note
    // began. The voices rely on that strict sequence, because their envelopes, filters and phases
    // advance by one step per call.
    template <class Fn>
    void Run(const Note& n, float seconds, Fn&& sample) {
        // At 120 BPM a note on beat 1 starts at frame 0.5 * 22050 = 11025. The modulo brings
        // starts beyond the loop back inside it.
        size_t at = static_cast<size_t>(std::lround(n.beat * beatSeconds * kRate)) % loop;
        const size_t count = static_cast<size_t>(seconds * kRate);
        // Constant-power panning, scaled so that a centred note has gain 1 on both sides; fully
        // left gives about 1.41 and 0.
        const float a = (n.pan + 1.0f) * std::numbers::pi_v<float> * 0.25f;
        const float gl = std::cos(a) * 1.41421356f, gr = std::sin(a) * 1.41421356f;
        for (size_t i = 0; i < count; ++i) {
            const float v = sample(static_cast<float>(i) * kDt);
            bus.left[at] += v * gl;
            bus.right[at] += v * gr;
            if (++at == loop) at = 0;  // tails wrap to the loop start
        }
    }

    // Attack, exponential decay and a release after `held`, advanced one sample per call.
    struct Env {
        // The three stages multiply together. The per-sample factors are worked out once in the
        // constructor, and a decay of 0 gives a factor of 1, which means the level holds until
        // release. The release time must be above zero because it is a divisor.
        float attack, held;
        float dec = 1, kDec, gate = 1, kRel;
        Env(float attackS, float decayS, float heldS, float releaseS)
            : attack(attackS), held(heldS), kDec(decayS > 0 ? FastExp(-kDt / decayS) : 1.0f), kRel(FastExp(-kDt / releaseS)) {}
        float Next(float t) {
            const float a = t < attack ? Smooth(t / attack) : 1.0f;
            const float v = a * dec * gate;
            // Decay waits for the attack to finish, so the note reaches full level first. Both
            // factors move per call rather than being computed from t, so skipping or repeating a
            // call would change the envelope's speed.
            if (t >= attack) dec *= kDec;
            if (t >= held) gate *= kRel;
            return v;
        }
    };
    // Plain exponential fall from `from`, one sample per call.
    struct Fall {
        float v, k;
        Fall(float from, float tau) : v(from), k(FastExp(-kDt / tau)) {}
        float Next() {
            // Returns the value from before the step, so the first sample is exactly `from`.
            const float r = v;
            v *= k;
            return r;
        }
    };

    void Render(const Note& n) {
        const float hz = MidiToHz(static_cast<float>(n.midi));
        const float held = n.beats * beatSeconds;
        const float v = n.vel;
        // There is no default case, so a new Voice stays silent until it gets a branch here.
        switch (n.voice) {
            case Voice::pad: {
                // Two saws 0.4% above and below the note beat slowly against each other, about 3.5
                // times a second at 440 Hz. The phase offset keeps them from starting in step.
                Saw a, b;
                b.SetPhase(0.37f);
                Svf f;
                f.Set(song.padCutoff, 0.6f, kRate);
                // Capping the attack at half the held time lets even short notes reach full level
                // before release begins. No decay is used, so the pad sustains.
                Env env(std::min(0.35f, held * 0.5f), 0, held, 0.25f);
                Run(n, held + 1.2f, [&](float t) {
                    f.Process(a.Next(hz * 1.004f, kRate) + b.Next(hz * 0.996f, kRate));
                    return f.low * env.Next(t) * 0.09f * v;
                });
                break;
            }
            case Voice::bass: {
                // The 0.3 s rendered past `held` is six release times, by which point the level is
                // down to about 0.25% and the cut is inaudible. Other voices with a release choose
                // their tails on the same principle.
                Env env(0.006f, 0.5f, held, 0.05f);
                Run(n, held + 0.3f, [&](float t) {
                    const float p = hz * t;
                    return (Sine(p) + 0.3f * Sine(2 * p) + 0.08f * Sine(3 * p)) * env.Next(t) * 0.45f * v;
                });
                break;
            }
            case Voice::pluck: {
                Env env(0.003f, 0.22f, held, 0.12f);
                // Falling modulation depth: the note starts bright and mellows as the second sine
                // bends the phase less and less.
                Fall idx(0.9f, 0.08f);
                Run(n, std::min(held + 0.7f, 1.3f), [&](float t) {
                    const float p = hz * t;
                    return Sine(p + idx.Next() * Sine(2 * p)) * env.Next(t) * 0.25f * v;
                });
                break;
            }
            case Voice::bell: {
                Env env(0.01f, 0.9f, held, 0.2f);
                Fall idx(0.6f, 0.15f);
                Run(n, held + 1.2f, [&](float t) {
                    // The min holds the fade-in at its top after 0.4 s; Smooth is half a cosine
                    // and would sink again for arguments above 1.
                    const float vib = 1.0f + 0.004f * Smooth(std::min(t / 0.4f, 1.0f)) * Sine(5.5f * t);
                    const float p = hz * t * vib;
                    return (Sine(p + idx.Next() * Sine(3 * p)) + 0.25f * Sine(2 * p)) * env.Next(t) * 0.32f * v;
                });
                break;
            }
            case Voice::musicBox: {
                // A held time of 10 s lies far beyond the 2 s rendered, so release never starts
                // and only the decays shape the note. Higher partials get shorter decays, leaving
                // the plain fundamental to ring on.
                Env e1(0.002f, 0.7f, 10, 1), e2(0.002f, 0.3f, 10, 1), e3(0.001f, 0.06f, 10, 1);
                Run(n, 2.0f, [&](float t) {
                    const float p = hz * t;
                    return (Sine(p) * e1.Next(t) + 0.22f * Sine(2 * p) * e2.Next(t) + 0.1f * Sine(5.4f * p) * e3.Next(t)) *
                           0.3f * v;
                });
                break;
            }
            case Voice::epiano: {
                Env env(0.004f, 1.3f, held, 0.18f);
                // The depth falls from 0.25 + 1.1 = 1.35 towards 0.25 rather than to zero, so some
                // overtones remain in the sustained tone.
                Fall idx(1.1f, 0.18f);
                Run(n, held + 1.0f, [&](float t) {
                    const float p = hz * t;
                    return Sine(p + (0.25f + idx.Next()) * Sine(p)) * env.Next(t) * 0.2f * v;
                });
                break;
            }
            case Voice::kick: {
                float phase = 0;
                Env env(0.002f, 0.09f, 10, 1);
                // Pitch drops from 45 + 80 = 125 Hz towards 45 Hz and passes about 74 Hz after 30
                // ms. As it moves, the phase is accumulated rather than taken from t.
                Fall sweep(80.0f, 0.03f);
                Run(n, 0.45f, [&](float t) {
                    phase += (45.0f + sweep.Next()) * kDt;
                    return Sine(phase) * env.Next(t) * 0.4f * v;
                });
                break;
            }
            case Voice::hat: {
                Svf f;
                f.Set(7500, 0.7f, kRate);
                Env env(0.001f, 0.022f, 10, 1);
                Run(n, 0.14f, [&](float t) {
                    f.Process(rng.Next());
                    return f.high * env.Next(t) * 0.16f * v;
                });
                break;
            }
            case Voice::snare: {
                Svf f;
                f.Set(1900, 0.8f, kRate);
                // Noise and the 190 Hz body have separate envelopes because each Next call
                // advances its own state; sharing one would make it decay twice as fast.
                Env e1(0.001f, 0.06f, 10, 1), e2(0.001f, 0.04f, 10, 1);
                Run(n, 0.4f, [&](float t) {
                    f.Process(rng.Next());
                    return (f.band * e1.Next(t) * 0.5f + Sine(190 * t) * e2.Next(t) * 0.25f) * v;
                });
                break;
            }
        }
    }

    // Raised-cosine ramp from 0 to 1 for u from 0 to 1, flat at both ends so that attacks begin
    // and end without a corner. Sine counts in turns, so the 0.25 offset makes it a cosine.
    static float Smooth(float u) { return 0.5f - 0.5f * Sine(0.25f + 0.5f * u); }
};

// Circular feedback echo: repeated passes settle it to the periodic solution.
void Echo(Stereo& bus, size_t delay, float feedback, float mix) {
    // The delay must lie between 1 and n frames for both channels, including the right one's extra
    // third, because n - delay is used directly as an index.
    const size_t n = bus.Frames();
    for (auto* ch : {&bus.left, &bus.right}) {
        std::vector<float>& x = *ch;
        std::vector<float> e(n, 0.0f);
        // On the first pass the opening frames read the end of `e` while it is still zero. Later
        // passes find the echoes there, which carries them across the loop point.
        for (int pass = 0; pass < 8; ++pass) {
            size_t j = n - delay;
            for (size_t i = 0; i < n; ++i) {
                e[i] = feedback * (x[j] + e[j]);
                if (++j == n) j = 0;
            }
        }
        // The dry signal stays untouched until the passes are done; mixing earlier would feed the
        // echo back in through x as well.
        for (size_t i = 0; i < n; ++i) x[i] += mix * e[i];
        // Ping-pong feel: the right channel echoes a little later.
        delay += delay / 3;
    }
}

float LoopSeconds(const Song& song) { return 60.0f / song.bpm * static_cast<float>(song.beats); }

// The loop's length as its samples will have it, without rendering them.
double SongSeconds(const Song& song) {
    // Rounds to whole frames before dividing: 24 beats at 138 BPM come to 230086.96 frames, so the
    // length reported is 230087 / 22050 s. It is exact only while Stereo rounds its frame count in
    // the same way.
    return static_cast<double>(std::lround(LoopSeconds(song) * static_cast<float>(kRate))) / kRate;
}

Pcm RenderSong(const Song& song) {
    const float beatSeconds = 60.0f / song.bpm;
    Stereo bus(kRate, LoopSeconds(song));
    Renderer r{bus, song, bus.Frames(), beatSeconds, Noise(song.seed)};
    for (const Note& n : song.notes) r.Render(n);
    Echo(bus, static_cast<size_t>(song.echoBeats * beatSeconds * kRate), song.echoFeedback, song.echoMix);
    return ToPcm(bus, kMusicPeak);
}

// Adds bars of four beats from beat 0. hatSwing is the off-beat hat's position within its beat:
// 0.5 is straight, and 0.58 puts the hat for k = 5 in the second bar at 4 + 2 + 0.58 = 6.58.
void Drums4(Song& s, int bars, float hatSwing, bool halfTimeSnare) {
    for (int b = 0; b < bars; ++b) {
        const float o = static_cast<float>(b * 4);
        s.notes.push_back({Voice::kick, o, 0.5f, 36, 1.0f, 0});
        s.notes.push_back({Voice::kick, o + (halfTimeSnare ? 2.5f : 2.0f), 0.5f, 36, 0.8f, 0});
        if (halfTimeSnare) {
            s.notes.push_back({Voice::snare, o + 2, 0.5f, 38, 0.45f, 0.1f});
        } else {
            s.notes.push_back({Voice::snare, o + 1, 0.5f, 38, 0.4f, 0.1f});
            s.notes.push_back({Voice::snare, o + 3, 0.5f, 38, 0.4f, 0.1f});
        }
        for (int k = 0; k < 8; ++k) {
            const float at = o + static_cast<float>(k / 2) + (k % 2 ? hatSwing : 0.0f);
            s.notes.push_back({Voice::hat, at, 0.25f, 42, k % 2 ? 0.9f : 0.45f, 0.3f});
        }
    }
}

// Bright and bouncy: C major pop at 120 BPM.
Song Song1() {
    Song s;
    s.bpm = 120;
    s.beats = 32;
    s.padCutoff = 1600;
    s.echoBeats = 0.75f;
    s.seed = 101;
    const std::array<const char*, 8> chords{"C4 E4 G4", "B3 D4 G4", "C4 E4 A4", "C4 F4 A4",
                                            "C4 E4 G4", "B3 D4 G4", "C4 F4 A4", "B3 D4 G4"};
    const std::array<const char*, 8> roots{"C3", "G2", "A2", "F2", "C3", "G2", "F2", "G2"};
    const std::array<const char*, 8> fifths{"G3", "D3", "E3", "C3", "G3", "D3", "C3", "D3"};
    // Eight bars of four beats fill s.beats exactly. The chord, root and fifth tables hold one
    // entry per bar, and each row of the melody below also adds up to four beats.
    for (int b = 0; b < 8; ++b) {
        const float o = static_cast<float>(b * 4);
        Chord(s, Voice::pad, o, 4, chords[b], 0.8f);
        const std::string r = roots[b], f = fifths[b];
        Line(s, Voice::bass, r + ":1 " + r + ":.5 " + f + ":.5 " + r + ":1 " + f + ":1", o, 0.9f);
        // Arpeggio up and down the chord an octave higher.
        std::string arp;
        std::string_view c = chords[b];
        std::array<std::string, 3> t;
        for (int k = 0, pos = 0; k < 3; ++k) {
            const size_t e = std::min(c.find(' ', pos), c.size());
            t[k] = std::string(c.substr(pos, e - pos));
            // Raises the octave by bumping the last character, so "G4" becomes "G5". This needs a
            // single-digit octave below 9.
            t[k].back() = static_cast<char>(t[k].back() + 1);
            pos = static_cast<int>(e) + 1;
        }
        for (int k : {0, 1, 2, 1, 0, 1, 2, 1}) arp += t[k] + ":.5 ";
        Line(s, Voice::pluck, arp, o, 0.35f, 0.4f);
    }
    Line(s, Voice::bell,
         "E5:1 G5:1 C6:1.5 B5:.5 "
         "A5:1 G5:1 D5:2 "
         "E5:1 A5:1 C6:1 B5:.5 A5:.5 "
         "A5:1.5 G5:.5 F5:2 "
         "E5:.5 F5:.5 G5:1 E5:1 C5:1 "
         "D5:1 G5:1 B5:1.5 A5:.5 "
         "A5:1 C6:1 A5:1 F5:1 "
         "G5:1.5 A5:.5 B5:1 D6:1",
         0, 0.9f, -0.15f);
    Drums4(s, 8, 0.5f, false);
    return s;
}

// Crisp and sparkling: a brisk D major sleigh ride at 140 BPM, music-box runs over jingling hats.
Song Song2() {
    Song s;
    s.bpm = 140;
    s.beats = 32;
    s.padCutoff = 2200;
    s.echoBeats = 0.5f;
    s.echoFeedback = 0.3f;
    s.echoMix = 0.3f;
    s.seed = 404;
    const std::array<const char*, 8> chords{"D4 F#4 A4", "D4 F#4 B4", "D4 G4 B4", "C#4 E4 A4",
                                            "D4 F#4 A4", "C#4 F#4 A4", "D4 G4 B4", "C#4 E4 A4"};
    const std::array<const char*, 8> roots{"D2", "B1", "G2", "A2", "D2", "F#2", "G2", "A2"};
    for (int b = 0; b < 8; ++b) {
        const float o = static_cast<float>(b * 4);
        Chord(s, Voice::pad, o, 4, chords[b], 0.6f);
        const std::string r = roots[b];
        Line(s, Voice::bass, r + ":1.5 " + r + ":.5 " + r + ":2", o, 0.8f);
        std::array<std::string, 3> t;
        std::string_view c = chords[b];
        for (size_t k = 0, pos = 0; k < 3; ++k) {
            const size_t e = std::min(c.find(' ', pos), c.size());
            t[k] = std::string(c.substr(pos, e - pos));
            // Works for sharps too, since the octave digit comes last: "F#4" becomes "F#5".
            t[k].back() = static_cast<char>(t[k].back() + 1);
            pos = e + 1;
        }
        std::string run;
        for (int k : {0, 1, 2, 1, 2, 1, 0, 1}) run += t[static_cast<size_t>(k)] + ":.5 ";
        Line(s, Voice::musicBox, run, o, 0.3f, 0.35f);
        s.notes.push_back({Voice::kick, o, 0.5f, 36, 0.5f, 0});
        s.notes.push_back({Voice::kick, o + 2, 0.5f, 36, 0.4f, 0});
        // Sleigh bells: every eighth, the off-beats ringing louder.
        for (int k = 0; k < 8; ++k)
            s.notes.push_back({Voice::hat, o + static_cast<float>(k) * 0.5f, 0.25f, 42, k % 2 ? 0.8f : 0.4f, -0.25f});
    }
    Line(s, Voice::bell,
         "F#5:1 A5:1 D6:1.5 C#6:.5 "
         "B5:1 A5:1 F#5:2 "
         "G5:1 B5:1 D6:1 B5:1 "
         "A5:1.5 G5:.5 E5:2 "
         "F#5:1 A5:1 D6:1 E6:1 "
         "C#6:1.5 A5:.5 F#5:2 "
         "G5:.5 A5:.5 B5:1 D6:1 B5:1 "
         "C#6:1 E6:1 A5:2",
         0, 0.85f, -0.1f);
    return s;
}

// Laid back: jazzy sevenths on an electric piano at 84 BPM, swung hats.
Song Song3() {
    Song s;
    s.bpm = 84;
    s.beats = 16;
    s.padCutoff = 900;
    s.echoBeats = 1.0f;
    s.echoFeedback = 0.35f;
    s.echoMix = 0.3f;
    s.seed = 202;
    const std::array<const char*, 4> chords{"F3 A3 C4 E4", "E3 G3 B3 D4", "D3 F3 A3 C4", "F3 G3 B3 D4"};
    const std::array<const char*, 4> roots{"F2", "E2", "D2", "G2"};
    for (int b = 0; b < 4; ++b) {
        const float o = static_cast<float>(b * 4);
        Chord(s, Voice::pad, o, 4, chords[b], 0.9f);
        // Soft piano stabs: struck together with the bass and kick they would set the peak alone.
        Chord(s, Voice::epiano, o, 1.5f, chords[b], 0.55f);
        // The second stab falls on 2.58, together with the second bass note and in line with the
        // 0.58 hat swing passed to Drums4 below.
        Chord(s, Voice::epiano, o + 2.58f, 1.3f, chords[b], 0.5f);
        const std::string r = roots[b];
        Line(s, Voice::bass, r + ":2.58 " + r + ":1.42", o, 0.7f);
    }
    Line(s, Voice::bell,
         "r:.5 C6:.5 A5:1 G5:.58 A5:1.42 "
         "r:.5 B5:.5 G5:1 E5:.58 D5:1.42 "
         "r:.5 A5:.5 F5:1 E5:.58 F5:.42 A5:1 "
         "G5:1.5 F5:.5 D5:1 B4:1",
         0, 0.75f, 0.15f);
    Drums4(s, 4, 0.58f, true);
    // Has to follow Drums4, which adds the kicks; their levels go from 1.0 and 0.8 to 0.6 and
    // 0.48.
    for (Note& n : s.notes)
        if (n.voice == Voice::kick) n.vel *= 0.6f;  // a brushed, quiet kick
    return s;
}

// Dreamy: a music-box waltz in A minor, 3/4 at 138 BPM.
Song Song4() {
    Song s;
    s.bpm = 138;
    s.beats = 24;
    s.padCutoff = 1100;
    s.echoBeats = 1.5f;
    s.echoFeedback = 0.35f;
    s.echoMix = 0.35f;
    s.seed = 303;
    const std::array<const char*, 8> chords{"A3 C4 E4", "A3 C4 F4", "G3 C4 E4", "G3 B3 D4",
                                            "A3 D4 F4", "A3 C4 E4", "G#3 B3 E4", "G#3 B3 D4"};
    const std::array<const char*, 8> roots{"A2", "F2", "C3", "G2", "D3", "A2", "E2", "E2"};
    for (int b = 0; b < 8; ++b) {
        // Bars are three beats long here, so eight of them make the 24 beats: bass on the first,
        // plucked chords on the other two.
        const float o = static_cast<float>(b * 3);
        Chord(s, Voice::pad, o, 3, chords[b], 0.7f);
        Line(s, Voice::bass, std::string(roots[b]) + ":1", o, 0.8f);
        Chord(s, Voice::pluck, o + 1, 0.8f, chords[b], 0.3f);
        Chord(s, Voice::pluck, o + 2, 0.8f, chords[b], 0.25f);
        s.notes.push_back({Voice::hat, o + 1, 0.2f, 42, 0.35f, -0.3f});
        s.notes.push_back({Voice::hat, o + 2, 0.2f, 42, 0.3f, -0.3f});
    }
    Line(s, Voice::musicBox,
         "E5:1 A5:1 C6:1 "
         "C6:1.5 A5:.5 F5:1 "
         "G5:1 C6:1 E6:1 "
         "D6:2 B5:1 "
         "F5:1 A5:1 D6:1 "
         "C6:1.5 B5:.5 A5:1 "
         "G#5:1 B5:1 E6:1 "
         "D6:1 B5:1 G#5:1",
         0, 1.0f, 0.1f);
    return s;
}

Pcm Music1() { return RenderSong(Song1()); }
Pcm Music2() { return RenderSong(Song2()); }
Pcm Music3() { return RenderSong(Song3()); }
Pcm Music4() { return RenderSong(Song4()); }
// Each length comes from the same SongN function as the audio, so a change of tempo or beat count
// reaches both.
double Seconds1() { return SongSeconds(Song1()); }
double Seconds2() { return SongSeconds(Song2()); }
double Seconds3() { return SongSeconds(Song3()); }
double Seconds4() { return SongSeconds(Song4()); }

}  // namespace

// Appends the loops with a seconds function each, so their lengths can be read without rendering.
void AddMusic(std::vector<ClipEntry>& out) {
    out.insert(out.end(), {
                              {"music_1", Music1, Seconds1},
                              {"music_2", Music2, Seconds2},
                              {"music_3", Music3, Seconds3},
                              {"music_4", Music4, Seconds4},
                          });
}

}  // namespace qy::sound::detail
