#include "platform/sdl/tone.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat::sdl {
namespace {

// A quiet wave: an eighth of full scale.
constexpr Sint16 amplitude = 4096;
// Nothing above half the sample rate can be played as a square wave; the speaker's
// own top is far below that anyway.
constexpr unsigned highest_hz = 20000;

struct tone_state {
    bool audio_up = false;          // the audio subsystem started
    bool device_failed = false;     // tried once and failed: stay silent
    SDL_AudioDeviceID device = 0;
    int rate = 0;                   // samples per second of the device
    std::atomic<unsigned> hz{0};    // read by the audio thread
    double phase = 0;               // 0..1 within one period; audio thread only
};

tone_state t;

// ZEFRA_DEBUG_AUDIO=1 (any value but empty or 0): the sound system's messages reach
// the error output, and so does the reason when there is no sound.
bool audio_diagnostics() {
    const char* v = std::getenv("ZEFRA_DEBUG_AUDIO");
    return v != nullptr && v[0] != '\0' && std::strcmp(v, "0") != 0;
}

// While the sound system starts, opens or stops a device, the error output goes to
// /dev/null: with no sound device ALSA prints a line for every configuration it
// tries, on a terminal the user started a teaching program from. The program has one
// thread of its own and writes nothing meanwhile.
class quiet_stderr {
public:
    quiet_stderr() {
        if (audio_diagnostics()) return;
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ < 0 || null < 0 || ::dup2(null, STDERR_FILENO) < 0) {
            if (saved_ >= 0) ::close(saved_);
            saved_ = -1;
        }
        if (null >= 0) ::close(null);
    }
    ~quiet_stderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    quiet_stderr(const quiet_stderr&) = delete;
    quiet_stderr& operator=(const quiet_stderr&) = delete;

private:
    int saved_ = -1;
};

void no_sound(const char* what) {
    if (audio_diagnostics()) std::fprintf(stderr, "zefra: no sound: %s: %s\n", what, SDL_GetError());
}

void fill(void*, Uint8* stream, int bytes) {
    auto* out = reinterpret_cast<Sint16*>(stream);
    const int samples = bytes / static_cast<int>(sizeof(Sint16));
    const unsigned hz = t.hz.load(std::memory_order_relaxed);
    if (hz == 0 || t.rate <= 0) {
        for (int i = 0; i < samples; ++i) out[i] = 0;
        return;
    }
    const double step = static_cast<double>(hz) / t.rate;
    for (int i = 0; i < samples; ++i) {
        out[i] = t.phase < 0.5 ? amplitude : static_cast<Sint16>(-amplitude);
        t.phase += step;
        if (t.phase >= 1.0) t.phase -= static_cast<int>(t.phase);
    }
}

bool open_device() {
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;  // about 12 ms: a 100 ms beep starts and stops on time
    want.callback = fill;
    SDL_AudioSpec have{};
    {
        quiet_stderr quiet;
        t.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
    if (t.device == 0) {
        no_sound("the sound device cannot be opened");
        return false;
    }
    t.rate = have.freq;
    return true;
}

}  // namespace

void tone_init() {
    {
        quiet_stderr quiet;
        t.audio_up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    if (!t.audio_up) no_sound("the sound system does not start");
    t.device_failed = false;
}

void tone_quit() {
    quiet_stderr quiet;
    if (t.device != 0) {
        SDL_CloseAudioDevice(t.device);
        t.device = 0;
    }
    if (t.audio_up) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    t.audio_up = false;
    t.hz.store(0);
    t.phase = 0;
}

void tone_play(unsigned hz) {
    if (hz > highest_hz) hz = highest_hz;
    t.hz.store(hz);
    if (!t.audio_up || t.device_failed) return;
    if (t.device == 0) {
        if (hz == 0) return;
        if (!open_device()) {
            t.device_failed = true;
            return;
        }
    }
    SDL_PauseAudioDevice(t.device, hz == 0 ? 1 : 0);
}

}  // namespace plat::sdl
