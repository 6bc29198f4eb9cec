#include "cli/console.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#else
#include <csignal>
#endif

namespace cli {

#ifdef Q_OS_WIN

namespace {

// The console's output code page before the program set UTF-8; 0 while nothing needs putting back.
std::atomic<UINT> previousCodePage{0};
constexpr size_t kConsoleBuffer = 1 << 16;

bool isConsole(DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR &&
           GetConsoleMode(handle, &mode);
}

void restoreCodePage() {
    if (const UINT codePage = previousCodePage.exchange(0)) SetConsoleOutputCP(codePage);
}

// Runs on the console's own thread; FALSE lets the system's handler end the program as it would have.
BOOL WINAPI onConsoleEnd(DWORD) {
    restoreCodePage();
    return FALSE;
}

// Text mode would write "\r\n" for "\n", and the C runtime of MSVC would also re-encode bytes bound for a
// console from the C locale's code page. A stream without a handle (_fileno < 0) is left alone.
void setBinary(FILE* stream) {
    if (const int fd = _fileno(stream); fd >= 0) _setmode(fd, _O_BINARY);
}

// The C runtime writes an unbuffered console stream a byte at a time, and a console that decodes each write
// on its own shows every byte of a Korean syllable as a replacement character: a console stream gets a
// buffer, so the text reaches it in whole runs.
void bufferConsole(FILE* stream) {
    std::setvbuf(stream, nullptr, _IOFBF, kConsoleBuffer);
}

}  // namespace

StandardStreams::StandardStreams() {
    setBinary(stdin);  // an imported file read from a pipe keeps its "\r\n" and its bytes after a Ctrl+Z
    setBinary(stdout);
    setBinary(stderr);
    const bool outConsole = isConsole(STD_OUTPUT_HANDLE), errConsole = isConsole(STD_ERROR_HANDLE);
    if (outConsole) bufferConsole(stdout);
    if (errConsole) bufferConsole(stderr);
    if (!outConsole && !errConsole) return;
    const UINT codePage = GetConsoleOutputCP();
    if (codePage == 0 || codePage == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) return;
    previousCodePage = codePage;
    SetConsoleCtrlHandler(onConsoleEnd, TRUE);
}

StandardStreams::~StandardStreams() {
    // What is still buffered is written while the console still reads UTF-8.
    std::fflush(stdout);
    std::fflush(stderr);
    restoreCodePage();
    SetConsoleCtrlHandler(onConsoleEnd, FALSE);
}

#else

// Elsewhere the streams already carry the bytes as written. A write to a pipe whose reader has gone fails
// with EPIPE instead of ending the program by SIGPIPE, so the program says so and exits 1.
StandardStreams::StandardStreams() {
    std::signal(SIGPIPE, SIG_IGN);
}
StandardStreams::~StandardStreams() = default;

#endif

}  // namespace cli
