# Sourced by scripts/test.sh and scripts/fuzz.sh: every sanitizer report ends the program with a failure.
# LeakSanitizer skips only the leaks listed in lsan.supp: allocations that Qt's plugins and fontconfig make
# once and keep until exit.
sanitizers="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$sanitizers/lsan.supp:print_suppressions=0"
