#pragma once
// domurin8's standard output and standard error carry the UTF-8 bytes the program writes, "\n" ending each
// line, on every system: a pipe or a file gets the same bytes on Windows as on Linux, and a Windows console
// shows the text in UTF-8 whatever its code page. Standard input is read as the bytes it carries; a closed
// pipe on standard output is a write error, never the end of the program.

namespace cli {

// Set up before the first byte is written, for the life of the program. On Windows the streams are put in
// binary mode, and a console among them gets UTF-8 as its output code page; its own code page is put back
// when this object goes, or when the console ends the program (Ctrl+C, Ctrl+Break, the window closed).
class StandardStreams {
public:
    StandardStreams();
    ~StandardStreams();
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;
};

}  // namespace cli
