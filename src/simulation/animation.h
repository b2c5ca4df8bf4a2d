// The pieces of one animation frame of F3, shared by the command and its benchmark.
#pragma once

#include <cstdint>

#include "drawings/k_class_name.h"
#include "drawings/m_class_name.h"
#include "physics/model_class.h"
#include "physics/parameter_set.h"
#include "simulation/scene_layout.h"

// The six moving drawings of the scene. Deleting one leaves its picture on the
// screen; the destructor frees whatever the command has not freed itself (a run
// that ends inside the command, as a scripted run can).
struct moving_drawings {
    k_class_name* Ks_1 = nullptr;   // upper series spring
    k_class_name* Ks_2 = nullptr;   // lower series spring
    m_class_name* Ms = nullptr;     // series mass
    k_class_name* Kp_1 = nullptr;   // left parallel spring
    k_class_name* Kp_2 = nullptr;   // right parallel spring
    m_class_name* Mp = nullptr;     // parallel mass

    moving_drawings() = default;
    moving_drawings(const moving_drawings&) = delete;
    moving_drawings& operator=(const moving_drawings&) = delete;
    ~moving_drawings() { delete_all(); }

    bool complete() const { return Ks_1 && Ks_2 && Ms && Kp_1 && Kp_2 && Mp; }
    void delete_all();              // in the order of creation
};

// Elongations of one instant in pixels: series spring 1, series spring 2, the
// parallel pair (positive downwards, 20 pixels per Xunit).
struct frame_pixels {
    std::int16_t Dl1si, Dl2si, Dlpi;
};

constexpr float pix_for_unit = 20.0f;   // pixels per display unit of length
constexpr float div_num = 50.0f;        // frames per display unit of time

// The physics half of a frame: the five exponentials at t, the elongations, pixels.
frame_pixels frame_elongations(const model_class& M, float t, float Xunit);

// The drawing half: the four springs and the two masses at the new elongations,
// springs before their mass, with sums that saturate at the 16-bit range.
void redraw_mechanisms(const moving_drawings& d, const scene_layout& L, const frame_pixels& px);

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
