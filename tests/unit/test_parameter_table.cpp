// The parameters' table and the screens' lines beside it: every member of the set
// reached once, every spelling taken by every reader of a set and by nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "physics/parameter_set.h"
#include "physics/parameter_table.h"
#include "graphs/graph_samples.h"
#include "physics/run_state.h"
#include "ui/parameter_lines.h"
#include "ui/prepared_set.h"

using namespace zefra;

namespace {

std::vector<std::string> spellings_of(const parameter_row& r) {
    std::vector<std::string> s{r.name};
    for (const char* alias : r.aliases)
        if (alias != nullptr) s.emplace_back(alias);
    return s;
}

// The floats of a set in memory order.
std::vector<float> floats_of(const parameter_set& p) {
    std::vector<float> f(sizeof p / sizeof(float));
    std::memcpy(f.data(), &p, sizeof p);
    return f;
}

std::string percent_encoded(const std::string& s) {
    std::string out;
    char hex[4];
    for (unsigned char c : s) {
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        out += hex;
    }
    return out;
}

// A picture of the program with the default set, these notes in place of its own
// of the same name or beside them.
std::string picture_with(const std::vector<prepared::note>& notes) {
    const std::string end("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    std::vector<prepared::note> all = prepared::notes(parameter_set{});
    for (const prepared::note& n : notes) {
        auto same = std::find_if(all.begin(), all.end(), [&](const prepared::note& a) { return a.first == n.first; });
        if (same != all.end()) same->second = n.second;
        else all.insert(all.end() - 1, n);   // before "Software"
    }
    return std::string("\x89PNG\r\n\x1A\n", 8) + prepared::text_chunks(all) + end;
}

// A table of the graphs whose set names the row `r` as `spelling`, every parameter
// holding its position in the list plus a quarter.
std::string table_with(const parameter_row& r, const std::string& spelling) {
    std::string names, values;
    for (const parameter_row& q : parameter_rows) {
        const char after = &q == &parameter_rows[parameter_count - 1] ? '\n' : ';';
        names += (&q == &r ? spelling : std::string(q.name)) + " [" + q.unit + "]" + after;
        values += std::to_string(static_cast<int>(q.which)) + ".25" + after;
    }
    return "ZEFRA 1.3: table\n" + names + values + "t [s];xs [m];vs [m/s];xp [m];vp [m/s]\n";
}

TEST(ParameterTable, ReachesEveryMemberOnceInTheEditorsOrder) {
    ASSERT_EQ(sizeof(parameter_set), parameter_count * sizeof(float)) << "a member without a row";
    parameter_set p;
    for (float parameter_set::*m : {&parameter_set::Dl0s, &parameter_set::Dl0p, &parameter_set::Xunit,
                                    &parameter_set::Vunit, &parameter_set::Tunit, &parameter_set::m,
                                    &parameter_set::k1, &parameter_set::k2, &parameter_set::mu,
                                    &parameter_set::V0s, &parameter_set::V0p, &parameter_set::F0, &parameter_set::wf})
        p.*m = 0;
    for (std::size_t i = 0; i < parameter_count; ++i) {
        EXPECT_EQ(static_cast<std::size_t>(parameter_rows[i].which), i);
        EXPECT_EQ(parameter_lines[i].which, parameter_rows[i].which);
        EXPECT_EQ(&row_of(parameter_rows[i].which), &parameter_rows[i]);
        p.*parameter_rows[i].value = float(i + 1);
    }
    // Each member written by exactly one row: the values 1..13, each once.
    std::multiset<float> written;
    for (float f : floats_of(p)) written.insert(f);
    for (std::size_t i = 0; i < parameter_count; ++i) EXPECT_EQ(written.count(float(i + 1)), 1u) << i;

    std::set<int> data_rows, editor_ys;
    for (const parameter_line& l : parameter_lines) {
        if (l.data_row != 0) {
            EXPECT_TRUE(data_rows.insert(l.data_row).second) << l.shown;
        }
    }
    // Each page of F2 has its lines on rows of their own: the nine, then the drive's.
    for (std::size_t i = 0; i < parameter_count; ++i) {
        const bool drive = parameter_rows[i].group == parameter_group::drive;
        EXPECT_EQ(drive, i >= free_parameter_count) << parameter_rows[i].name;
        EXPECT_TRUE(editor_ys.insert(parameter_lines[i].editor_y + (drive ? 1000 : 0)).second) << parameter_lines[i].shown;
    }
}

TEST(ParameterTable, SpellingsAreUniqueAndReadAsTheyStand) {
    std::set<std::string> all;
    for (const parameter_row& r : parameter_rows)
        for (const std::string& s : spellings_of(r)) {
            EXPECT_FALSE(s.empty());
            EXPECT_TRUE(all.insert(s).second) << s << " names two parameters";
            EXPECT_EQ(row_named(s), &r) << s;
        }
    // The readers compare bytes: K1, MU or xs0 name nothing.
    for (const std::string& s : all) {
        std::string other = s;
        for (char& c : other)
            c = std::isupper(static_cast<unsigned char>(c)) ? char(std::tolower(static_cast<unsigned char>(c)))
                                                            : char(std::toupper(static_cast<unsigned char>(c)));
        if (other == s || all.count(other)) continue;
        EXPECT_EQ(row_named(other), nullptr) << other;
        parameter_set P;
        prepared::problem why;
        EXPECT_FALSE(prepared::assign(other + "=1", P, &why)) << other;
        EXPECT_EQ(why.why, "unknown name (the names are k1 k2 m Xs0 Xp0 Xu Vu Tu mu Vs0 Vp0 F0 wf)");
    }
    EXPECT_EQ(row_named(""), nullptr);
    EXPECT_EQ(row_named("k1 "), nullptr);   // the readers trim before they look
}

TEST(ParameterTable, EveryReaderTakesEverySpelling) {
    for (const parameter_row& r : parameter_rows)
        for (const std::string& s : spellings_of(r)) {
            SCOPED_TRACE(s);
            const parameter_set defaults;
            parameter_set want = defaults;
            want.*r.value = 2.5f;
            struct reader {
                const char* what;
                bool (*read)(const std::string& spelling, parameter_set& P, prepared::problem* p);
            };
            const reader readers[] = {
                {"--param", [](const std::string& n, parameter_set& P, prepared::problem* p) {
                     return prepared::assign(n + " = 2,5", P, p);
                 }},
                {"set file", [](const std::string& n, parameter_set& P, prepared::problem* p) {
                     return prepared::read_file_bytes("# a set\n" + n + " = 2.5\n", P, p);
                 }},
                {"address", [](const std::string& n, parameter_set& P, prepared::problem* p) {
                     return prepared::read_address("?" + percent_encoded(n) + "=2.5", P, p);
                 }},
                {"whole address", [](const std::string& n, parameter_set& P, prepared::problem*) {
                     std::vector<prepared::address_problem> problems;
                     return prepared::read_whole_address("?" + percent_encoded(n) + "=2.5", P, &problems);
                 }},
            };
            for (const reader& rd : readers) {
                parameter_set P = defaults;
                prepared::problem why;
                EXPECT_TRUE(rd.read(s, P, &why)) << rd.what << ": " << prepared::message("", why);
                EXPECT_EQ(floats_of(P), floats_of(want)) << rd.what;
            }
            parameter_set P;
            prepared::problem why;
            EXPECT_TRUE(prepared::read_file_bytes(table_with(r, s), P, &why)) << prepared::message("", why);
            EXPECT_EQ(P.*r.value, float(static_cast<int>(r.which)) + 0.25f) << "table";
            // A picture holds the names the program writes; another spelling beside
            // the name is the parameter given twice.
            // The drive's notes come all four or none.
            std::vector<prepared::note> rest_of_group;
            if (r.group == parameter_group::drive)
                for (const parameter_row& q : parameter_rows)
                    if (q.group == parameter_group::drive && &q != &r) rest_of_group.emplace_back(q.name, "0");
            const auto with = [&](std::vector<prepared::note> n) {
                n.insert(n.end(), rest_of_group.begin(), rest_of_group.end());
                return picture_with(n);
            };
            P = defaults;
            if (s == r.name) {
                EXPECT_TRUE(prepared::read_file_bytes(with({{s, "2.5"}}), P, &why))
                    << prepared::message("", why);
                EXPECT_EQ(floats_of(P), floats_of(want)) << "picture";
            } else {
                EXPECT_FALSE(prepared::read_file_bytes(with({{r.name, "2.5"}, {s, "3"}}), P, &why));
                EXPECT_EQ(why.why.substr(0, 11), "named twice") << "picture";
            }
        }
}

// A driven set: the drive's four are written after the nine and every reader gives
// them back bit for bit.
TEST(DriveParameters, ADrivenSetGoesThroughEveryWriterAndReaderWhole) {
    parameter_set want;
    want.mu = 0.5f;
    want.V0s = -1.25f;
    want.V0p = 0.1f;
    want.F0 = 3;
    want.wf = 2.5819888f;
    ASSERT_TRUE(driven(want));
    const std::string address = prepared::address(want);
    EXPECT_EQ(address, "k1=10&k2=20&m=1&Xs0=0&Xp0=0&Xu=0.6&Vu=2&Tu=1&mu=0.5&Vs0=-1.25&Vp0=0.1&F0=3&wf=2.5819888");
    const std::vector<prepared::note> notes = prepared::notes(want);
    ASSERT_EQ(notes.size(), parameter_count + 1);
    EXPECT_EQ(notes[free_parameter_count].first, "Vs0");
    EXPECT_EQ(notes[parameter_count - 1], (prepared::note{"wf", "2.5819888"}));

    std::string lines;
    for (const parameter_row& r : parameter_rows) lines += std::string(r.name) + " = " + prepared::exact_decimal(want.*r.value) + "\n";
    const std::string csv = graph_samples_csv(run_state_of(want));
    const std::vector<std::string> rows = [&] {
        std::vector<std::string> v;
        std::size_t at = 0;
        for (int i = 0; i < 3; ++i) {
            const std::size_t end = csv.find('\n', at);
            v.push_back(csv.substr(at, end - at));
            at = end + 1;
        }
        return v;
    }();
    EXPECT_EQ(rows[1].substr(rows[1].find("mu [")), "mu [N*s/m];Vs0 [m/s];Vp0 [m/s];F0 [N];wf [rad/s]");
    EXPECT_EQ(rows[2].substr(rows[2].find(";0,5")), ";0,5;-1,25;0,1;3;2,5819888");

    const struct {
        const char* what;
        std::string bytes;
        bool address;
    } sources[] = {
        {"address", "?" + address, true},
        {"picture", std::string("\x89PNG\r\n\x1A\n", 8) + prepared::text_chunks(notes) +
                        std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12), false},
        {"table", csv, false},
        {"set file", lines, false},
    };
    for (const auto& src : sources) {
        SCOPED_TRACE(src.what);
        parameter_set P;
        prepared::problem why;
        const bool read = src.address ? prepared::read_address(src.bytes, P, &why)
                                      : prepared::read_file_bytes(src.bytes, P, &why);
        ASSERT_TRUE(read) << prepared::message("", why);
        EXPECT_EQ(floats_of(P), floats_of(want));
    }
}

// A set without a drive (a negative zero is none) writes what it wrote before the
// drive was a parameter: nine notes, nine items, nine columns.
TEST(DriveParameters, AnUndrivenSetWritesTheNineAlone) {
    parameter_set P;
    P.V0s = -0.0f;
    P.wf = -0.0f;
    EXPECT_FALSE(driven(P));
    EXPECT_EQ(prepared::address(P), "k1=10&k2=20&m=1&Xs0=0&Xp0=0&Xu=0.6&Vu=2&Tu=1&mu=0");
    EXPECT_EQ(prepared::notes(P).size(), free_parameter_count + 1);
    const std::string csv = graph_samples_csv(run_state_of(P));
    EXPECT_NE(csv.find("\nk1 [N/m];k2 [N/m];m [kg];Xs0 [m];Xp0 [m];Xu [m];Vu [m/s];Tu [s];mu [N*s/m]\n"
                       "10;20;1;0;0;0,6;2;1;0\nt [s];"),
              std::string::npos)
        << csv.substr(0, 200);
    // Any one of the four makes it driven.
    for (std::size_t i = free_parameter_count; i < parameter_count; ++i) {
        parameter_set D;
        D.*parameter_rows[i].value = 1e-30f;
        EXPECT_TRUE(driven(D)) << parameter_rows[i].name;
        EXPECT_EQ(prepared::notes(D).size(), parameter_count + 1);
    }
}

// A picture's nine notes are required one by one; the drive's four as a group: none
// is an undriven set, some but not all is a damaged picture, refused naming those
// missing.
TEST(DriveParameters, APictureHoldsTheDrivesNotesAllOrNone) {
    const auto picture = [](const std::vector<prepared::note>& notes) {
        return std::string("\x89PNG\r\n\x1A\n", 8) + prepared::text_chunks(notes) +
               std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    };
    parameter_set D;
    D.F0 = 2;
    D.wf = 3;
    const std::vector<prepared::note> all = prepared::notes(D);   // the nine, the four, Software
    const auto without = [&](std::vector<std::string> names) {
        std::vector<prepared::note> kept;
        for (const prepared::note& n : all)
            if (std::find(names.begin(), names.end(), n.first) == names.end()) kept.push_back(n);
        return kept;
    };
    const struct {
        const char* what;
        std::vector<prepared::note> notes;
        const char* missing;   // null: read
    } cases[] = {
        {"all thirteen", all, nullptr},
        {"none of the four", without({"Vs0", "Vp0", "F0", "wf"}), nullptr},
        {"wf alone lost", without({"wf"}), "wf"},
        {"F0 alone kept", without({"Vs0", "Vp0", "wf"}), "Vs0, Vp0, wf"},
        {"one of the nine lost with the four", without({"Tu"}), "Tu"},
        {"one of the nine lost without the four", without({"Tu", "Vs0", "Vp0", "F0", "wf"}), "Tu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        parameter_set P;
        prepared::problem why;
        const bool read = prepared::read_file_bytes(picture(c.notes), P, &why);
        if (c.missing == nullptr) {
            ASSERT_TRUE(read) << prepared::message("", why);
            EXPECT_EQ(P.F0, c.notes.size() > free_parameter_count + 1 ? 2.0f : 0.0f);
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_EQ(why.kind, prepared::problem::missing);
        EXPECT_EQ(why.name, c.missing);
    }
    // A note of the drive kept under another spelling is named where it went.
    std::vector<prepared::note> respelt = all;
    for (prepared::note& n : respelt)
        if (n.first == "Vs0") n.first = "V0s";
    parameter_set P;
    prepared::problem why;
    EXPECT_FALSE(prepared::read_file_bytes(picture(respelt), P, &why));
    EXPECT_EQ(why.kind, prepared::problem::missing_as_spelling);
    EXPECT_EQ(why.name, "Vs0");
}

}  // namespace
