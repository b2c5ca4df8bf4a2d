// Files written whole or not at all. A snapshot or a log is written into a new
// temporary file beside its name and renamed over the name only once every byte is
// out, so that a full disk, a failed write or a killed run never leaves half a file
// under the name, and a symbolic link of that name is never followed (the rename
// would replace the link itself; it is refused instead, so that nothing the user
// made is changed). A device or FIFO of that name is written straight into: it has
// no file to be half of (/dev/null, /dev/full, a pipe to another program).
#pragma once

#include <cstdio>
#include <string>

namespace plat {

class whole_file {
public:
    whole_file() = default;
    whole_file(const whole_file&) = delete;
    whole_file& operator=(const whole_file&) = delete;
    ~whole_file() { discard(); }

    // Opens the stream for `file`. False with the system's reason ("Is a directory",
    // "it is a symbolic link", "cannot create a file beside it: Permission denied",
    // ...), always last in the text.
    bool open(const std::string& file, std::string* why);
    std::FILE* stream() const { return out_; }
    bool is_open() const { return out_ != nullptr; }

    // Closes the stream and puts the file in place. False with the reason; nothing is
    // then left under the name but what was there before.
    bool commit(std::string* why);
    // Closes the stream and removes what it wrote (a device keeps what it got).
    void discard();

private:
    std::FILE* out_ = nullptr;
    std::string file_;
    std::string temporary_;   // empty when writing straight into a device or FIFO
    int slot_ = -1;           // in the list of temporaries a signal removes
};

// Removes the temporaries of every whole_file still open. Only async-signal-safe
// calls: a runner ended by a signal calls it from the handler before it dies.
void remove_unfinished_files();

}  // namespace plat
