// A parameter set prepared before the start: the NAME=VALUE texts of --param, set
// files, the page's address and the pictures' text chunks; the runners' options;
// the graphs' samples as CSV against the model and against the plotted dots.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "graphs/graph_samples.h"
#include "physics/model_class.h"
#include "physics/parameter_set.h"
#include "platform/quoted.h"
#include "shell/start_options.h"
#include "support/headless_run.h"
#include "support/parameter_sets.h"
#include "ui/field_number.h"
#include "ui/prepared_set.h"

using namespace zefra;

using namespace test_support;

namespace {

bool same_float(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool same_set(const parameter_set& a, const parameter_set& b) {
    for (const parameter_row& f : parameter_rows)
        if (!same_float(a.*f.value, b.*f.value)) return false;
    return true;
}

// What typing `typed` into the F2 field stores.
float typed_value(const char* typed) {
    float v = -12345;
    EXPECT_EQ(field_number(typed, &v), field_conversion::stored) << typed;
    return v;
}

std::string write_file(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

bool exists(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The numbers of a row of the table in the Italian convention (';' between cells,
// the decimal comma), or in the English one (',' and the point).
std::vector<double> numbers_of(const std::string& row, char cell = ';') {
    std::vector<double> out;
    std::istringstream in(row);
    for (std::string text; std::getline(in, text, cell);) {
        for (char& c : text)
            if (c == ',') c = '.';
        out.push_back(std::strtod(text.c_str(), nullptr));
    }
    return out;
}

}  // namespace

// ---- texts -----------------------------------------------------------------------

TEST(PreparedSet, GoodAssignmentsStoreWhatTheFieldStores) {
    struct {
        const char* text;
        float parameter_set::*member;
        const char* typed;   // the same value as keys of the number field
    } cases[] = {
        {"k1=12", &parameter_set::k1, "12"},
        {"k2 = 0,5", &parameter_set::k2, "0.5"},
        {"m=-1.25", &parameter_set::m, "-1.25"},
        {"Xs0=+0.3", &parameter_set::Dl0s, "0.3"},
        {"X0s=.3", &parameter_set::Dl0s, ".3"},
        {"Xp0=-0,1", &parameter_set::Dl0p, "-0.1"},
        {"X0p=7.", &parameter_set::Dl0p, "7."},
        {"Xu=0.6", &parameter_set::Xunit, "0.6"},
        {"Vu=\t3 ", &parameter_set::Vunit, "3"},
        {"Tu=0.123456789012345678901234", &parameter_set::Tunit, "0.12345678901234567"},
        {"mu=0,4", &parameter_set::mu, "0.4"},
        {"\xC2\xB5=1", &parameter_set::mu, "1"},   // UTF-8 micro sign
        {"\xCE\xBC=2", &parameter_set::mu, "2"},   // Greek mu
        {"\xE6=3", &parameter_set::mu, "3"},       // code page 437
        {"m=-0", &parameter_set::m, "-0"},
        {"k1=99999999999999999", &parameter_set::k1, "99999999999999999"},
    };
    for (const auto& c : cases) {
        parameter_set P;
        prepared::problem p;
        ASSERT_TRUE(prepared::assign(c.text, P, &p)) << c.text << ": " << p.why;
        parameter_set expected;
        expected.*c.member = typed_value(c.typed);
        EXPECT_TRUE(same_set(P, expected)) << c.text;
    }
}

TEST(PreparedSet, BadAssignmentsNameTheNameAndChangeNothing) {
    struct {
        const char* text;
        const char* name;   // in the message
        const char* why;    // part of it
    } cases[] = {
        {"kk=1", "kk", "unknown name"},
        {"K1=1", "K1", "unknown name"},
        {"=1", "", "without a name"},
        {"k1", "", "is not NAME=VALUE"},
        {"k1=", "k1", "is not a number"},
        {"k1=abc", "k1", "\"abc\" is not a number"},
        {"k1=1e3", "k1", "is not a number"},
        {"k1=1.2.3", "k1", "is not a number"},
        {"k1=1,2,3", "k1", "is not a number"},
        {"k1=--5", "k1", "is not a number"},
        {"k1=-", "k1", "is not a number"},
        {"k1=inf", "k1", "is not a number"},
        {"k1=nan", "k1", "is not a number"},
        {"k1=0x10", "k1", "is not a number"},
        {"k1=1 2", "k1", "is not a number"},
        {"m=340282356779733661637539395458142568448", "m", "not a finite number"},
        {"mu=-1000000000000000000000000000000000000000", "mu", "not a finite number"},
    };
    for (const auto& c : cases) {
        parameter_set P;
        prepared::problem p;
        EXPECT_FALSE(prepared::assign(c.text, P, &p)) << c.text;
        EXPECT_EQ(p.name, c.name) << c.text;
        EXPECT_NE(p.why.find(c.why), std::string::npos) << c.text << ": " << p.why;
        EXPECT_TRUE(same_set(P, parameter_set{})) << c.text;
    }
    // A value written out to the largest float is still one.
    parameter_set P;
    EXPECT_TRUE(prepared::assign("m=340282346638528859811704183484516925440", P, nullptr));
    EXPECT_EQ(P.m, FLT_MAX);
}

TEST(PreparedSet, FileLinesCommentsAndTheLineOfAFault) {
    const std::string lesson =
        "\xEF\xBB\xBF# underdamped\r\n"
        "k1 = 12   # N/m\r\n"
        "\n"
        "   \t\n"
        "mu = 0,4\n"
        "Xs0=0.5";   // no line end after the last
    parameter_set P;
    prepared::problem p;
    ASSERT_TRUE(prepared::read_file_bytes(lesson, P, &p)) << p.why;
    parameter_set expected;
    expected.k1 = 12;
    expected.mu = typed_value("0.4");
    expected.Dl0s = typed_value("0.5");
    EXPECT_TRUE(same_set(P, expected));

    struct {
        const char* text;
        const char* message;
    } bad[] = {
        {"k1=1\n# fine\nk2 = x\n", "lesson.txt:3: k2: \"x\" is not a number"},
        {"k1=1\nmass = 2\n", "lesson.txt:2: mass: unknown name (the names are k1 k2 m Xs0 Xp0 Xu Vu Tu mu Vs0 Vp0 F0 wf)"},
        {"\n\nk1 2\n", "lesson.txt:3: \"k1 2\" is not NAME = VALUE"},
        {"k1=1\x01\n", "lesson.txt:1: k1: \"1\\x01\" is not a number"},
    };
    for (const auto& b : bad) {
        parameter_set Q;
        EXPECT_FALSE(prepared::read_file_bytes(b.text, Q, &p));
        EXPECT_EQ(prepared::message("lesson.txt", p), b.message);
    }
    parameter_set Q;
    EXPECT_FALSE(prepared::read_file_bytes(std::string(prepared::longest_file + 1, '\n'), Q, &p));
    EXPECT_EQ(p.why, "larger than 64 KB");
}

TEST(PreparedSet, AddressItemsPercentCodesAndTheLanguage) {
    parameter_set P;
    prepared::problem p;
    ASSERT_TRUE(prepared::read_address("?k1=12&lang=en;%C2%B5=0%2C5&&Xs0=-1", P, &p)) << p.why;
    EXPECT_EQ(P.k1, 12);
    EXPECT_TRUE(same_float(P.mu, typed_value("0.5")));
    EXPECT_EQ(P.Dl0s, -1);
    EXPECT_FALSE(prepared::read_address("#k1=12&zz=3", P, &p));
    EXPECT_EQ(prepared::message("", p), "zz: unknown name (the names are k1 k2 m Xs0 Xp0 Xu Vu Tu mu Vs0 Vp0 F0 wf)");

    // The address of a set gives that set back.
    parameter_set odd = underdamped();
    odd.Xunit = 1e-7f;
    odd.Tunit = 123456.789f;
    parameter_set back;
    ASSERT_TRUE(prepared::read_address(prepared::address(odd), back, &p)) << p.why;
    EXPECT_TRUE(same_set(back, odd)) << prepared::address(odd);
    EXPECT_EQ(prepared::address(parameter_set{}), "k1=10&k2=20&m=1&Xs0=0&Xp0=0&Xu=0.6&Vu=2&Tu=1&mu=0");
}

TEST(PreparedSet, ExactDecimalsComeBackBitForBit) {
    const float values[] = {0.6f, -0.0f, 1e-7f, 123456.789f, FLT_MAX, -FLT_MAX, FLT_MIN,
                            FLT_TRUE_MIN, 16777217.0f, 0.1f + 0.2f, std::nextafter(1.0f, 2.0f)};
    for (float v : values) {
        const std::string text = prepared::exact_decimal(v);
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        float back = 0;
        ASSERT_EQ(field_number(text.c_str(), &back), field_conversion::stored) << text;
        EXPECT_TRUE(same_float(back, v)) << text;
    }
    EXPECT_EQ(prepared::exact_decimal(0.6f), "0.6");
    EXPECT_EQ(prepared::exact_decimal(1e-5f), "0.00001");
}

TEST(PreparedSet, PictureChunksGiveTheSetBackAndOthersAreRefused) {
    const std::string signature("\x89PNG\r\n\x1A\n", 8);
    // Signature, a chunk before (standing for IHDR), the notes, IEND: what a reader
    // walks through.
    const auto picture = [&](const std::vector<prepared::note>& notes) {
        return signature + prepared::text_chunks({{"Comment", "IHDR stands here"}}) +
               prepared::text_chunks(notes) + std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    };
    parameter_set odd = series_critical();
    odd.Xunit = 0.123456f;
    parameter_set P;
    prepared::problem p;
    ASSERT_TRUE(prepared::read_file_bytes(picture(prepared::notes(odd)), P, &p)) << p.why;
    EXPECT_TRUE(same_set(P, odd));

    // Its notes are the program's mark as much as its Software note is.
    std::vector<prepared::note> no_software = prepared::notes(odd);
    no_software.pop_back();
    ASSERT_TRUE(prepared::read_file_bytes(picture(no_software), P, &p)) << p.why;
    EXPECT_TRUE(same_set(P, odd));

    std::vector<prepared::note> bad_value = prepared::notes(odd);
    bad_value[0].second = "twelve";
    for (const std::string& bytes : {picture({{"Software", "Another 1.0"}, {"K1", "12"}}), signature,
                                     signature + std::string("\0\0\xFF\xFFtEXt", 8)}) {
        parameter_set Q;
        EXPECT_FALSE(prepared::read_file_bytes(bytes, Q, &p));
        EXPECT_EQ(p.why, "a picture without a parameter set of ZEFRA");
    }
    parameter_set Q;
    EXPECT_FALSE(prepared::read_file_bytes(picture(bad_value), Q, &p));
    EXPECT_EQ(prepared::message("shot.png", p), "shot.png: k1: \"twelve\" is not a number");
}

// A PNG chunk with its length and checksum, of any data the writer would not make.
std::string chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    std::uint32_t crc = ~0u;
    for (unsigned char b : body) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((data.size() >> shift) & 0xFF);
    out += body;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((crc >> shift) & 0xFF);
    return out;
}

// A picture of the program whose set is damaged or names a parameter twice is
// refused whole, with the chunk or the name: nothing starts with half its set.
TEST(PreparedSet, ADamagedOrAmbiguousPictureIsRefused) {
    const std::string signature("\x89PNG\r\n\x1A\n", 8);
    const std::string end("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    const std::string comment = chunk("tEXt", std::string("Comment\0IHDR stands here", 24));
    std::vector<prepared::note> rest = prepared::notes(parameter_set{});
    rest.erase(rest.begin());   // all but k1, and "Software"
    const auto with_k1 = [&](const std::string& k1) {
        return signature + comment + k1 + prepared::text_chunks(rest) + end;
    };
    const std::string k1 = chunk("tEXt", std::string("k1\0" "12", 5));
    std::string bad_crc = k1, bad_type = k1, bad_value = k1;
    bad_crc.back() ^= 1;
    bad_type[5] = 'X';          // "tXXt": the data still reads as a note
    bad_value[8 + 3] ^= 0x10;   // "12" as "!2"
    const std::string damaged = " (the picture is damaged)";
    const std::string at = "the text chunk at byte " + std::to_string(signature.size() + comment.size());
    const struct {
        const char* what;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"checksum", with_k1(bad_crc), "k1: " + at + " fails its checksum" + damaged},
        {"type", with_k1(bad_type), "k1: " + at + " fails its checksum" + damaged},
        {"value", with_k1(bad_value), "k1: " + at + " fails its checksum" + damaged},
        {"no NUL", with_k1(chunk("tEXt", "k112")), at + ", \"k112\", has no NUL after its name" + damaged},
        {"second NUL", with_k1(chunk("tEXt", std::string("k1\0" "1\0" "2", 6))),
         "k1: " + at + " holds a second NUL" + damaged},
        {"empty name", with_k1(chunk("tEXt", std::string("\0" "12", 3))),
         at + " has a name of 0 bytes (1 to 79)" + damaged},
        {"twice", with_k1(k1 + chunk("tEXt", std::string("k1\0" "13", 5))), "k1: named twice in the picture"},
        {"twice by an alias", with_k1(k1 + chunk("tEXt", std::string("X0s\0" "1", 5))),
         "Xs0: named twice in the picture (also as X0s)"},
    };
    for (const auto& c : cases) {
        parameter_set P;
        prepared::problem p;
        EXPECT_FALSE(prepared::read_file_bytes(c.bytes, P, &p)) << c.what;
        EXPECT_EQ(prepared::message("shot.png", p), "shot.png: " + c.message) << c.what;
    }
    parameter_set P;
    prepared::problem p;
    ASSERT_TRUE(prepared::read_file_bytes(with_k1(k1), P, &p)) << p.why;
    EXPECT_EQ(P.k1, 12);
    // The same damage in a picture that is not the program's is no concern of the set.
    EXPECT_FALSE(prepared::read_file_bytes(signature + bad_crc + end, P, &p));
    EXPECT_EQ(p.why, "a picture without a parameter set of ZEFRA");
}

// A picture of the program carries every parameter as a tEXt note: one lost, or
// kept in another kind of chunk or another spelling, is named, and nothing of the
// set is taken; the default would otherwise stand in for it unseen.
TEST(PreparedSet, APictureOfTheProgramWithoutANoteIsRefused) {
    const std::string signature("\x89PNG\r\n\x1A\n", 8);
    const std::string end("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    parameter_set set;
    set.k1 = 12;
    // The set's notes after IHDR, the note `name` as `instead` (empty: left out).
    const auto picture = [&](const std::string& name, const std::string& instead, bool software = true) {
        std::string out = signature + chunk("IHDR", std::string(13, '\1'));
        for (const prepared::note& n : prepared::notes(set)) {
            if (n.first == "Software" && !software) continue;
            out += n.first == name ? instead : prepared::text_chunks({n});
        }
        return out + end;
    };
    const std::string not_there = "not in the picture (a picture of ZEFRA holds a tEXt note of every parameter)";
    std::string bad_ztxt = chunk("zTXt", std::string("k1\0\0x", 5));
    bad_ztxt.back() ^= 1;
    const struct {
        const char* what;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"left out", picture("k1", ""), "k1: " + not_there},
        {"left out, no Software note", picture("k1", "", false), "k1: " + not_there},
        {"spelt K1", picture("k1", prepared::text_chunks({{"K1", "12"}})),
         "k1: not in the picture (k1 is spelt \"K1\" there)"},
        {"Xs0 spelt X0s, as files may", picture("Xs0", prepared::text_chunks({{"X0s", "0"}})),
         "Xs0: not in the picture (Xs0 is spelt \"X0s\" there)"},
        {"as zTXt", picture("k1", chunk("zTXt", std::string("k1\0\0x\x9C", 6))),
         "k1: not in the picture as a tEXt note (k1 is stored as zTXt)"},
        {"as iTXt", picture("k1", chunk("iTXt", std::string("k1\0\0\0\0\0" "12", 9))),
         "k1: not in the picture as a tEXt note (k1 is stored as iTXt)"},
        // A chunk that fails its checksum may be a note whose type was damaged.
        {"as a zTXt that fails its checksum", picture("k1", bad_ztxt),
         "k1: the text chunk at byte 33 fails its checksum (the picture is damaged)"},
        {"only the Software note", signature + prepared::text_chunks({{"Software", "ZEFRA 1.3"}}) + end,
         "k1, k2, m, Xs0, Xp0, Xu, Vu, Tu, mu: " + not_there},
    };
    for (const auto& c : cases) {
        parameter_set P;
        prepared::problem p;
        EXPECT_FALSE(prepared::read_file_bytes(c.bytes, P, &p)) << c.what;
        EXPECT_EQ(prepared::message("s.png", p), "s.png: " + c.message) << c.what;
    }
    parameter_set P;
    prepared::problem p;
    ASSERT_TRUE(prepared::read_file_bytes(picture("", ""), P, &p)) << p.why;
    EXPECT_EQ(P.k1, 12);
}

// A name given twice in one file or address, in any spelling, leaves it unclear
// which value was meant: refused with the name and where it came first.
TEST(PreparedSet, ANameTwiceInAFileOrAnAddressIsRefused) {
    struct {
        const char* text;
        const char* message;
    } files[] = {
        {"k1 = 2\nk2 = 3\nk1 = 4\n", "lesson.zefra:3: k1: named twice (first on line 1)"},
        {"X0s = 1\n# the same\nXs0 = 2\n", "lesson.zefra:3: Xs0: named twice (first on line 1, as X0s)"},
        {"mu = 1\n\xC2\xB5 = 2\n", "lesson.zefra:2: \xC2\xB5: named twice (first on line 1, as mu)"},
    };
    for (const auto& f : files) {
        parameter_set P;
        prepared::problem p;
        EXPECT_FALSE(prepared::read_file_bytes(f.text, P, &p)) << f.text;
        EXPECT_EQ(prepared::message("lesson.zefra", p), f.message);
    }
    struct {
        const char* query;
        const char* message;
    } addresses[] = {
        {"?k1=2&k1=3", "k1: named twice in the address"},
        {"?Xp0=1&mu=2&X0p=abc", "X0p: named twice in the address (also as Xp0)"},
        {"?m=1&%6D=2", "m: named twice in the address"},
    };
    for (const auto& a : addresses) {
        parameter_set P;
        prepared::problem p;
        EXPECT_FALSE(prepared::read_address(a.query, P, &p)) << a.query;
        EXPECT_EQ(prepared::message("", p), a.message);
        EXPECT_TRUE(same_set(P, parameter_set{})) << "nothing of the address is taken";
    }
    // The language is the page's and may come twice; the last one counts.
    parameter_set P;
    EXPECT_TRUE(prepared::read_address("?lang=it&k1=2&lang=en", P, nullptr));
}

// The lesson of examples/: each file opens, in the regimes its comments promise.
TEST(PreparedSet, TheLessonsSystemsAreInTheirRegimes) {
    struct {
        const char* file;
        float model_class::*series;     // the regime flag that must be 1
        float model_class::*parallel;
    } lesson[] = {
        {"underdamped.zefra", &model_class::SW1s, &model_class::SW1p},
        {"critical.zefra", &model_class::SW2s, &model_class::SW1p},
        {"overdamped.zefra", &model_class::SW3s, &model_class::SW3p},
    };
    for (const auto& l : lesson) {
        std::string bytes, why;
        ASSERT_TRUE(read_set_file(std::string(ZEFRA_SOURCE_DIR) + "/examples/" + l.file, &bytes, &why))
            << l.file << ": " << why;
        parameter_set P;
        prepared::problem p;
        ASSERT_TRUE(prepared::read_file_bytes(bytes, P, &p)) << prepared::message(l.file, p);
        const model_class M = compute_model(P);
        EXPECT_EQ(M.*l.series, 1) << l.file;
        EXPECT_EQ(M.*l.parallel, 1) << l.file;
    }
}

// ---- the runners ------------------------------------------------------------------

namespace {

const std::string runners[] = {ZEFRA_HEADLESS, ZEFRA_HEADLESS87};

std::string folder() {
    static const std::string dir = temp_folder("prepared");
    return dir;
}

image snap_of(const std::string& runner, const std::vector<std::string>& args,
              const std::string& picture) {
    run_result r = run_headless(runner, folder(), args);
    EXPECT_EQ(r.status, 0) << read_text(folder() + "/stderr.txt");
    image img;
    EXPECT_TRUE(read_png(folder() + "/" + picture, &img)) << picture;
    return img;
}

}  // namespace

// All nine lines of F2 through the options: the dialog shows what typing them shows.
TEST(PreparedStart, OptionsShowInF2AsTypedValues) {
    const std::string file = write_file(folder() + "/lesson.txt",
                                        "# two of the nine from a file\nXu = 0,25\nVu=4 # m/s\n");
    const std::vector<std::string> options = {
        "--param", "k1=12,5", "--param", "k2 = 7", "--param", "m=-2",
        "--param", "X0s=0,3", "--param", "Xp0=-0.125", "--params", file,
        "--param", "Tu=1.5", "--param", "\xC2\xB5=0,4"};
    // The same values typed line by line, Down to the next line after each.
    const std::vector<std::string> typed = {
        "Enter", "text:12,5", "Enter", "Down", "Enter", "text:7", "Enter", "Down",
        "Enter", "text:-2", "Enter", "Down", "Enter", "text:0,3", "Enter", "Down",
        "Enter", "text:-0.125", "Enter", "Down", "Enter", "text:0.25", "Enter", "Down",
        "Enter", "text:4", "Enter", "Down", "Enter", "text:1.5", "Enter", "Down",
        "Enter", "text:0.4", "Enter", "Esc"};
    for (const std::string& runner : runners) {
        std::vector<std::string> a = options;
        for (const char* t : {"Space", "F2", "snap:options.png"}) a.push_back(t);
        std::vector<std::string> b = {"Space", "F2"};
        b.insert(b.end(), typed.begin(), typed.end());
        for (const char* t : {"F2", "snap:typed.png"}) b.push_back(t);
        const image by_options = snap_of(runner, a, "options.png");
        const image by_keys = snap_of(runner, b, "typed.png");
        EXPECT_EQ(by_options.px, by_keys.px) << runner;
    }
}

TEST(PreparedStart, BadOptionsEndWithTwoAndAMessageBeforeAnyWindow) {
    write_file(folder() + "/bad.txt", "k1 = 3\n\nmu = tanto\n");
    write_file(folder() + "/plain.png", "\x89PNG\r\n\x1A\n");
    write_file(folder() + "/big.txt", std::string(prepared::longest_file + 1, '#'));
    struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--param", "kk=1"}, "--param kk=1: kk: unknown name"},
        {{"--param", "k1=abc"}, "--param k1=abc: k1: \"abc\" is not a number"},
        {{"--param", "Tu=1" + std::string(400, '0')}, "Tu: \"1000"},
        {{"--param"}, "--param needs a value"},
        {{"--parms", "x"}, "unknown option --parms"},
        {{"--params", "bad.txt"}, "bad.txt:3: mu: \"tanto\" is not a number"},
        {{"--params", "missing.txt"}, "cannot read the parameter file missing.txt: No such file"},
        {{"--params", "."}, "cannot read the parameter file .: it is a directory"},
        {{"--params", "big.txt"}, "cannot read the parameter file big.txt: larger than 64 KB"},
        {{"--params", "plain.png"}, "plain.png: a picture without a parameter set of ZEFRA"},
    };
    std::vector<std::string> programs(std::begin(runners), std::end(runners));
#ifdef ZEFRA_WINDOW
    programs.push_back(ZEFRA_WINDOW);
    programs.push_back(ZEFRA_WINDOW87);
#endif
    for (const std::string& program : programs) {
        for (const auto& c : cases) {
            // No display for the window: a program that got as far as a window would
            // end with its own graphics error (status 1), not with 2.
            // The runners get keys that would take a picture; the window takes no keys
            // on its command line.
            const bool runner = program.find("headless") != std::string::npos;
            std::string cmd = "cd " + quote(folder()) +
                              " && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 timeout 20 " +
                              quote(program) + (runner ? " Space snap:never.png" : "");
            for (const std::string& a : c.args) cmd += " " + quote(a);
            cmd += " </dev/null >out.txt 2>err.txt";
            const int st = std::system(cmd.c_str());
            EXPECT_EQ(WIFEXITED(st) ? WEXITSTATUS(st) : -1, 2) << program << " " << c.message;
            const std::string err = read_text(folder() + "/err.txt");
            EXPECT_NE(err.find(c.message), std::string::npos) << program << "\n" << err;
            EXPECT_FALSE(exists(folder() + "/never.png")) << program;
        }
    }
}

// One reading of the command line in all four programs: each names itself, and
// refuses what is not its own before a window opens or a key is taken.
TEST(PreparedStart, EveryProgramReadsItsCommandLineAlike) {
    std::vector<std::string> programs(std::begin(runners), std::end(runners));
#ifdef ZEFRA_WINDOW
    programs.push_back(ZEFRA_WINDOW);
    programs.push_back(ZEFRA_WINDOW87);
#endif
    struct {
        std::vector<std::string> args;
        int status;
        std::string first_line;   // P for the program's name; of stdout for status 0
        std::string window_line;  // the window's, where it differs from the runners'
    } cases[] = {
        {{"--bogus"}, 2, "P: unknown option --bogus; try P --help", ""},
        {{"--lang", "en", "--x"}, 2, "P: unknown option --x; try P --help", ""},
        {{"--param"}, 2, "P: --param needs a value; try P --help", ""},
        {{"--lang", "fr", "--params"}, 2, "P: --params needs a value; try P --help", ""},
        {{"lesson.zefra"}, 2, "P: unknown token \"lesson.zefra\"; try P --help",
         "P: \"lesson.zefra\" is no option (a set is opened with --params FILE); try P --help"},
        {{"-x"}, 2, "P: unknown token \"-x\"; try P --help", "P: unknown option -x; try P --help"},
        {{"--help"}, 0, "usage: P [--help] [--frame-ms MS] [--seed N] [--log FILE] [--script FILE]",
         "usage: P [--help] [--param NAME=VALUE]... [--params FILE]... [--lang CODE] [--describe]"},
        {{"--param", "k1=2", "-h", "--bogus"}, 0, "usage: P [--help] [--frame-ms MS] [--seed N] [--log FILE] [--script FILE]",
         "usage: P [--help] [--param NAME=VALUE]... [--params FILE]... [--lang CODE] [--describe]"},
    };
    const auto named = [](std::string line, const std::string& name) {
        for (std::size_t at; (at = line.find('P')) != std::string::npos && (at == 0 || line[at - 1] == ' ');)
            line.replace(at, 1, name);
        return line;
    };
    for (const std::string& program : programs) {
        const std::string name = program.substr(program.rfind('/') + 1);
        const bool runner = name.find("headless") != std::string::npos;
        for (const auto& c : cases) {
            // No display: a window program that got as far as a window would end with
            // its own graphics error (status 1). The runners are given keys ahead of
            // the options that would take a picture.
            std::string cmd = "cd " + quote(folder()) + " && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 timeout 20 " +
                              quote(program) + (runner ? " Space snap:never.png" : "");
            for (const std::string& a : c.args) cmd += " " + quote(a);
            cmd += " </dev/null >out.txt 2>err.txt";
            const int st = std::system(cmd.c_str());
            const std::string trace = name + " " + c.args[0];
            EXPECT_EQ(WIFEXITED(st) ? WEXITSTATUS(st) : -1, c.status) << trace;
            const std::string said = read_text(folder() + (c.status == 0 ? "/out.txt" : "/err.txt"));
            const std::vector<std::string> lines = lines_of(said);
            ASSERT_FALSE(lines.empty()) << trace;
            EXPECT_EQ(lines[0], named(!runner && !c.window_line.empty() ? c.window_line : c.first_line, name)) << trace;
            if (c.status != 0) {
                EXPECT_EQ(lines.size(), 1u) << trace << "\n" << said;
            } else {
                // Where the manual is not installed, the usage's path to it holds.
                EXPECT_NE(said.find("man -l data/zefra.1"), std::string::npos) << trace;
                EXPECT_TRUE(exists(std::string(ZEFRA_SOURCE_DIR) + "/data/zefra.1"));
            }
            EXPECT_FALSE(exists(folder() + "/never.png")) << trace;
        }
    }
}

// Outside input as every message repeats it: escaped and cut, whatever it holds.
TEST(PreparedStart, OutsideInputIsEscapedAndCut) {
    const struct {
        std::string in;
        std::string shown;
    } texts[] = {
        {"k1=12", "k1=12"},
        {"lezione \xC3\xA8.zefra", "lezione \xC3\xA8.zefra"},   // a letter stays
        {"k1=1\x1B]2;OWNED\a\x1B[2J", "k1=1\\x1B]2;OWNED\\x07\\x1B[2J"},
        {"a\nb\rc\td\x7F", "a\\x0Ab\\x0Dc\\x09d\\x7F"},
        {"\xC2\x9B" "2J", "\\xC2\\x9B2J"},                      // C1 CSI
        {"abc\xE2\x80\xAE" "cba", "abc\\xE2\\x80\\xAEcba"},    // right-to-left override
        {"\xFF\xC3(", "\\xFF\\xC3("},                            // no UTF-8
        {std::string(45, 'x'), std::string(40, 'x') + "..."},
        {std::string(39, 'x') + "\xC3\xA8", std::string(39, 'x') + "..."},   // not cut inside a letter
    };
    for (const auto& t : texts) EXPECT_EQ(plat::escaped(t.in, 40), t.shown) << t.in;

    // Through the programs: nothing reaches the terminal that it would act on, and
    // no line grows with what was given.
    write_file(folder() + "/k1 \x1B[2J.zefra", "k1 = \x1B]2;OWNED\a\n");
    const std::string huge(120000, '7');
    const std::vector<std::vector<std::string>> cases = {
        {"--param", "k1=1\x1B]2;OWNED\a\x1B[2J"},
        {"--param", "k1=" + huge + "x"},
        {"--param", huge + "=1"},
        {"--param", "\x9B" "31m=1"},
        {"--params", "no \x1B]2;OWNED\a such file"},
        {"--params", "k1 \x1B[2J.zefra"},
        {"--params", huge},
        {"--lang", "e\x1B[2J" + huge},
        {"--frame-ms", "1\x1B[2J"},
        {"--script", "a\x1B[2J"},
        {"--log", std::string(5000, 'l') + "/x.log"},
        {"--\x1B[2J"},
        {"snap:" + std::string(5000, 's') + "/x.png"},
        {"wait:\x1B[2J"},
        {"text:a\xE2\x80\xAE" "b"},   // the right-to-left override, which text: cannot type
    };
    std::vector<std::string> programs(std::begin(runners), std::end(runners));
#ifdef ZEFRA_WINDOW
    programs.push_back(ZEFRA_WINDOW);
#endif
    for (const std::string& program : programs) {
        for (const auto& c : cases) {
            const bool runner = program == runners[0] || program == runners[1];
            // Every program refuses an unknown option; the runners alone take the rest.
            const bool runner_only = c[0] != "--param" && c[0] != "--params" && c[0] != "--lang" &&
                                     c[0].rfind("--\x1B", 0) != 0;
            if (runner_only && !runner) continue;
            std::string cmd = "cd " + quote(folder()) +
                              " && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 timeout 20 " +
                              quote(program);
            for (const std::string& a : c) cmd += " " + quote(a);
            cmd += std::string(runner ? " Space" : "") + " </dev/null >out.txt 2>err.txt";
            std::system(cmd.c_str());
            const std::string err = read_text(folder() + "/err.txt");
            const std::string trace = program + " " + c[0].substr(0, 30);
            EXPECT_FALSE(err.empty()) << trace;
            for (std::size_t i = 0; i < err.size(); ++i) {
                const auto b = static_cast<unsigned char>(err[i]);
                ASSERT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7F)) << trace << ": byte " << int(b) << " in\n" << err;
                ASSERT_FALSE(b == 0xC2 && i + 1 < err.size() && (static_cast<unsigned char>(err[i + 1]) & 0xE0) == 0x80)
                    << trace << ": a C1 control in\n" << err;
            }
            EXPECT_EQ(err.find("\xE2\x80\xAE"), std::string::npos) << trace << ": a bidirectional control in\n" << err;
            for (const std::string& line : lines_of(err)) EXPECT_LT(line.size(), 700u) << trace << ": " << line;
        }
    }
}

