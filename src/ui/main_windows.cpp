#include "ui/main_windows.h"

#include <new>

#include "ui/out_of_memory.h"
#include "version.h"

namespace zefra {

namespace {

const char* const simul_title = "ZEFRA " ZEFRA_VERSION "  -  SIMULAZIONE E GRAFICI";
const char* const data_title = "ZEFRA " ZEFRA_VERSION " - DATI";

std::unique_ptr<open_win> new_window(int x0, int y0, int x1, int y1, const char* title,
                                     const char* what) {
    std::unique_ptr<open_win> w(new (std::nothrow) open_win(x0, y0, x1, y1, title));
    if (w == nullptr) out_of_memory(what);
    return w;
}

std::unique_ptr<open_win> new_simulation_window() {
    return new_window(1, 17, 450, 480, simul_title, "the windows");
}

std::unique_ptr<open_win> new_data_window() {
    return new_window(457, 17, 637, 480, data_title, "the windows");
}

}  // namespace

void main_windows::close() {
    simul.reset();
    data.reset();
}

main_windows open_main_windows() {
    main_windows w;
    w.simul = new_simulation_window();
    w.simul->parq_win();
    w.data = new_data_window();
    w.data->parq_win();
    return w;
}

main_windows new_main_windows() {
    main_windows w;
    w.simul = new_simulation_window();
    w.data = new_data_window();
    return w;
}

void replace_by_graph_window(main_windows& w) {
    w.simul.reset();
    w.simul = new_window(1, 17, 639, 480, simul_title, "the graph window");
}

}  // namespace zefra
