/*
 * Routes a page's alert and confirm to dialog commands through a script, and passes native save
 * requests on to the installed presenter.
 */
#include "core/dialog_facility.hpp"

namespace orvanne::runtime {

std::string DialogFacility::page_script() const {
    // confirm answers false at once: a pending promise would read as a yes.
    return R"js((() => {
  const bridge = window.__ORVANNE_BRIDGE__;
  if (!bridge) return;
  const quiet = () => {};
  window.alert = (message) => { bridge.invoke('plugin:dialog|message', { message: String(message ?? '') }).catch(quiet); };
  window.confirm = (message) => { bridge.invoke('plugin:dialog|confirm', { message: String(message ?? '') }).catch(quiet); return false; };
})();)js";
}

void DialogFacility::save(SaveDialogRequest request, std::function<void(std::optional<std::string>)> done) {
    if (presenter_) presenter_->save(std::move(request), std::move(done));
}

PluginManifest dialog_manifest() {
    // ask and confirm exist but are left out of the default set, so the page's confirm needs a
    // grant of its own.
    return command_manifest("dialog", {"ask", "confirm", "message", "open", "save"}, {"message", "save", "open"});
}

}  // namespace orvanne::runtime
