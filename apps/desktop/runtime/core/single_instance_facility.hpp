#pragma once
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/facility.hpp"
#include "core/single_instance_endpoint.hpp"
#include "core/unique_fd.hpp"

namespace orvanne::runtime {

/// The single-instance facility. While the application is built, before any display is opened,
/// a launch that finds a running instance of the same user hands it its argument list and
/// working directory and ends with status 0; the first instance listens on a thread of its own
/// ("single-instance") and calls the callback for each later launch, one after another.
class SingleInstanceFacility final : public Facility {
public:
    /// The exit status of a launch that handed its command line over.
    static constexpr int kHandedOverStatus = 0;

    using Callback = std::function<void(App&, std::vector<std::string> args, std::string cwd)>;

    explicit SingleInstanceFacility(Callback callback) : callback_(std::move(callback)) {}
    ~SingleInstanceFacility() override;

    std::string_view name() const override { return "single-instance"; }
    Status initialize(App& app) override;
    void shutdown() override;

private:
    void serve(App& app);

    Callback callback_;
    std::string path_;
    EndpointClaim claim_;
    UniqueFd stop_;  // readable once the listener must end
    std::thread listener_;
};

}  // namespace orvanne::runtime
