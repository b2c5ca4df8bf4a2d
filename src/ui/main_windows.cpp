#include "ui/main_windows.h"

#include <map>
#include <new>
#include <string>

#include "platform/lack_of_memory.h"
#include "ui/catalog.h"
#include "version.h"

namespace zefra {

namespace {

// A window keeps its title's pointer: one string per language, made once and kept.
const char* title_of(const char* name, const char* words) {
    static std::map<std::string, std::string> titles;
    const std::string title = std::string(name) + words;
    return titles.emplace(title, title).first->second.c_str();
}

// Titles are centred and keep clear of the green square: (width - 32) / 8 columns.
const char* simul_title() {
    // TRANSLATORS: room 38 (the title bar of the 450-pixel window, after "ZEFRA 1.3  -  ")
    return title_of("ZEFRA " ZEFRA_VERSION "  -  ", tr("SIMULAZIONE E GRAFICI"));
}

const char* data_title() {
    // TRANSLATORS: room 6 (the title bar of the 180-pixel data window, after "ZEFRA 1.3 - ")
    return title_of("ZEFRA " ZEFRA_VERSION " - ", tr("DATI"));
}

std::unique_ptr<open_win> new_window(int x0, int y0, int x1, int y1, const char* title,
                                     const char* what) {
    std::unique_ptr<open_win> w(new (std::nothrow) open_win(x0, y0, x1, y1, title));
    if (w == nullptr) plat::end_for_lack_of_memory(what);
    return w;
}

std::unique_ptr<open_win> new_simulation_window() {
    return new_window(1, 17, 450, 480, simul_title(), "for the windows");
}

std::unique_ptr<open_win> new_data_window() {
    return new_window(457, 17, 637, 480, data_title(), "for the windows");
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
    w.simul = new_window(1, 17, 639, 480, simul_title(), "for the graph window");
}

}  // namespace zefra
