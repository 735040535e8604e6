#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/facility.hpp"
#include "core/fs_scope.hpp"
#include "core/serial_queue.hpp"

namespace orvanne::runtime {

/// The file-system facility: directory and file operations and recursive watches, each path
/// relative to a base directory ("Document") and confined to the "fs" scope of the access control.
class FsFacility final : public Facility {
public:
    /// `document_dir` is the folder that "Document" and "$DOCUMENT" name.
    explicit FsFacility(std::filesystem::path document_dir);
    ~FsFacility() override;

    std::string_view name() const override { return "fs"; }
    Status initialize(App& app) override;
    bool handle(std::string_view command, Invocation& call) override;

private:
    Result<Json> run(std::string_view command, Invocation& call);
    Result<std::filesystem::path> resolve(const Invocation& call, const std::string& path) const;

    std::filesystem::path document_dir_;
    std::optional<FsScope> scope_;
    std::unique_ptr<SerialQueue> io_;  // keeps the page's calls in their order
};

/// Expands "$DOCUMENT" and "$HOME" at the start of a scope path; nothing for another variable.
std::optional<std::string> expand_scope_path(std::string_view path, const std::filesystem::path& document_dir,
                                             const std::filesystem::path& home_dir);

}  // namespace orvanne::runtime
