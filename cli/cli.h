#pragma once
// The command-line program domurin8: what the editor does, without a window, through the same core. Every
// command is a function of its arguments and two text streams, so tests run it in-process.
//
// Exit status: 0 success, 1 refused or failed (the reason on the error stream), 2 bad usage.

#include <QStringList>
#include <QTextStream>

namespace cli {

constexpr int kOk = 0, kFailed = 1, kUsage = 2;

// Runs the program with its arguments (arguments[0] is the program's name).
int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace cli
