/*
 * Builds the "fs" permission data from a command list, then sets two of its lists by hand.
 */
#include "core/fs_manifest.hpp"

namespace orvanne::runtime {

PluginManifest fs_manifest() {
    // The list is wider than what FsFacility answers: copy_file and open, for example, are not in
    // its kCommands.
    PluginManifest manifest = command_manifest(
        "fs",
        {"copy_file", "create", "exists", "fstat", "ftruncate", "lstat", "mkdir", "open", "read", "read_dir",
         "read_file", "read_text_file", "read_text_file_lines", "read_text_file_lines_next", "remove", "rename",
         "seek", "size", "stat", "truncate", "unwatch", "watch", "write", "write_file", "write_text_file"},
        {});
    // Writing bytes needs the handle-based writes as well.
    manifest.permissions["allow-write-file"].allow = {"write_file", "open", "write"};
    manifest.permissions["deny-write-file"].deny = {"write_file"};
    return manifest;
}

}  // namespace orvanne::runtime