// A set the commands refuse is taken at the start as F2 takes it; F3 and F4 refuse it.
TEST(PreparedStart, ARefusedSetStartsAndTheCommandsRefuseIt) {
    for (const char* command : {"F3", "F4"}) {
        const image by_option = snap_of(ZEFRA_HEADLESS, {"--param", "m=0", "Space", command, "snap:o.png"},
                                        "o.png");
        const image by_keys = snap_of(ZEFRA_HEADLESS,
                                      {"Space", "F2", "Down", "Down", "Enter", "text:0", "Enter", "Esc",
                                       command, "snap:k.png"},
                                      "k.png");
        EXPECT_EQ(by_option.px, by_keys.px) << command;
    }
}

// A picture carries its set: --params shot.png opens the same system.
TEST(PreparedStart, APictureGivesItsSetBack) {
    for (const std::string& runner : runners) {
        const std::vector<std::string> set = {"--param", "k1=3,7", "--param", "mu=0.05",
                                              "--param", "Xp0=-0,2", "--param", "Tu=0.7"};
        std::vector<std::string> first = set;
        for (const char* t : {"Space", "F4", "3", "snap:shot.png", "Space", "F2", "snap:f2-a.png"})
            first.push_back(t);
        const image f2_a = snap_of(runner, first, "f2-a.png");
        const image f2_b = snap_of(runner, {"--params", "shot.png", "Space", "F2", "snap:f2-b.png"},
                                   "f2-b.png");
        EXPECT_EQ(f2_a.px, f2_b.px) << runner;
        // The snapshot's pixels are those of a run without the notes' source.
        const image shot = snap_of(runner, {"--params", "shot.png", "Space", "F4", "3", "snap:again.png"},
                                   "again.png");
        image first_shot;
        ASSERT_TRUE(read_png(folder() + "/shot.png", &first_shot));
        EXPECT_EQ(shot.px, first_shot.px) << runner;
        // Without its k1 note the picture is refused, not opened with the default k1.
        std::string bytes = read_text(folder() + "/shot.png");
        const std::size_t k1 = bytes.find(std::string("tEXtk1\0", 7));
        ASSERT_NE(k1, std::string::npos);
        const auto length = static_cast<std::size_t>(static_cast<unsigned char>(bytes[k1 - 1]));
        write_file(folder() + "/stripped.png", bytes.erase(k1 - 4, 12 + length));
        const run_result r = run_headless(runner, folder(), {"--params", "stripped.png", "Space", "snap:never.png"});
        EXPECT_EQ(r.status, 2) << runner;
        EXPECT_NE(read_text(folder() + "/stderr.txt").find("stripped.png: k1: not in the picture"), std::string::npos)
            << read_text(folder() + "/stderr.txt");
        EXPECT_FALSE(exists(folder() + "/never.png"));
    }
}

