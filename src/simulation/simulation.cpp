// F3: the data window, the scale check, the scene with both systems, the frame loop
// with its two clocks and the adaptation of the time unit.
#include "simulation/simulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "drawings/ground.h"
#include "platform/pixel.h"
#include "drawings/unit_bar.h"
#include "physics/energy.h"
#include "physics/model_class.h"
#include "physics/refused_parameters.h"
#include "physics/run_state.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/lack_of_memory.h"
#include "platform/picture_notes.h"
#include "platform/pointer.h"
#include "simulation/animation.h"
#include "simulation/energy_bars.h"
#include "ui/catalog.h"
#include "ui/data_rows.h"
#include "ui/field_number.h"
#include "ui/menu_bar.h"
#include "ui/open_win.h"
#include "ui/prepared_set.h"
#include "ui/refusal.h"
#include "ui/screen_text.h"
#include "ui/strip_taps.h"

namespace zefra {

namespace {

constexpr int dim_m = 26;          // size of both mass blocks
constexpr int bottom_limit = 450;  // lowest top edge of a mass the window can show

// The warning window of the time-scale adaptation and the area its destructor blanks.
constexpr int warn_x0 = 100, warn_y0 = 100, warn_x1 = 600, warn_y1 = 240;

// A heap that cannot give a few bytes leaves nothing sensible to show: what the
// command holds goes back, the graphics end and the terminal says why.
[[noreturn]] void give_up(moving_drawings& d, void* image, const char* what) {
    d.delete_all();
    plat::free(image);
    plat::end_for_lack_of_memory(what);
}

// After the message and its key the window is cleared and parked.
void park_after_refusal(open_win* simul_win) {
    simul_win->clear();
    simul_win->parq_win();
}

// Console rows 4 to 23 at column 60, inside the data window; rows 8, 19 and 22 empty
// but for the drive and the initial velocities, and row 3 when all four show (rows 24
// on are the energy bars').
void write_data_window(open_win& data_win, const parameter_set& p, const derived_values& v) {
    data_win.clear();
    write_model_rows(p, v);
    data_value(20, "Xsreg=", v.d.Xsreg, "[m]");
    data_value(21, "Xpreg=", v.d.Xpreg, "[m]");
    data_value(23, "Tu=", p.Tunit, "[s]");
    write_drive_rows(p, {{8, 19, 22}, {3, 8, 19, 22}});
}

// Where the scene stands: initial spring lengths and the top edge of each mass at its
// highest and lowest point, in screen pixels. Kept in int: the 16-bit sums of the
// scene cannot wrap before the check has looked at them.
struct scene_scale {
    int l10s, l20s, l0p;          // initial drawn lengths of the springs
    int ysmin, ysmax;             // top edge of the series mass, highest and lowest
    int ypmin, ypmax;             // the same for the parallel mass
    bool in_range;                // every pixel value came out in 16 bits
};

scene_scale scale_of(const run_state& R, const scene_layout& L) {
    const model_class& M = R.model;
    const parameter_set& p = R.set;
    const double Xu = p.Xunit;
    const double ds = std::fabs(double(M.As) - p.Dl0s);   // half the swing
    const double dp = std::fabs(double(M.Ap) - p.Dl0p);
    // The free release swings as far above its rest as below; a driven swing goes
    // where its samples over the graphs' 14 Tu go.
    const std::optional<elongation_span> span = driven_span(R);
    const elongation_span x = span ? *span
                                   : elongation_span{double(M.As) - ds, double(M.As) + ds,
                                                     double(M.Ap) - dp, double(M.Ap) + dp};
    const double v[] = {
        double(M.Dl10st) / Xu * pix_for_unit,
        double(M.Dl20st) / Xu * pix_for_unit,
        double(p.Dl0p) / Xu * pix_for_unit,
        x.Xsmin / Xu * pix_for_unit,
        x.Xsmax / Xu * pix_for_unit,
        x.Xpmin / Xu * pix_for_unit,
        x.Xpmax / Xu * pix_for_unit,
    };
    scene_scale s;
    s.in_range = true;
    for (double x : v) s.in_range = s.in_range && plat::fits_pixel(x);
    const int zero_line = L.ys20 + L.l0;   // both systems' zero elongation, y 260
    s.l10s = L.l0 + plat::to_pixel(v[0]);
    s.l20s = L.l0 + plat::to_pixel(v[1]);
    s.l0p = L.l0 + plat::to_pixel(v[2]);
    s.ysmin = plat::to_pixel(v[3]) + zero_line;
    s.ysmax = plat::to_pixel(v[4]) + zero_line;
    s.ypmin = plat::to_pixel(v[5]) + zero_line;
    s.ypmax = plat::to_pixel(v[6]) + zero_line;
    return s;
}

bool fits_window(const scene_scale& s) {
    // Only the lowest points are tested: a mass may swing above the window.
    return s.in_range && s.ypmax <= bottom_limit && s.ysmax <= bottom_limit;
}

// A red bar from the highest to the lowest top edge of a mass, ringed at both ends,
// 20 pixels wide around x, with its labels; the swing's name in white beside it.
void draw_swing_markers(int x, int label_x, int swing_x, int ymin, int ymax, const char* top,
                        const char* bottom, const char* swing) {
    plat::setcolor(plat::RED);
    plat::line(x - 10, ymin, x + 10, ymin);
    plat::line(x - 10, ymax, x + 10, ymax);
    plat::line(x, ymin, x, ymax);
    plat::circle(x, ymin, 4);
    plat::outtextxy(label_x, ymin - 20, top);
    plat::circle(x, ymax, 4);
    plat::outtextxy(label_x, ymax + 15, bottom);
    plat::setcolor(plat::WHITE);
    plat::outtextxy(swing_x, (ymin + ymax) / 2, swing);
}

// Everything that does not move: supports, rods, zero line, axis with its ticks, the
// unit bar and the swing markers. With the check passed every y here lies between
// about 69 and 450.
void draw_fixed_scene(const scene_layout& L, const scene_scale& s, float Xunit) {
    const int zero_line = L.ys20 + L.l0;
    ground(L.xs0, L.ys10);
    ground(L.xp10, L.ys10);
    ground(L.xp20, L.ys10);   // touches the previous one: one block, x 280 to 360

    plat::setlinestyle(plat::SOLID_LINE, 1, plat::NORM_WIDTH);
    plat::line(L.xp10, L.ys10, L.xp10, L.yp0);
    plat::line(L.xp20, L.ys10, L.xp20, L.yp0);

    plat::setlinestyle(plat::DOTTED_LINE, 1, plat::NORM_WIDTH);
    plat::setcolor(plat::YELLOW);
    plat::line(140, zero_line, 250, zero_line);

    plat::setlinestyle(plat::SOLID_LINE, 1, plat::NORM_WIDTH);
    plat::line(195, L.ys10, 195, 450);
    plat::line(190, 445, 195, 450);
    plat::line(195, 450, 200, 445);
    plat::outtextxy(195, 455, "X");
    plat::outtextxy(200, zero_line - 10, "0");

    // One tick per display unit, nine each side of the zero line.
    plat::setcolor(plat::LIGHTGRAY);
    for (int i = 20; i <= 180; i += 20) {
        plat::line(190, zero_line + i, 200, zero_line + i);
        plat::line(190, zero_line - i, 200, zero_line - i);
    }

    const int P = int(std::trunc(pix_for_unit));   // one display unit, 20 pixels
    vertical_unit_bar(20, 440, 440 + P);
    char msg[96];   // "%6.3f" of the largest float is 43 characters
    // TRANSLATORS: room 12 (before the unit's " 1.000 [m]", up to the time panel at x 220)
    std::snprintf(msg, sizeof msg, "%s %6.3f [m]", tr("Unit\x85:"), double(Xunit));
    plat::outtextxy(30, 440 + int(std::trunc(pix_for_unit / 2.0)), msg);

    draw_swing_markers(150, 145, 160, s.ysmin, s.ysmax, "Xsmin", "Xsmax", "As");
    draw_swing_markers(240, 215, 220, s.ypmin, s.ypmax, "Xpmin", "Xpmax", "Ap");
}

// One drawing into its place, or the out-of-memory exit.
template <class Drawing, class... Args>
void create(std::unique_ptr<Drawing>& slot, moving_drawings& d, Args... args) {
    slot.reset(new (std::nothrow) Drawing(args...));
    if (slot == nullptr) give_up(d, nullptr, "for the simulation");
}

// The six drawings at their initial elongations, each drawn as it is created; with a
// drive, the force of t = 0 under each mass after it.
void create_drawings(moving_drawings& d, const scene_layout& L, const scene_scale& s,
                     const parameter_set& p) {
    const int Fi = force_arrow_length(p.F0, p.wf, 0);
    create(d.Ks_1, d, L.xs0, L.ys10, float(s.l10s), 0);
    create(d.Ks_2, d, L.xs0, L.ys10 + s.l10s, float(s.l20s), 0);
    create(d.Ms, d, L.xs0, L.ys10 + s.l10s + s.l20s, dim_m);
    if (p.F0 != 0) create(d.Fs, d, L.xs0, L.ys10 + s.l10s + s.l20s + dim_m, Fi);
    create(d.Kp_1, d, L.xp10, L.yp0, float(s.l0p), 0);
    create(d.Kp_2, d, L.xp20, L.yp0, float(s.l0p), 0);
    create(d.Mp, d, (L.xp10 + L.xp20) / 2, L.yp0 + s.l0p, dim_m);
    if (p.F0 != 0) create(d.Fp, d, (L.xp10 + L.xp20) / 2, L.yp0 + s.l0p + dim_m, Fi);
}

// A clock's label, padded with blanks to the unit in column 22: the values stand
// at x 340, column 13 of the label.
std::string clock_label(const char* label) {
    std::string l = label;
    if (l.size() < 22) l.append(22 - l.size(), ' ');
    return l + "[s]";
}

// Labels with ten blanks for the values at x 340, in a frame split at y 458. The
// line style stays solid and thin for the springs of the whole animation.
void draw_time_panel() {
    plat::setcolor(plat::MAGENTA);
    // TRANSLATORS: room 13 (a clock's label in F3, x 230 to its value at x 340)
    plat::outtextxy(230, 445, clock_label(tr("TEMPO REALE:")).c_str());
    // TRANSLATORS: room 13
    plat::outtextxy(230, 466, clock_label(tr("SIMULAZIONE:")).c_str());
    plat::setlinestyle(plat::SOLID_LINE, 1, plat::THICK_WIDTH);
    plat::setcolor(plat::LIGHTGRAY);
    plat::rectangle(220, 437, 450, 480);
    plat::line(220, 458, 450, 458);
    plat::setlinestyle(plat::SOLID_LINE, 1, plat::NORM_WIDTH);
}

// The machine did not keep pace: Tunit becomes (real / span) Tunit, span the real time
// the schedule gave (the model time at speed 1), so that at the same frame rate the
// model clock keeps pace with the real one at speed 1, and the new value is shown over
// the scene, which comes back afterwards. The pictures name the new value before the
// warning shows it (also when no window can be shown), so that a picture of the
// warning carries the set it tells of. The new Tu.
float adapt_time_unit(const parameter_set& p, moving_drawings& d, open_win* simul_win,
                      double real, double span) {
    const int tmp = plat::imagesize(warn_x0 - 1, warn_y0 - 1, warn_x1 + 1, warn_y1 + 1);
    const float adapted = float((real / span) * p.Tunit);
    parameter_set told = p;
    told.Tunit = adapted;
    plat::set_picture_notes([told] { return prepared::notes(told); });
    if (tmp == -1) return adapted;
    const auto size = static_cast<std::uint16_t>(tmp);

    // The saved block and the warning window go back on every way out.
    const char* what = "for the time scale warning";
    std::unique_ptr<void, plat::free_block> prev_image(plat::malloc(size));
    if (prev_image == nullptr) give_up(d, nullptr, what);
    plat::getimage(warn_x0 - 1, warn_y0 - 1, warn_x1 + 1, warn_y1 + 1, prev_image.get());
    simul_win->parq_win();
    clear_menu_bar();
    std::unique_ptr<open_win> awin(
        // TRANSLATORS: room 58 (the title bar of the 500-pixel warning window)
        new (std::nothrow) open_win(warn_x0, warn_y0, warn_x1, warn_y1, tr("AVVISO")));
    if (awin == nullptr) give_up(d, prev_image.release(), what);
    plat::setcolor(plat::YELLOW);
    // TRANSLATORS: room 60 (the warning window, from x 10)
    awin->textxy(10, 10, tr("TEMPO DI SIMULAZIONE e TEMPO REALE non coincidono."));
    plat::setcolor(plat::LIGHTGRAY);
    // TRANSLATORS: room 60
    awin->textxy(10, 30, tr(" Si \x8A effettuato un ADATTAMENTO della scala temporale"));
    // TRANSLATORS: room 21 (the warning window, x 10 to a blank before the new Tu at x 190)
    awin->textxy(10, 50, tr("al decimo di secondo:"));
    char msg[112];   // "%f" of the largest float is 46 characters
    // TRANSLATORS: room 12 (before the new Tu's value, which may take 26 columns)
    std::snprintf(msg, sizeof msg, "%s%f", tr("NUOVA Tu = "), double(adapted));
    awin->textxy(190, 50, msg);
    plat::setcolor(plat::YELLOW);
    // TRANSLATORS: room 49 (the warning window, from x 100)
    awin->textxy(100, 90, tr("Premere un tasto per continuare..."));
    plat::getch();
    awin.reset();   // blanks (99, 99)-(601, 241)
    plat::putimage(warn_x0 - 1, warn_y0 - 1, prev_image.get(), plat::COPY_PUT);
    prev_image.reset();
    return adapted;
}

// Speeds of the animation: 2^speed_exp seconds of model time per real second, from a
// sixteenth to eight times real time; - halves it, + doubles it.
constexpr int slowest = -4;
constexpr int fastest = 3;

// The menu strip right of "[ESC] per smettere..." (x 10 to 186) names the state of
// the animation while it is not plain real time: "PAUSA", the speed ("x1/4", "x2"),
// or both, in yellow. While paused the keys that work then follow in white, each
// beside its glyph: Space, the right arrow, - and +. At speed 1 and running the strip
// is blue there, as it always was. The strip holds 55 columns, to x 634.
constexpr int state_x = 194;

// The page's bar before the start, and the keys of the animation the strip does not
// name (while running none but [ESC]; while paused the space bar, the arrow, - and +
// too).
const bar_key start_key[] = {
    // TRANSLATORS: room 14 (a button of the page's bar in F3: the animation starts)
    {"SPACE", "", N_("Avvia")},
};
const bar_key running_keys[] = {
    // TRANSLATORS: room 14 (a button of the page's bar in F3: the animation stops a while)
    {"SPACE", "", N_("Pausa")},
    {"-", "\u2212", nullptr},
    {"+", "+", nullptr},
    {"E", "E", nullptr},
    // TRANSLATORS: room 14 (a button of the page's bar in F3: the screen's text said now)
    {"D", "", N_("Descrivi")},
};
const bar_key paused_keys[] = {
    {"E", "E", nullptr},
    {"D", "", N_("Descrivi")},
};

// The speed as the strip names it: "x2", "x1/4"; "" at plain real time.
std::string speed_text(int speed_exp) {
    char speed[8] = "";
    if (speed_exp > 0) std::snprintf(speed, sizeof speed, "x%d", 1 << speed_exp);
    if (speed_exp < 0) std::snprintf(speed, sizeof speed, "x1/%d", 1 << -speed_exp);
    return speed;
}

void show_animation_state(bool paused, int speed_exp) {
    // The strip's [ESC] keeps its button; those of the state go with it.
    plat::remove_bar_buttons({{' '}, {plat::key::extended, plat::ext::right}, {'-'}, {'+'}, {'E'}, {'D'}});
    if (!paused) bar_keys(running_keys);
    plat::setfillstyle(plat::SOLID_FILL, plat::BLUE);
    plat::bar(state_x - 8, 1, 640, 16);
    plat::clear_tap_areas(state_x - 8, 0, 640, 16);
    const std::string speed = speed_text(speed_exp);
    // TRANSLATORS: room 6 (the menu bar from x 194, before the speed and the keys of the pause)
    std::string state = paused ? tr("PAUSA") : "";
    if (paused && !speed.empty()) state += "  ";
    state += speed;
    plat::setcolor(plat::YELLOW);
    plat::outtextxy(state_x, 5, state.c_str());
    if (!paused) return;
    // The state takes at most 15 columns ("PAUSA  x1/16  "), the keys the other 40.
    // TRANSLATORS: room 15 (the menu bar while paused: the space bar and what it does)
    std::string keys = tr("Spazio riprende");
    // TRANSLATORS: room 7 (the menu bar while paused: what the right arrow does, one frame)
    keys = keys + "  \x1a " + tr("passo");
    // TRANSLATORS: room 8 (the menu bar while paused: what - and + change)
    keys = keys + "  -/+ " + tr("velocit\x85");
    plat::setcolor(plat::WHITE);
    const int keys_x = state_x + 8 * int(state.size() + 2);
    plat::outtextxy(keys_x, 5, keys.c_str());
    // Each key named there is a button over its name and what it does: the space
    // bar's words up to the arrow, the arrow with "passo", then "-" and "+" (the
    // words after them with the "+").
    const auto at = [keys_x](std::size_t i) { return keys_x + 8 * int(i); };
    const std::size_t arrow = keys.find('\x1a'), minus = keys.find("-/+");
    // TRANSLATORS: room 14 (a button of the page's bar in F3: the animation goes on)
    strip_button(at(0), at(arrow) - 1, "SPACE", N_("Riprendi"));
    // TRANSLATORS: room 14 (a button of the page's bar in F3, after the arrow: one frame)
    strip_button(at(arrow), at(minus) - 1, "RIGHT", N_("passo"));
    strip_button(at(minus), at(minus + 1) - 1, "-");
    strip_button(at(minus + 1), 639, "+");
    bar_keys(paused_keys);
}

// How well the frames of one stretch kept their schedule, read at a frame drawn
// while running: the real time since the stretch began (on the tick clock, as the
// panel reads it) and the model time the schedule gave for it, up to this frame's
// own instant and up to the next one's.
struct pace_reading {
    double real = 0;          // s, since the stretch began
    double span_drawn = 0;    // model s from the stretch's start to this frame
    double span_next = 0;     // and to the frame after it (t, as the panel shows it)
    double speed = 1;
};

// The time-scale adaptation judges only whether the machine kept pace with the
// schedule it was given. A stretch is the run from the start, or from the last key
// that resumed it or changed its speed, to the last frame drawn while it ran (frames
// stepped during a pause have no schedule and are not judged). Its schedule gives
// span / speed real seconds for span seconds of model time: Tu/50 s a frame at every
// speed. The machine kept pace when the real time agrees within a tenth of a second
// with the schedule's, up to the last frame's own model time or up to the next
// frame's: then Tu stays and no warning is shown, at any speed and through any pause.
// Otherwise it was too slow for the frames, and Tu becomes (real / (span / speed)) Tu:
// one frame's step then takes what the machine delivered, so that the next run keeps
// pace (a machine too slow at one speed is as slow at speed 1, whose frames come as
// often). Without a clock tick (real 0) or a model time (span 0) there is no ratio,
// and a ratio that would make Tu 0, negative or not finite is no time unit: then too
// Tu stays and no warning is shown. At speed 1 with no pause the stretch is the whole
// run, real is the panel's clock time and span its model time: the two clocks are
// compared.
bool kept_pace(const pace_reading& r) {
    return !(std::fabs(r.real - r.span_next / r.speed) > 0.1) ||
           !(std::fabs(r.real - r.span_drawn / r.speed) > 0.1);
}

// The real time the stretch's schedule gave, the model span at speed 1.
double scheduled_real(const pace_reading& r) { return r.span_next / r.speed; }

bool adaptation_needed(const pace_reading& r, float Tunit) {
    if (kept_pace(r)) return false;
    if (r.real == 0 || r.span_next == 0) return false;
    const float Tu = float((r.real / scheduled_real(r)) * Tunit);
    return std::isfinite(Tu) && Tu > 0;
}

// One F3 run from its first frame to Esc: the frames, their schedule and the keys.
//
// At speed s a frame advances the model time by s Tu/50 and is due Tu/50 s of real
// time after the one before, so that every speed draws as many frames a second as
// speed 1; there the step is dt and t the single-precision sum of the steps, as it
// always was. The schedule is a scaled clock, s model seconds per real second from its
// anchor, and a frame is due when it reaches that frame's own t. A change of speed
// and the end of a pause anchor it anew at the last frame drawn and the moment of the
// key: the motion goes on from where it stands, whatever the speed was before. A
// frame that is late starts at once, none is skipped. The real clock is read in whole
// milliseconds: a frame is due from half a millisecond before its instant.
//
// The panel's real time is the time the animation ran, pauses left out: the tick
// clock read on a clock that stood still during the pauses (at speed 1 with no pause
// the tick clock since the start, as always), plus Tu/50 s for each frame stepped in a
// pause, what a frame of running takes.
class animation_run {
public:
    // energy: the bars shown from the first frame (E as the key that started the run).
    animation_run(const run_state& R, const scene_layout& L, const moving_drawings& d, float dt,
                  bool energy)
        : R_(R), energy_shown_(energy), frame_(R.model, L, d, R.set.Xunit, dt) {
        if (R.driven) frame_.driven = &*R.driven;
        frame_.F0 = R.set.F0;
        frame_.wf = R.set.wf;
    }

