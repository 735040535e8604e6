#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/facility.hpp"

namespace orvanne::runtime {

/// The single-instance facility: a later launch hands its argument list and working directory to
/// the running program and ends. The local-socket hand-over is added with the command-line files;
/// until then every launch runs as a first one.
class SingleInstanceFacility final : public Facility {
public:
    using Callback = std::function<void(App&, std::vector<std::string> args, std::string cwd)>;

    explicit SingleInstanceFacility(Callback callback) : callback_(std::move(callback)) {}
    std::string_view name() const override { return "single-instance"; }

private:
    Callback callback_;
};

}  // namespace orvanne::runtime