// ---- the graphs' table --------------------------------------------------------------

namespace {

// The motion in closed form, in double from the parameters: x'' m + mu x' + k x = m g,
// from rest at elongation x0. Elongation [m] and velocity [m/s] at t.
struct motion {
    double x, v;
};

motion closed_form(double k, double m, double mu, double x0, double t) {
    const double A = m * 9.8 / k;   // rest elongation
    const double d = x0 - A;
    const double eps = mu / (2 * m), w2 = k / m;
    const double e = std::exp(-eps * t);
    if (eps * eps < w2) {
        const double a = std::sqrt(w2 - eps * eps);
        return {A + d * e * (std::cos(a * t) + eps / a * std::sin(a * t)), -d * w2 / a * e * std::sin(a * t)};
    }
    if (eps * eps == w2) return {A + d * e * (1 + eps * t), -d * w2 * t * e};
    const double a = std::sqrt(eps * eps - w2);
    return {A + d * e * (std::cosh(a * t) + eps / a * std::sinh(a * t)), -d * w2 / a * e * std::sinh(a * t)};
}

std::string csv_of(const std::string& runner, const std::vector<std::string>& args) {
    std::vector<std::string> a = args;
    for (const char* t : {"Space", "csv:samples.csv"}) a.push_back(t);
    run_result r = run_headless(runner, folder(), a);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.log.at(r.log.size() - 2).substr(r.log.at(r.log.size() - 2).find(' ') + 1),
              "csv samples.csv");
    return read_text(folder() + "/samples.csv");
}