    // Runs from the first frame at t = 0 until Esc; the last reading of the pace.
    pace_reading run() {
        if (energy_shown_) draw_energy_bar_frame(frame_.driven != nullptr);
        const std::uint64_t now = plat::clock_ms();
        origin_ms_ = now;
        origin_ticks_ = plat::clock_at(now);
        stretch_ms_ = now;
        anchor_ms_ = now;
        stretch_ticks_ = origin_ticks_;
        describe(false, "");
        for (;;) {
            move();
            frame_.show(running_time());
            read_pace();
            // Keys come one code a frame, as they are polled; more while waiting.
            if (plat::kbhit() && answer(plat::getch())) break;
            if (wait_for_frame()) break;
        }
        return last_;
    }

private:
    double speed() const { return std::ldexp(1.0, speed_exp_); }

    // The run's text: its state and speed; with the clocks as the panel shows them
    // and both elongations of the instant drawn when paused or asked (D). Running,
    // it says nothing more until then.
    void describe(bool with_values, const std::string& status) const {
        screen_words w(tr("Simulazione"));
        const std::string speed = speed_text(speed_exp_);
        std::string state = paused_ ? tr("PAUSA")
                                    // TRANSLATORS: room 200 (F3's text for a screen reader, not drawn: before the speed)
                                    : tr("Animazione in corso");
        // TRANSLATORS: room 200 (F3's text for a screen reader, not drawn: before "x1/4")
        state += std::string(", ") + tr("velocit\x85") + " " + (speed.empty() ? "x1" : speed);
        w.line(state);
        if (with_values) {
            w.line(std::string(tr("TEMPO REALE:")) + " " + frame_.panel.real + " [s]");
            w.line(std::string(tr("SIMULAZIONE:")) + " " + frame_.panel.model + " [s]");
            const frame_metres e = frame_elongations_metres(R_.model, frame_.driven, frame_.t_drawn);
            const double Xs = double(e.Dl1st) + double(e.Dl2st);
            const double Xp = e.Dlpt;
            char v[2][64];
            std::snprintf(v[0], sizeof v[0], "%.3f [m]", Xs);
            std::snprintf(v[1], sizeof v[1], "%.3f [m]", Xp);
            // TRANSLATORS: room 200 (F3's text for a screen reader, not drawn: before a value in metres)
            w.line(std::string(tr("Allungamento serie:")) + " " + v[0]);
            // TRANSLATORS: room 200 (F3's text for a screen reader, not drawn: before a value in metres)
            w.line(std::string(tr("Allungamento parallelo:")) + " " + v[1]);
        }
        if (paused_)
            // TRANSLATORS: room 200 (F3's text for a screen reader, not drawn: the keys while paused)
            w.line(tr("Spazio riprende, freccia destra un passo, - e + la velocit\x85, E le barre dell'energia, D descrive, ESC smette."));
        else
            // TRANSLATORS: room 200 (F3's text for a screen reader, not drawn: the keys while running)
            w.line(tr("Spazio ferma, - e + la velocit\x85, E le barre dell'energia, D descrive, ESC smette."));
        w.status(status.empty() ? state : status);
        w.say();
    }

