#pragma once
#include <exception>
#include <mutex>
#include <optional>
#include <string>

#include "core/json.hpp"

namespace orvanne::shell {

/// A Markdown file handed to the program on a command line.
struct OpenedFile {
    std::string name;
    std::string path;
    std::string content;
};

/// The compact JSON form of an OpenedFile: keys name, path, content in this order.
std::string opened_file_json(const OpenedFile& file);

/// The program's managed state: the file named on the launch's command line, taken once.
/// Its lock is poisoned for good when a holder fails while holding it.
class PendingOpen {
public:
    /// Stores the file; false when the lock is poisoned (the file is dropped).
    bool store(OpenedFile file);
    /// Takes the file and leaves the slot empty; nothing when it is empty or the lock is poisoned.
    std::optional<OpenedFile> take();
    /// Hands a later launch's file over: `deliver` sends it to the listening pages and tells whether
    /// any got it; when none did (the page does not listen yet), the file waits in the slot, in place
    /// of any there. Done under the lock, so a page that listens and then takes gets it either way.
    template <typename F>
    void offer(OpenedFile file, F deliver) {
        std::lock_guard lock(mutex_);
        if (deliver(file) || poisoned_) return;
        slot_ = std::move(file);
    }

    /// Runs `work` while holding the lock; an exception escaping it poisons the lock.
    template <typename F>
    void with_lock(F work) {
        std::lock_guard lock(mutex_);
        try {
            work(slot_);
        } catch (...) {
            poisoned_ = true;
            throw;
        }
    }

private:
    std::mutex mutex_;  // guards slot_ and poisoned_
    bool poisoned_ = false;
    std::optional<OpenedFile> slot_;
};

}  // namespace orvanne::shell