std::vector<std::string> set_args(const parameter_set& P) {
    std::vector<std::string> a;
    for (const parameter_row& f : parameter_rows) {
        a.push_back("--param");
        a.push_back(std::string(f.name) + "=" + prepared::exact_decimal(P.*f.value));
    }
    return a;
}

}  // namespace

TEST(GraphTable, RowsFollowTheModelInEveryRegime) {
    parameter_set mildly_overdamped;   // series eps 3 above ws 2.58; parallel under
    mildly_overdamped.mu = 6;
    mildly_overdamped.Dl0s = 0.8f;
    mildly_overdamped.Dl0p = -0.3f;
    const parameter_set sets[] = {underdamped(), series_critical(), mildly_overdamped};
    for (const parameter_set& P : sets) {
        const std::string csv = csv_of(ZEFRA_HEADLESS, set_args(P));
        EXPECT_EQ(csv, graph_samples_csv(run_state_of(P)));
        EXPECT_EQ(csv, csv_of(ZEFRA_HEADLESS87, set_args(P))) << "the x87 build's floats differ";
        const std::vector<std::string> lines = lines_of(csv);
        ASSERT_EQ(lines.size(), 4u + 1400u);
        EXPECT_EQ(lines[0], "ZEFRA 1.3: campioni dei grafici (F4)");
        EXPECT_EQ(lines[1], "k1 [N/m];k2 [N/m];m [kg];Xs0 [m];Xp0 [m];Xu [m];Vu [m/s];Tu [s];mu [N*s/m]");
        EXPECT_EQ(lines[3], "t [s];xs [m];vs [m/s];xp [m];vp [m/s];Ks [J];Us [J];Qs [J];Kp [J];Up [J];Qp [J]");
        const std::vector<double> set = numbers_of(lines[2]);
        ASSERT_EQ(set.size(), 9u);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(static_cast<float>(set[i]), P.*parameter_rows[i].value);

        const double ks = double(P.k1) * P.k2 / (double(P.k1) + P.k2), kp = double(P.k1) + P.k2;
        const float dt = static_cast<float>(static_cast<double>(P.Tunit) / 100);
        float t = 0;
        // Within the float rounding of the graph: some units of the seventh digit of
        // the swing.
        const double tol_s = 1e-5 * (std::fabs(P.Dl0s) + P.m * 9.8 / ks);
        const double tol_p = 1e-5 * (std::fabs(P.Dl0p) + P.m * 9.8 / kp);
        // The energies: K, U about the rest position and Q = E0 - K - U, E0 the springs'
        // at the start, within a few units of the fourth digit of E0 (those of the swing).
        const double ds = P.Dl0s - P.m * 9.8 / ks, dp = P.Dl0p - P.m * 9.8 / kp;
        const double E0s = ks * ds * ds / 2, E0p = kp * dp * dp / 2;
        auto energies = [&](const motion& x, double k, double E0) {
            const double d = x.x - P.m * 9.8 / k;
            const double K = P.m * x.v * x.v / 2, U = k * d * d / 2;
            return std::vector<double>{K, U, E0 - K - U};
        };
        for (std::size_t i = 4; i < lines.size(); ++i) {
            const std::vector<double> r = numbers_of(lines[i]);
            ASSERT_EQ(r.size(), 11u) << lines[i];
            ASSERT_EQ(static_cast<float>(r[0]), t) << i;   // the plots' own float steps
            const motion s = closed_form(ks, P.m, P.mu, P.Dl0s, t);
            const motion p = closed_form(kp, P.m, P.mu, P.Dl0p, t);
            const double ws = std::sqrt(ks / P.m), wp = std::sqrt(kp / P.m);
            EXPECT_NEAR(r[1], s.x, tol_s) << lines[i];
            EXPECT_NEAR(r[2], s.v, tol_s * ws * 4) << lines[i];
            EXPECT_NEAR(r[3], p.x, tol_p) << lines[i];
            EXPECT_NEAR(r[4], p.v, tol_p * wp * 4) << lines[i];
            const std::vector<double> es = energies(s, ks, E0s), ep = energies(p, kp, E0p);
            for (int j = 0; j < 3; ++j) {
                EXPECT_NEAR(r[5 + j], es[j], 5e-4 * E0s) << "Ks Us Qs " << j << ": " << lines[i];
                EXPECT_NEAR(r[8 + j], ep[j], 5e-4 * E0p) << "Kp Up Qp " << j << ": " << lines[i];
            }
            t = static_cast<float>(static_cast<double>(t) + dt);
        }
    }
}