    // The drawings at the next instant, and the bars with them when shown.
    void move() {
        frame_.move();
        if (energy_shown_) draw_energy_bars(energies_at(R_, frame_.t_drawn), R_.E0, frame_.driven != nullptr);
    }

    // E: the bars of the instant last drawn, or the data window without them.
    void toggle_energy() {
        energy_shown_ = !energy_shown_;
        if (!energy_shown_) {
            erase_energy_bars();
            return;
        }
        draw_energy_bar_frame(frame_.driven != nullptr);
        draw_energy_bars(energies_at(R_, frame_.t_drawn), R_.E0, frame_.driven != nullptr);
    }

    // The panel's real time now, in seconds.
    double running_time() const {
        const std::uint64_t ran = ran_ms_ + (paused_ ? 0 : plat::clock_ms() - stretch_ms_);
        return double(plat::clock_at(origin_ms_ + ran) - origin_ticks_) / plat::ticks_per_second +
               double(steps_) * double(frame_.dt);
    }

    void read_pace() {
        last_.real = double(plat::clock() - stretch_ticks_) / plat::ticks_per_second;
        last_.span_drawn = double(frame_.t_drawn) - stretch_model_;
        last_.span_next = double(frame_.t) - stretch_model_;
        last_.speed = speed();
    }

