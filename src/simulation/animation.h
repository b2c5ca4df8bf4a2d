// The pieces of one animation frame of F3, shared by the command and its benchmark.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "drawings/force_arrow.h"
#include "drawings/k_class_name.h"
#include "drawings/m_class_name.h"
#include "physics/model_class.h"
#include "physics/parameter_set.h"
#include "physics/run_state.h"
#include "simulation/scene_layout.h"

namespace zefra {

// The six moving drawings of the scene. Releasing one leaves its picture on the
// screen; the destructor releases whatever the command has not released itself (a
// run that ends inside the command, as a scripted run can).
struct moving_drawings {
    std::unique_ptr<k_class_name> Ks_1;   // upper series spring
    std::unique_ptr<k_class_name> Ks_2;   // lower series spring
    std::unique_ptr<m_class_name> Ms;     // series mass
    std::unique_ptr<k_class_name> Kp_1;   // left parallel spring
    std::unique_ptr<k_class_name> Kp_2;   // right parallel spring
    std::unique_ptr<m_class_name> Mp;     // parallel mass
    // The driving force under each mass; none without a drive (F0 = 0).
    std::unique_ptr<force_arrow> Fs;
    std::unique_ptr<force_arrow> Fp;

    moving_drawings() = default;
    moving_drawings(const moving_drawings&) = delete;
    moving_drawings& operator=(const moving_drawings&) = delete;
    ~moving_drawings() { delete_all(); }

    void delete_all();              // in the order of creation
};

// Elongations of one instant in pixels: series spring 1, series spring 2, the
// parallel pair (positive downwards, 20 pixels per Xunit).
struct frame_pixels {
    std::int16_t Dl1si, Dl2si, Dlpi;
    std::int16_t Fi = 0;   // the force arrows' length (force_arrow_length), positive down
};

constexpr float pix_for_unit = 20.0f;   // pixels per display unit of length
constexpr float div_num = 50.0f;        // frames per display unit of time

// The physics half of a frame: the five exponentials at t, the elongations, pixels.
frame_pixels frame_elongations(const model_class& M, float t, float Xunit);

// The elongations of one instant [m]: the two series springs and the parallel pair.
struct frame_metres {
    float Dl1st, Dl2st, Dlpt;
};
// From the model's closed forms, or for a driven set (driven not null) from its
// driven motion: the series springs take the pair's offset y as they take its start,
// spring 1 the share kf2 (A1 + kf2 y), spring 2 the share kf1.
frame_metres frame_elongations_metres(const model_class& M, const driven_pair* driven, float t);
frame_pixels frame_elongations(const model_class& M, const driven_pair* driven, float t,
                               float Xunit);

// The drawing half: the four springs and the two masses at the new elongations,
// springs before their mass, with sums that saturate at the 16-bit range. Each
// drawing erases its old picture and draws its new one before the next is touched,
// so that one erasing a place where another has just been drawn takes a piece of it
// (a pixel or two at speed 1, where a frame moves a drawing little).
void redraw_mechanisms(const moving_drawings& d, const scene_layout& L, const frame_pixels& px);

// The same frame with all six old pictures erased before any new one is drawn: the
// scene as it would be drawn afresh at the new elongations, whatever the drawings
// crossed on their way. The frames of every speed but 1 move far enough to need it.
void redraw_whole(const moving_drawings& d, const scene_layout& L, const frame_pixels& px);

// Writes v as snprintf's "%6.2f" does (the hundredths rounded from v's exact value,
// halves to even; "-0.00" below zero) into out, of room for any double (320 bytes).
// The panel writes two a frame: the common times are done here in integers, the rest
// goes to snprintf.
void format_two_decimals(char* out, std::size_t size, double v);

// The two values of the time panel, erased each frame by drawing their last text
// again in black. real: clock time beside "TEMPO REALE:" (y 445); model: model time
// beside "SIMULAZIONE:" (y 466).
struct time_panel {
    // "%6.2f" of any double: up to 309 digits, sign, point and two decimals.
    char real[320] = "000.00";
    char model[320] = "000.00";

    void erase() const;
    void show_model_time(float t);
    void show_real_time(double tempo);   // after show_model_time: in its colour
};

// The frames of one run. Each draws the drawings at the model time t, advances t by
// one step (in single precision, as the frames always have), and shows on the panel
// the new t and the real time the run has been going.
struct frame_sequence {
    frame_sequence(const model_class& M_, const scene_layout& L_, const moving_drawings& d_,
                   float Xunit_, float dt_)
        : M(M_), L(L_), d(d_), Xunit(Xunit_), dt(dt_), step(dt_) {}

    const model_class& M;
    const scene_layout& L;
    const moving_drawings& d;
    const driven_pair* driven = nullptr;   // a driven set's motion, else the model's
    float Xunit;
    float F0 = 0, wf = 0;     // the drive the arrows show [N], [rad/s]
    float dt;                 // model time per frame at speed 1 [s], Tu/50
    float step;               // model time per frame at the speed chosen [s]
    bool whole = false;       // every speed but 1: frames by redraw_whole

    float t = 0;              // model time of the next frame [s]
    float t_drawn = 0;        // model time of the last frame drawn [s]
    time_panel panel;

    void move();                 // the drawings at t; t advances one step
    void show(double tempo);     // the new t and tempo, the real time [s], on the panel
    void draw(double tempo) {
        move();
        show(tempo);
    }
    // Speed 2^e's step: the next frame stands one such step after the last one drawn
    // (what the panel shows stays until that frame).
    void set_speed(int e) {
        step = float(std::ldexp(double(dt), e));
        whole = e != 0;
        t = float(double(step) + t_drawn);
    }
};

}  // namespace zefra