// Every row in the plot's bounds is a dot of graphs 1 and 2 (red series, green
// parallel; a later dot may cover an earlier one in the other colour).
TEST(GraphTable, RowsAreThePlottedDots) {
    const parameter_set P = underdamped();
    const std::vector<std::string> set = set_args(P);
    const std::vector<std::string> rows = lines_of(csv_of(ZEFRA_HEADLESS, set));
    for (int graph : {1, 2}) {
        std::vector<std::string> a = set;
        for (const std::string& t : {std::string("Space"), std::string("F4"), std::to_string(graph),
                                     std::string("snap:graph.png")})
            a.push_back(t);
        const image g = snap_of(ZEFRA_HEADLESS, a, "graph.png");
        const double unit = graph == 1 ? P.Xunit : P.Vunit;
        int checked = 0;
        for (std::size_t i = 4; i < rows.size(); ++i) {
            const std::vector<double> r = numbers_of(rows[i]);
            const int x = 40 + static_cast<int>(std::trunc(static_cast<float>(r[0]) / (14.0f * P.Tunit) * 560.0));
            for (int col : {graph == 1 ? 1 : 2, graph == 1 ? 3 : 4}) {
                const double offset = std::trunc(static_cast<double>(static_cast<float>(r[col])) / unit * 40);
                if (std::fabs(offset) > 200) continue;
                const int y = 270 + static_cast<int>(offset);
                if (x >= 400 && x <= 630 && y >= 50 && y <= 130) continue;   // the legend
                const int c = g.at(x, y);
                EXPECT_TRUE(c == 4 || c == 2) << "graph " << graph << " row " << rows[i] << " at (" << x
                                              << "," << y << ") colour " << c;
                ++checked;
            }
        }
        EXPECT_GT(checked, 2000) << "graph " << graph;
    }
}

