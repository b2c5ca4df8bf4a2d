// Writing a screen as a PNG, for each kind of screen: the title, F2, an F3 frame, the
// four graphs and the regime card (the golden references, read back as colour numbers).
//
// BM_Writer is the program's writer (platform/png.cpp). BM_EightBit is the writer as it
// was before, kept here alone for the comparison: 8 bits a pixel, zlib's default level.
// BM_Setting writes all eight screens at 4 bits with one zlib level and strategy and
// counts their bytes: the table the writer's setting was chosen from (the fastest
// whose files stay within a tenth of the default level's).
//
// Run from the source folder, or with ZEFRA_SOURCE pointing to it.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "platform/png.h"
#include "support/headless_run.h"

namespace {

struct screen_kind {
    const char* name;
    const char* file;   // under tests/e2e/golden/
};

const screen_kind kinds[] = {
    {"title", "english/title.png"},       {"f2", "f2_edits/before.png"},
    {"f3_frame", "f3_defaults/running.png"}, {"graph_x", "graphs/g1.png"},
    {"graph_v", "graphs/g2.png"},         {"graph_phase", "graphs/g3.png"},
    {"graph_phase_time", "graphs/g4.png"}, {"card", "regime_card/undamped.png"},
};
constexpr int kind_count = sizeof kinds / sizeof kinds[0];

const std::vector<test_support::image>& screens() {
    static const std::vector<test_support::image> all = [] {
        const char* root = std::getenv("ZEFRA_SOURCE");
        const std::string dir = std::string(root ? root : ".") + "/tests/e2e/golden/";
        std::vector<test_support::image> out(kind_count);
        for (int i = 0; i < kind_count; ++i)
            if (!test_support::read_png(dir + kinds[i].file, &out[i])) {
                std::fprintf(stderr, "bench_png: cannot read %s%s (run from the source folder "
                                     "or set ZEFRA_SOURCE)\n", dir.c_str(), kinds[i].file);
                std::exit(2);
            }
        return out;
    }();
    return all;
}

// A memory file rewound for every picture, so that the figures hold no disk.
struct memory_file {
    std::vector<char> buffer = std::vector<char>(1 << 20);
    std::FILE* f = fmemopen(buffer.data(), buffer.size(), "wb");
    ~memory_file() { std::fclose(f); }
    std::FILE* rewound() {
        std::rewind(f);
        return f;
    }
    long size() {
        std::fflush(f);
        return std::ftell(f);
    }
};

// The writer's image path with the depth, level and strategy given; no error
// handling beyond giving up, which a memory file of 1 MB never makes it do.
bool encode(std::FILE* out, const test_support::image& im, int depth, int level, int strategy) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_compression_level(png, level);
    png_set_compression_strategy(png, strategy);
    if (depth == 4) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, im.width, im.height, depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color entries[16];
    for (int i = 0; i < 16; ++i)
        entries[i] = {plat::palette[i].red, plat::palette[i].green, plat::palette[i].blue};
    png_set_PLTE(png, info, entries, 16);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(im.width));
    for (int y = 0; y < im.height; ++y) {
        const std::uint8_t* src = &im.px[static_cast<std::size_t>(y) * im.width];
        if (depth == 8) {
            for (int x = 0; x < im.width; ++x) row[x] = src[x] & 15;
        } else {
            for (int x = 0; x + 1 < im.width; x += 2)
                row[x / 2] = static_cast<png_byte>(((src[x] & 15) << 4) | (src[x + 1] & 15));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

void BM_Writer(benchmark::State& state) {
    const test_support::image& im = screens()[state.range(0)];
    memory_file file;
    std::string error;
    for (auto _ : state)
        if (!plat::png::write_indexed(file.rewound(), im.px.data(), im.width, im.height, &error))
            state.SkipWithError(error.c_str());
    state.counters["bytes"] = double(file.size());
    state.SetLabel(kinds[state.range(0)].name);
}

void BM_EightBit(benchmark::State& state) {
    const test_support::image& im = screens()[state.range(0)];
    memory_file file;
    for (auto _ : state) encode(file.rewound(), im, 8, Z_DEFAULT_COMPRESSION, Z_DEFAULT_STRATEGY);
    state.counters["bytes"] = double(file.size());
    state.SetLabel(kinds[state.range(0)].name);
}

// range(0): zlib level; range(1): strategy (0 default, 1 filtered, 2 Huffman only, 3 RLE).
void BM_Setting(benchmark::State& state) {
    const int level = int(state.range(0)), strategy = int(state.range(1));
    memory_file file;
    double bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const test_support::image& im : screens()) {
            encode(file.rewound(), im, 4, level, strategy);
            bytes += double(file.size());
        }
    }
    state.counters["bytes_all"] = bytes;
    state.SetItemsProcessed(state.iterations() * kind_count);   // pictures
}

void each_kind(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < kind_count; ++i) b->Arg(i);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Writer)->Apply(each_kind);
BENCHMARK(BM_EightBit)->Apply(each_kind);
BENCHMARK(BM_Setting)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 9}, {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
