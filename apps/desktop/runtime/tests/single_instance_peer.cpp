// A program with only the single-instance facility, for the hand-over tests: the first instance
// prints "listening", then one JSON line per later launch, and ends when its input closes. With
// "--exit-while-blocked" it then leaves a blocking job that never ends and runs to its exit.
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <string>

#include "core/single_instance_facility.hpp"
#include "support/test_app.hpp"

using namespace orvanne::runtime;

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    AppBuilder builder;
    builder.plugin(std::make_unique<SingleInstanceFacility>([](App&, std::vector<std::string> args, std::string cwd) {
        std::cout << Json{{"args", args}, {"cwd", cwd}}.dump() << std::endl;
    }));
    Context context = testing::test_context();
    context.config.identifier = argv[1];
    auto app = builder.build(std::move(context), std::make_unique<testing::FakeBackend>(), false);
    if (!app) return 3;
    std::cout << "listening" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
    }
    if (argc > 2 && std::string(argv[2]) == "--exit-while-blocked") {
        (*app)->runtime().spawn_blocking_then(
            []() -> Result<Done> {
                std::mutex mutex;
                std::condition_variable never;
                std::unique_lock lock(mutex);
                never.wait(lock, [] { return false; });
                return Done{};
            },
            [](Result<Done>) {});
        (*app)->run_to_exit();
    }
    return 0;
}