// Graph 5 draws the table's energies: K at every row; U and Q, whose dashes and dots
// are counted along their paths, within 4 pixels of every row's point (half a gap);
// zero at y 430 and the larger E0 240 pixels above.
TEST(GraphTable, EnergyRowsAreTheDotsOfGraph5) {
    parameter_set P = underdamped();
    P.mu = 0.4f;
    const std::vector<std::string> set = set_args(P);
    const std::vector<std::string> rows = lines_of(csv_of(ZEFRA_HEADLESS, set));
    std::vector<std::string> a = set;
    for (const char* t : {"Space", "F4", "5", "snap:graph.png"}) a.push_back(t);
    const image g = snap_of(ZEFRA_HEADLESS, a, "graph.png");
    const std::vector<double> first = numbers_of(rows.at(4));
    const double E0 = std::fmax(first.at(5) + first.at(6), first.at(8) + first.at(9));
    int checked = 0;
    for (std::size_t i = 4; i < rows.size(); ++i) {
        const std::vector<double> r = numbers_of(rows[i]);
        const int x = 40 + static_cast<int>(std::trunc(static_cast<float>(r[0]) / (14.0f * P.Tunit) * 560.0));
        for (int col = 5; col <= 10; ++col) {
            const int part = (col - 5) % 3;   // K, U, Q
            const int y = 430 - static_cast<int>(std::trunc(r[col] * 240 / E0));
            if (y < 70 || y > 470) continue;
            if (x >= 396 && x <= 634 && y >= 46 && y <= 164) continue;   // the key
            const int near = part == 0 ? 0 : 4;
            bool drawn = false;
            for (int yy = y - near; yy <= y + near; ++yy)
                for (int xx = x - near; xx <= x + near; ++xx) drawn = drawn || g.at(xx, yy) == 4 || g.at(xx, yy) == 2;
            EXPECT_TRUE(drawn) << "row " << rows[i] << " column " << col << " at (" << x << "," << y << ")";
            ++checked;
        }
    }
    EXPECT_GT(checked, 3000);
}

