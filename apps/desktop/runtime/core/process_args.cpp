/*
 * Reads the process's own argument list and working directory from the system, so callers need
 * nothing handed down from main.
 */
#include "core/process_args.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace orvanne::runtime {

std::vector<std::string> process_arguments() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start < text.size()) {
        // Each argument ends in a NUL, and empty ones are kept: "app", NUL, NUL, "-v", NUL gives
        // "app", "" and "-v".
        const std::size_t end = text.find('\0', start);
        if (end == std::string::npos) {
            args.push_back(text.substr(start));
            break;
        }
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

std::string current_directory() {
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    // Given a null buffer, getcwd allocates one with malloc, hence the free.
    const std::unique_ptr<char, Free> path(::getcwd(nullptr, 0));
    return path ? std::string(path.get()) : std::string();
}

}  // namespace orvanne::runtime
