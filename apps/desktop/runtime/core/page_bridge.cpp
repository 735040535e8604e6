#include "core/page_bridge.hpp"

namespace orvanne::runtime {

namespace {

// @HANDLER@ and @TOKEN@ are filled in; both are plain identifiers or hex, safe inside quotes.
constexpr std::string_view kTemplate = R"js((() => {
  'use strict';
  if (window.top !== window || window.__ORVANNE_BRIDGE__) return;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers['@HANDLER@'];
  if (!handler) return;
  const token = '@TOKEN@';
  const callbacks = new Map();
  let nextCallback = 1;
  const text = (err) => (typeof err === 'string' ? err : String((err && err.message) || err));

  // A long answer comes in parts, each in a task of its own, then a reply that names them.
  const parts = new Map();
  function part(id, piece) {
    const entry = parts.get(id) || { pieces: [], wake: null };
    parts.set(id, entry);
    entry.pieces.push(String(piece));
    if (entry.wake) entry.wake();
  }
  function whole(reply) {
    if (!reply.startsWith('{"parts":')) return Promise.resolve(reply);
    const { parts: count, id } = JSON.parse(reply);
    return new Promise((resolve) => {
      const check = () => {
        const entry = parts.get(id) || { pieces: [], wake: null };
        parts.set(id, entry);
        if (entry.pieces.length < count) {
          entry.wake = check;
          return;
        }
        parts.delete(id);
        resolve(entry.pieces.join(''));
      };
      check();
    });
  }

  function invoke(cmd, args = {}) {
    let message;
    try {
      message = JSON.stringify({ token, cmd: String(cmd), args: args == null ? {} : args });
    } catch (err) {
      return Promise.reject(text(err));
    }
    return handler.postMessage(message).then(
      (reply) => whole(reply).then((full) => {
        const answer = JSON.parse(full);
        if (answer.ok) return answer.value;
        throw answer.error;
      }),
      (err) => { throw text(err); },
    );
  }

  function callback(fn) {
    const id = nextCallback;
    nextCallback += 1;
    callbacks.set(id, fn);
    return id;
  }

  function forget(id) {
    callbacks.delete(id);
  }

  function deliver(id, json) {
    const fn = callbacks.get(id);
    if (!fn) return;
    try {
      fn(JSON.parse(json));
    } catch (err) {
      console.error(err);
    }
  }

  const bridge = Object.freeze({ invoke, callback, forget });
  Object.defineProperty(window, '__ORVANNE_BRIDGE__', { value: bridge, enumerable: false, configurable: false, writable: false });
  Object.defineProperty(window, '__ORVANNE_DELIVER__', { value: deliver, enumerable: false, configurable: false, writable: false });
  Object.defineProperty(window, '__ORVANNE_PART__', { value: part, enumerable: false, configurable: false, writable: false });
})();)js";

std::string fill(std::string text, std::string_view key, std::string_view value) {
    for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
        text.replace(at, key.size(), value);
    }
    return text;
}

}  // namespace

std::string page_bridge_script(std::string_view handler_name, std::string_view token) {
    return fill(fill(std::string(kTemplate), "@HANDLER@", handler_name), "@TOKEN@", token);
}

}  // namespace orvanne::runtime