TEST(GraphTable, ARefusedSetGivesTheHeaderAloneAndAnUnwritableFileFails) {
    parameter_set P;
    P.Vunit = 0;   // F4 refuses it
    const std::vector<std::string> lines = lines_of(csv_of(ZEFRA_HEADLESS, set_args(P)));
    EXPECT_EQ(lines.size(), 4u);
    run_result r = run_headless(ZEFRA_HEADLESS, folder(), {"Space", "csv:no-such-folder/x.csv"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(read_text(folder() + "/stderr.txt").find("cannot write no-such-folder/x.csv"), std::string::npos);
}

// The table in the convention of the program's language, every number in its
// shortest text, and --params gives its set back however long the table runs.
TEST(GraphTable, InTheLanguagesConventionAndItsSetReadBack) {
    const struct {
        const char* lang;
        char cell;
        const char* title;
        const char* set;
    } languages[] = {
        {"it", ';', "ZEFRA 1.3: campioni dei grafici (F4)", "3,3;20;0,12;0;-0,25;0,6;2;1;0,4"},
        {"en", ',', "ZEFRA 1.3: samples of the graphs (F4)", "3.3,20,0.12,0,-0.25,0.6,2,1,0.4"},
    };
    const std::vector<std::string> set = {"--param", "k1=3,3", "--param", "m=0,12", "--param", "Xp0=-0.25",
                                          "--param", "mu=0,4"};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.lang);
        std::vector<std::string> args = {"--lang", l.lang};
        args.insert(args.end(), set.begin(), set.end());
        const std::string csv = csv_of(ZEFRA_HEADLESS, args);
        EXPECT_GT(csv.size(), prepared::longest_file);
        EXPECT_EQ(csv.find('\r'), std::string::npos) << "rows end in LF";
        const std::vector<std::string> lines = lines_of(csv);
        ASSERT_EQ(lines.size(), 4u + 1400u);
        EXPECT_EQ(lines[0], l.title);   // UTF-8, no byte-order mark before it
        EXPECT_EQ(lines[2], l.set);
        std::string columns = "t [s]";
        for (const char* c : {"xs [m]", "vs [m/s]", "xp [m]", "vp [m/s]", "Ks [J]", "Us [J]", "Qs [J]",
                              "Kp [J]", "Up [J]", "Qp [J]"})
            columns = columns + l.cell + c;
        EXPECT_EQ(lines[3], columns);
        EXPECT_EQ(lines[5].substr(0, 5), std::string("0") + (l.cell == ';' ? ',' : '.') + "01" + l.cell);
        // Each cell the shortest text of the float it reads back as.
        for (std::size_t i = 4; i < lines.size(); i += 7) {
            std::istringstream in(lines[i]);
            for (std::string cell; std::getline(in, cell, l.cell);) {
                std::string point = cell;
                for (char& c : point)
                    if (c == ',') c = '.';
                EXPECT_EQ(shortest_float(std::strtof(point.c_str(), nullptr)), point) << lines[i];
            }
        }
        // The set back from the table, in either language: the same table again.
        write_file(folder() + "/table.csv", csv);
        for (const auto& other : languages) {
            const std::string again = csv_of(ZEFRA_HEADLESS, {"--lang", other.lang, "--params", "table.csv"});
            EXPECT_EQ(lines_of(again).at(2), other.set);
            if (&other == &l) {
                EXPECT_TRUE(again == csv) << "the table of the table's set";
            }
        }
    }
    // A table whose set lines are damaged names what is wrong; its samples are not read.
    const std::string head = "ZEFRA 1.3: campioni dei grafici (F4)\nk1 [N/m];k2 [N/m];m [kg]\n";
    const struct {
        std::string text;
        const char* message;
    } bad[] = {
        {head + "1;2\n", "t.csv:3: the table's set has 3 names and 2 values"},
        {head + "1;2;x\n", "t.csv:3: m: \"x\" is not a number"},
        {"ZEFRA 1.3: x\nk1 [N/m];kk [kg]\n1;2\n", "t.csv:2: kk: unknown name (the names are k1 k2 m Xs0 Xp0 Xu Vu Tu mu Vs0 Vp0 F0 wf)"},
        {"ZEFRA 1.3: x\nk1 [N/m];k1 [N/m]\n1;2\n", "t.csv:3: k1: named twice (first in column 1)"},
        {head + "1;2;3\n" + std::string(prepared::longest_file, 'z'), nullptr},   // read, not refused
    };
    for (const auto& b : bad) {
        parameter_set P;
        prepared::problem p;
        EXPECT_EQ(prepared::read_file_bytes(b.text, P, &p), b.message == nullptr) << b.text.substr(0, 80);
        if (b.message) {
            EXPECT_EQ(prepared::message("t.csv", p), b.message);
        }
    }
}

namespace {

// The set of the tables of tests/e2e/tables/, as typed into F2.
parameter_set spreadsheet_set() {
    parameter_set P;
    P.k1 = typed_value("3.3");
    P.k2 = typed_value("25");
    P.m = typed_value("0.12");
    P.Dl0s = typed_value("0.00001");
    P.Dl0p = typed_value("-0.25");
    P.Tunit = typed_value("1.5");
    P.mu = typed_value("0.4");
    return P;
}

}  // namespace

// The table of that set opened and saved by LibreOffice 7.4 (the head and a row of
// samples of each): the Italian table in a spreadsheet of the English convention
// (the decimal commas kept as text in quotes), in one of the Italian (the numbers
// written anew with the point, no quotes), the English table; and, made by hand, the
// form of a spreadsheet's "CSV UTF-8" (a byte-order mark, CRLF), which LibreOffice
// 7.4 cannot write.
TEST(GraphTable, TablesSavedBySpreadsheetsGiveTheirSetBack) {
    const parameter_set expected = spreadsheet_set();
    for (const char* file : {"libreoffice-it.csv", "libreoffice-it-locale.csv", "libreoffice-en.csv",
                             "bom-crlf-it.csv", "bom-crlf-en.csv"}) {
        SCOPED_TRACE(file);
        std::string bytes, why;
        ASSERT_TRUE(read_set_file(std::string(ZEFRA_SOURCE_DIR) + "/tests/e2e/tables/" + file, &bytes, &why)) << why;
        parameter_set P;
        prepared::problem p;
        ASSERT_TRUE(prepared::read_file_bytes(bytes, P, &p)) << prepared::message(file, p);
        EXPECT_TRUE(same_set(P, expected));
    }
    // A whole table as a spreadsheet saves it, past the 64 KB of a set file: the
    // runner reads its set and writes the same table again.
    const std::string csv = csv_of(ZEFRA_HEADLESS, set_args(expected));
    std::string saved = "\xEF\xBB\xBF";
    for (const std::string& line : lines_of(csv)) {
        std::string row;
        std::istringstream in(line);
        int cells = 0;
        for (std::string cell; std::getline(in, cell, ';'); ++cells) row += (cells ? ";\"" : "\"") + cell + "\"";
        saved += row + std::string(static_cast<std::size_t>(11 - cells), ';') + "\r\n";
    }
    ASSERT_GT(saved.size(), prepared::longest_file);
    write_file(folder() + "/saved.csv", saved);
    EXPECT_EQ(csv_of(ZEFRA_HEADLESS, {"--params", "saved.csv"}), csv);
}

