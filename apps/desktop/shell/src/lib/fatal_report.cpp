/*
 * Writes a failure to standard error with the thread's name and the source location.
 */
#include "lib/fatal_report.hpp"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace orvanne::shell {

void write_fatal_report(std::string_view message, std::source_location where) {
    char name[32] = "main";
    // On Linux the main thread's id equals the process id; it keeps the name "main".
    if (::syscall(SYS_gettid) != ::getpid()) ::pthread_getname_np(::pthread_self(), name, sizeof name);
    std::string file = where.file_name();
    // Cuts what precedes the first "shell/": "/b/shell/src/a.cpp" becomes "shell/src/a.cpp".
    if (const auto at = file.find("shell/"); at != std::string::npos) file = file.substr(at);
    std::fprintf(stderr, "thread '%s' failed at %s:%u:\n%.*s\n", name, file.c_str(),
                 static_cast<unsigned>(where.line()), static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
}

}  // namespace orvanne::shell