    // The schedule and the stretch the adaptation judges begin again now, at the
    // last frame drawn: the next one is due a frame's real time from now.
    void restart_schedule() {
        anchor_ms_ = plat::clock_ms();
        anchor_model_ = frame_.t_drawn;
        stretch_ticks_ = plat::clock();
        stretch_model_ = frame_.t_drawn;
    }

    // Waits until the next frame is due, answering the keys that come meanwhile; true
    // when one of them ends the run. A wait may also end for what is no key (the
    // runner's snapshot is taken at the next poll): only a key that waits is read.
    bool wait_for_frame() {
        constexpr double longest_wait = 1 << 30;   // ms a single wait may ask for
        for (;;) {
            const double due =
                double(anchor_ms_) + (double(frame_.t) - anchor_model_) * 1000.0 / speed();
            const double left = due - double(plat::clock_ms());
            if (!(left > 0.5)) return false;
            const auto ms = static_cast<unsigned>(std::ceil(std::min(left - 0.5, longest_wait)));
            if (plat::wait_key(ms) && plat::kbhit() && answer(plat::getch())) return true;
        }
    }

    // One key code while running: Esc ends the run (true), Space pauses, - and +
    // change the speed, E shows or hides the energy bars; every other code, both
    // halves of an extended key included, is dropped.
    bool answer(int code) {
        if (second_code_) {
            second_code_ = false;
            return false;
        }
        switch (code) {
        case plat::key::extended:
            second_code_ = true;
            return false;
        case plat::key::esc:
            return true;
        case ' ':
            return pause();
        case 'e':
        case 'E':
            toggle_energy();
            return false;
        case 'd':
        case 'D':
            describe(true, "");
            return false;
        case '-':
        case '+':
            if (!change_speed(code == '+' ? 1 : -1)) return false;
            restart_schedule();
            show_animation_state(false, speed_exp_);
            describe(false, "");
            return false;
        default:
            return false;
        }
    }

