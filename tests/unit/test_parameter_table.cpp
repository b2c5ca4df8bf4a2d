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
                                    &parameter_set::k1, &parameter_set::k2, &parameter_set::mu})
        p.*m = 0;
    for (std::size_t i = 0; i < parameter_count; ++i) {
        EXPECT_EQ(static_cast<std::size_t>(parameter_rows[i].which), i);
        EXPECT_EQ(parameter_lines[i].which, parameter_rows[i].which);
        EXPECT_EQ(&row_of(parameter_rows[i].which), &parameter_rows[i]);
        p.*parameter_rows[i].value = float(i + 1);
    }
    // Each member written by exactly one row: the values 1..9, each once.
    std::multiset<float> written;
    for (float f : floats_of(p)) written.insert(f);
    for (std::size_t i = 0; i < parameter_count; ++i) EXPECT_EQ(written.count(float(i + 1)), 1u) << i;

    std::set<int> data_rows, editor_ys;
    for (const parameter_line& l : parameter_lines) {
        if (l.data_row != 0) {
            EXPECT_TRUE(data_rows.insert(l.data_row).second) << l.shown;
        }
        EXPECT_TRUE(editor_ys.insert(l.editor_y).second) << l.shown;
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
        EXPECT_EQ(why.why, "unknown name (the names are k1 k2 m Xs0 Xp0 Xu Vu Tu mu)");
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
            P = defaults;
            if (s == r.name) {
                EXPECT_TRUE(prepared::read_file_bytes(picture_with({{s, "2.5"}}), P, &why))
                    << prepared::message("", why);
                EXPECT_EQ(floats_of(P), floats_of(want)) << "picture";
            } else {
                EXPECT_FALSE(prepared::read_file_bytes(picture_with({{r.name, "2.5"}, {s, "3"}}), P, &why));
                EXPECT_EQ(why.why.substr(0, 11), "named twice") << "picture";
            }
        }
}

}  // namespace
