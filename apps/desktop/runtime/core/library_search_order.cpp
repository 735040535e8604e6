/*
 * Finds the paths of libraries loaded in this process: collect files the loaded objects by file
 * name, and loaded_library_paths then picks the wanted ones in the caller's order.
 */
#include "core/library_search_order.hpp"

#include <link.h>

#include <map>

namespace orvanne::runtime {

namespace {

int collect(dl_phdr_info* info, std::size_t, void* data) {
    auto& by_name = *static_cast<std::map<std::string, std::string, std::less<>>*>(data);
    const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return 0;  // the program itself or the vDSO
    // The first object seen under a file name is kept; emplace ignores a later one of the same
    // name from another folder.
    by_name.emplace(path.substr(slash + 1), path);
    return 0;
}

}  // namespace

std::vector<std::string> loaded_library_paths(const std::vector<std::string_view>& names) {
    std::map<std::string, std::string, std::less<>> by_name;
    ::dl_iterate_phdr(&collect, &by_name);
    std::vector<std::string> paths;
    for (const std::string_view name : names) {
        const auto found = by_name.find(name);
        if (found == by_name.end()) continue;
        if (found->second.find_first_of(" :") != std::string::npos) continue;
        paths.push_back(found->second);
    }
    return paths;
}

}  // namespace orvanne::runtime