    bool change_speed(int by) {
        const int e = std::clamp(speed_exp_ + by, slowest, fastest);
        if (e == speed_exp_) return false;
        speed_exp_ = e;
        frame_.set_speed(speed_exp_);
        return true;
    }

    // Paused: both clocks stand still and the program waits for a key, costing
    // nothing. Right draws the next frame, which moves both clocks as a frame of
    // running would; Space goes on, - and + set the speed the run goes on with, E
    // shows or hides the bars; true when Esc ends the run.
    bool pause() {
        ran_ms_ += plat::clock_ms() - stretch_ms_;
        paused_ = true;
        show_animation_state(true, speed_exp_);
        describe(true, "");
        for (;;) {
            const int code = plat::getch();
            if (code == plat::key::extended) {
                if (plat::getch() == plat::ext::right) {
                    move();
                    ++steps_;
                    frame_.show(running_time());
                    describe(true, "");
                }
            } else if (code == plat::key::esc) {
                return true;
            } else if (code == ' ') {
                paused_ = false;
                stretch_ms_ = plat::clock_ms();
                restart_schedule();
                show_animation_state(false, speed_exp_);
                describe(false, "");
                return false;
            } else if (code == '-' || code == '+') {
                if (change_speed(code == '+' ? 1 : -1)) {
                    show_animation_state(true, speed_exp_);
                    describe(true, "");
                }
            } else if (code == 'e' || code == 'E') {
                toggle_energy();
            } else if (code == 'd' || code == 'D') {
                describe(true, "");
            }
        }
    }