// The forms a spreadsheet or a hand gives the set's rows, and what still cannot be read.
TEST(GraphTable, SetRowsFoundByTheirNames) {
    const std::string title = "ZEFRA 1.3: campioni dei grafici (F4)\n";
    const std::string names = "k1 [N/m];k2 [N/m];m [kg]\n";
    const struct {
        std::string text;
        const char* message;   // nullptr: k1 2.5, k2 20, m 0.001 read
    } cases[] = {
        {title + names + "2,5;20;0,001\n", nullptr},
        {title + "\n;;;\nnotes of the lesson;;\n" + names + "2,5;20;0,001\n", nullptr},   // rows put in between
        {title + "k1 [N/m]\tk2 [N/m]\tm [kg]\n2.5\t20\t0.001\n", nullptr},                  // tab-separated
        {"\"ZEFRA 1.3: a; b\";;\r\"k1 [N/m]\";\"k2 [N/m]\";\"m [kg]\";;\r\"2,5\";\"20\";1E-03;;\r", nullptr},
        {title + names + "25E-1;2,0e+1;0,1e-2\n", nullptr},                                 // powers of ten
        {"\"ZEFRA 1.3: \"\"x\"\"\"\n \"k1 [N/m]\" ; k2 [N/m] ;\"m [kg]\"\n 2,5 ; 20 ; \" 0,001 \"\n", nullptr},
        {title + names + "2,5;20;0,001\n" + std::string(1 << 20, ';'), nullptr},            // a long row not read
        {title + names, "t.csv:3: no row of values below the set's names"},
        {title + names + "\n", "t.csv:3: the table's set has 3 names and 0 values"},
        {title + names + "2,5;;0,001\n", "t.csv:3: k2: no value in column 2"},
        {title + names + "2,5;20;0,001;;4\n", "t.csv:3: the table's set has 3 names and 5 values"},
        {title + names + "2,5;20;1E1000\n", "t.csv:3: m: \"1E1000\" is not a number"},
        {title + names + "2,5;20;1E99\n", "t.csv:3: m: \"1E99\" is not a finite number"},
        {title + names + "2,5;\"20;1\n", "t.csv:3: a quote that is not closed in column 2"},
        {title + "k1 [N/m];k2 [N/m];m [kg];Xs0 [m];Xp0 [m];Xu [m];Vu [m/s];Tu [s];mu [N*s/m];;xx [m]\n",
         "t.csv:2: an empty name in column 10"},
        {title + "k1 [N/m];\xEF\xBB\xBFk2 [N/m]\n1;2\n",
         "t.csv:2: a byte-order mark (U+FEFF) in column 2, where only the first bytes of the file may hold one"},
        {title + std::string(17, '\n') + names + "1;2;3\n",
         "t.csv: a table of the graphs without the row of the set's names (k1 [N/m]...) in its first 17 rows"},
        {std::string("\xFF\xFE", 2) + "Z\0E\0", "t.csv: the byte-order mark of UTF-16: the file is not UTF-8 (save it as UTF-8 text or CSV UTF-8)"},
        // Set files: the mark first is taken, as are CR line ends; a mark further on is named.
        {"\xEF\xBB\xBFk1 = 2.5\r\nk2 = 20\rm=0,001\n", nullptr},
        {"k1 = 2.5\n\xEF\xBB\xBFk2 = 20\n",
         "t.csv:2: a byte-order mark (U+FEFF) on line 2, where only the first bytes of the file may hold one"},
        {std::string("\xFE\xFF\0k\0=\0" "1", 7), "t.csv: the byte-order mark of UTF-16: the file is not UTF-8 (save it as UTF-8 text or CSV UTF-8)"},
    };
    parameter_set expected;
    expected.k1 = 2.5f;
    expected.k2 = 20;
    expected.m = typed_value("0.001");
    for (const auto& c : cases) {
        SCOPED_TRACE(plat::escaped(c.text.substr(0, 120), 200));
        parameter_set P;
        prepared::problem p;
        EXPECT_EQ(prepared::read_file_bytes(c.text, P, &p), c.message == nullptr) << prepared::message("t.csv", p);
        if (c.message) {
            EXPECT_EQ(prepared::message("t.csv", p), c.message);
        } else {
            EXPECT_TRUE(same_set(P, expected));
        }
    }
    // A table in UTF-16 is refused by its mark, not by its size.
    std::string wide = "\xFF\xFE";
    for (char c : std::string(title + names + "2,5;20;0,001\n") + std::string(100000, '0')) wide += {c, '\0'};
    write_file(folder() + "/wide.csv", wide);
    std::string bytes, why;
    ASSERT_TRUE(read_set_file(folder() + "/wide.csv", &bytes, &why)) << why;
    EXPECT_LE(bytes.size(), prepared::longest_file);
}

// Any set, its table saved with any mix of a spreadsheet's habits (a mark, quotes,
// padding, CRLF or CR, powers of ten, rows between), reads back bit for bit.
TEST(GraphTable, SpreadsheetHabitsInAnyMixKeepTheSet) {
    std::mt19937 random(20270339u);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 400; ++round) {
        parameter_set P;
        for (const parameter_row& f : parameter_rows) {
            const float v = std::ldexp(static_cast<float>(pick(2000000) - 1000000), pick(40) - 30);
            P.*f.value = std::isfinite(v) ? v : 1;
        }
        const bool italian = pick(2) == 0;
        const char cell = italian ? ';' : ',', decimal = italian ? ',' : '.';
        const bool mark = pick(2), quotes = pick(2), powers = pick(2);
        const int padding = pick(3), between = pick(3);
        const char* end = pick(3) == 0 ? "\n" : (pick(2) ? "\r\n" : "\r");
        const auto row = [&](const std::vector<std::string>& cells) {
            std::string r;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (i) r += cell;
                r += quotes ? "\"" + cells[i] + "\"" : cells[i];
            }
            return r + std::string(static_cast<std::size_t>(padding), cell) + end;
        };
        std::vector<std::string> names, values;
        for (const parameter_row& f : parameter_rows) {
            names.push_back(std::string(f.name) + " [" + f.unit + "]");
            std::string v = prepared::exact_decimal(P.*f.value);
            if (powers) {
                // The same decimal as digits times a power of ten: 0.00125 as 125E-5.
                const std::size_t point = v.find('.');
                const int shift = point == std::string::npos ? 0 : static_cast<int>(v.size() - point - 1);
                if (point != std::string::npos) v.erase(point, 1);
                v += (pick(2) ? "E" : "e") + std::to_string(-shift);
            }
            for (char& c : v)
                if (c == '.') c = decimal;
            values.push_back(v);
        }
        std::string table = mark ? "\xEF\xBB\xBF" : "";
        table += row({"ZEFRA 1.3: table"});
        for (int i = 0; i < between; ++i) table += row({""});
        table += row(names) + row(values) + row({"t [s]", "xs [m]"}) + row({"0", "0"});
        parameter_set back;
        prepared::problem p;
        ASSERT_TRUE(prepared::read_file_bytes(table, back, &p)) << prepared::message("t.csv", p) << "\n" << table;
        ASSERT_TRUE(same_set(back, P)) << table;
    }
}

// The shortest text of a float is the one to_chars writes, digit for digit, and reads
// back as the float: over the whole range, the subnormals, the powers of ten and two.
TEST(GraphTable, ShortestTextsOfFloats) {
    std::vector<float> values = {0.0f, -0.0f, 0.12f, 0.6f, 1e-5f, 1e5f, 1e6f, 123456.0f, 1234567.0f,
                                 16777216.0f, 0.0001f, 0.001f, FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 9.8f};
    for (std::uint32_t bits = 0; bits < 0x7F800000u; bits += 0x7F801u) {
        float v;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
        values.push_back(-v);
    }
    for (int e = -45; e <= 38; ++e) values.push_back(static_cast<float>(std::pow(10.0, e)));
    for (int e = -149; e <= 127; ++e) values.push_back(std::ldexp(1.0f, e));
    for (float v : values) {
        const std::string text = shortest_float(v);
        const float back = std::strtof(text.c_str(), nullptr);
        EXPECT_TRUE(same_float(back, v)) << text;
#if defined(__cpp_lib_to_chars)
        char chars[64];
        const std::to_chars_result r = std::to_chars(chars, chars + sizeof chars, v);
        EXPECT_EQ(text, std::string(chars, r.ptr)) << v;
#endif
    }
    EXPECT_EQ(shortest_float(0.12f), "0.12");
    EXPECT_EQ(shortest_float(7.77747005e-08f), "7.77747e-08");
}
