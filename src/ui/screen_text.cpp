#include "ui/screen_text.h"

#include "platform/utf8.h"
#include "ui/catalog.h"

namespace zefra {

screen_words::screen_words(const std::string& title) { text_.title = plat::utf8::from_cp437(squeezed(title)); }

screen_words& screen_words::line(const std::string& text) {
    const std::string s = squeezed(text);
    if (!s.empty()) text_.lines.push_back(plat::utf8::from_cp437(s));
    return *this;
}

screen_words& screen_words::row(const std::vector<std::string>& cells) {
    std::vector<std::string> r;
    for (const std::string& c : cells) r.push_back(plat::utf8::from_cp437(squeezed(c)));
    text_.table.push_back(r);
    return *this;
}

screen_words& screen_words::status(const std::string& text) {
    text_.status = plat::utf8::from_cp437(squeezed(text));
    return *this;
}

void screen_words::say() const { plat::describe(text_); }

std::string squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

void describe_title_screen() {
    screen_words w("ZEFRA");
    // TRANSLATORS: room 200 (the title screen's text for a screen reader, not drawn)
    w.line(tr("Simulatore di una massa su due molle con attrito, in serie e in parallelo."));
    // TRANSLATORS: room 200 (a screen's text for a screen reader, not drawn)
    w.line(tr("Premere un tasto per iniziare."));
    w.say();
}

void describe_main_menu() {
    // TRANSLATORS: room 200 (a screen's name in its text for a screen reader, not drawn)
    screen_words w(tr("Menu principale"));
    // TRANSLATORS: room 200 (the main menu's text for a screen reader, not drawn)
    w.line(tr("F1 aiuto, F2 parametri, F3 simulazione, F4 grafici, F5 regime dei due sistemi, ESC uscita."));
    w.say();
}

void describe_exit_question() {
    // TRANSLATORS: room 200 (a screen's name in its text for a screen reader, not drawn)
    screen_words w(tr("Uscita"));
    w.line(tr("Confermi uscita [s/n] ?"));
    w.say();
}

void describe_help_page(const std::vector<std::string>& rows) {
    // TRANSLATORS: room 200 (a screen's name in its text for a screen reader, not drawn)
    screen_words w(tr("Guida"));
    for (const std::string& r : rows) w.line(r);
    w.say();
}

void describe_message(const std::vector<std::string>& lines) {
    // TRANSLATORS: room 200 (a screen's name in its text for a screen reader, not drawn)
    screen_words w(tr("Messaggio"));
    for (const std::string& l : lines) w.line(l);
    w.line(tr("Premere un tasto qualsiasi per continuare..."));
    if (!lines.empty()) w.status(lines.front());
    w.say();
}

}  // namespace zefra