    const run_state& R_;
    bool energy_shown_;          // E: the bars in the data window
    frame_sequence frame_;       // the model time, the drawings and the panel

    bool paused_ = false;
    int speed_exp_ = 0;
    bool second_code_ = false;   // the next code is an extended key's second

    // The schedule: at real time anchor_ms_ the scaled clock read anchor_model_.
    std::uint64_t anchor_ms_ = 0;
    double anchor_model_ = 0;
    // The panel's real time: the clock at the start, the milliseconds run before the
    // present stretch and when it began, and the frames stepped in pauses.
    std::uint64_t origin_ms_ = 0;
    long origin_ticks_ = 0;
    std::uint64_t ran_ms_ = 0;
    std::uint64_t stretch_ms_ = 0;
    long steps_ = 0;
    // The stretch the adaptation judges: its start on the tick clock and its model time.
    long stretch_ticks_ = 0;
    double stretch_model_ = 0;
    pace_reading last_;
};


// A mass dragged before the start: its system's initial elongation moves with it, a
// display unit for each 20 pixels, down for a longer spring, to the data window's
// three decimals and stored as that text typed in F2 would be. False when the value
// stays what it was.
bool dragged_elongation(const plat::drag_event& e, float Xunit, float* X0) {
    const double moved = double(*X0) + double(e.y2 - e.y1) * double(Xunit) / double(pix_for_unit);
    char typed[64];
    std::snprintf(typed, sizeof typed, "%.3f", moved);
    float value = *X0;
    if (field_number(typed, &value) != field_conversion::stored || value == *X0) return false;
    *X0 = value;
    return true;
}

// Before the start: the scene at the initial elongations, as the data window gives them.
void describe_waiting(const parameter_set& p) {
    screen_words w(tr("Simulazione"));
    // TRANSLATORS: room 200 (F3's text for a screen reader, not drawn)
    w.line(tr("In attesa."));
    char v[64];
    std::snprintf(v, sizeof v, "X0s = %.3f [m], X0p = %.3f [m], Tu = %.3f [s]", double(p.Dl0s),
                  double(p.Dl0p), double(p.Tunit));
    w.line(v);
    w.line(tr("Premere un tasto qualsiasi per inizio animazione..."));
    w.say();
}

// The drag areas of both masses, numbered 0 (series) and 1 (parallel).
void mass_drag_areas(const moving_drawings& d) {
    for (const m_class_name* m : {d.Ms.get(), d.Mp.get()})
        plat::drag_area(m->x0 - m->dim, m->y0, m->x0 + m->dim, m->y0 + m->dim, m == d.Ms.get() ? 0 : 1);
}

}  // namespace

simulation_result simulation(const run_state& R, const scene_layout& L, open_win* simul_win,
                             open_win* data_win) {
    const plat::tap_screen screen;
    const parameter_set& p = R.set;
    if (command_refused(R, command_kind::simulation, *simul_win, *data_win, write_data_window)) {
        park_after_refusal(simul_win);
        return {};
    }

    const float dt = float(double(p.Tunit) / div_num);   // model time per frame [s]
    const scene_scale s = scale_of(R, L);

    write_data_window(*data_win, p, derived_values_of(R));
    simul_win->recall_win();
    simul_win->clear();
    if (!fits_window(s)) {
        // TRANSLATORS: room 48 (x 60 of the 450-pixel simulation window)
        show_refusal(*simul_win, tr("SCALA INADATTA PER LA RAPPRESENTAZIONE"), nullptr);
        park_after_refusal(simul_win);
        return {};
    }

    draw_fixed_scene(L, s, p.Xunit);
    moving_drawings d;
    create_drawings(d, L, s, p);

    draw_time_panel();
    plat::setcolor(plat::WHITE);
    // TRANSLATORS: room 78 (the menu bar from x 10)
    plat::outtextxy(10, 5, tr("Premere un tasto qualsiasi per inizio animazione..."));
    mass_drag_areas(d);
    plat::clear_bar();
    bar_keys(start_key);
    describe_waiting(p);
    int code = plat::getch();
    plat::drag_event e{};
    while (code == plat::key::dragged && plat::last_drag(&e)) {
        simulation_result::elongations X0{p.Dl0s, p.Dl0p};
        if (dragged_elongation(e, p.Xunit, e.id == 0 ? &X0.Dl0s : &X0.Dl0p)) {
            plat::clear_taps();
            return {std::nullopt, X0};
        }
        code = plat::getch();
    }
    plat::clear_taps();
    clear_menu_bar();
    // TRANSLATORS: room 22 (the menu bar from x 10 to the animation's state at x 186)
    const char* stop = tr("[ESC] per smettere...");
    plat::outtextxy(10, 5, stop);
    plat::clear_bar();
    strip_keys(10, stop);
    bar_keys(running_keys);

    const bool energy = code == 'e' || code == 'E';
    const pace_reading pace = animation_run(R, L, d, dt, energy).run();
    simulation_result changed;
    if (adaptation_needed(pace, p.Tunit))
        changed.Tunit = adapt_time_unit(p, d, simul_win, pace.real, scheduled_real(pace));

    d.delete_all();
    plat::clear_taps();
    return changed;
}

}  // namespace zefra
