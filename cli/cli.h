#pragma once
// The command-line program domurin8: what the editor does, without a window, through the same core. Every
// command is a function of its arguments and two text streams, so tests run it in-process.
//
// Exit status: 0 success, 1 refused or failed (the reason on the error stream), 2 bad usage. Standard output
// holds only data; a write to it that fails (a full disk, a closed pipe) is a failure, said on the error
// stream.

#include <QIODevice>
#include <QStringList>
#include <QTextStream>

namespace cli {

constexpr int kOk = 0, kFailed = 1, kUsage = 2;

// Runs the program with its arguments (arguments[0] is the program's name). in is standard input ("-" of
// import); null for the process's own.
int run(const QStringList& arguments, QTextStream& out, QTextStream& err, QIODevice* in = nullptr);

}  // namespace cli
