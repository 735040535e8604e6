/*
 * Builds the script that gives a page its command bridge, by filling a handler name and a token
 * into a fixed template. In the page, invoke posts the token, command and arguments as JSON to the
 * web view's handler and returns a promise for the answer. A long answer reaches the page through
 * __ORVANNE_PART__, while the reply gives only the count and id of its parts; whole waits until
 * that many have come, whether the reply or the parts arrive first. Messages to registered
 * callbacks go through __ORVANNE_DELIVER__, keyed by the number that callback returned.
 */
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

  // A long answer comes in parts, each in a task of its own, then a reply that names them. When
  // the answer's value is a string, each part's share of it is decoded as the part arrives, so
  // that no task parses the whole answer.
  const STRING_HEAD = '{"ok":true,"value":"';
  const STRING_TAIL = '"}';
  const parts = new Map();
  // How much of a JSON string's body can be decoded now: all but the last characters (which may
  // end the answer), and no backslash escape cut in two.
  function decodable(body) {
    const end = Math.max(0, body.length - STRING_TAIL.length);
    for (let at = Math.max(0, end - 6); at < end; at += 1) {
      if (body.charCodeAt(at) !== 92) continue;
      let before = 0;
      while (at - before - 1 >= 0 && body.charCodeAt(at - before - 1) === 92) before += 1;
      if (before % 2 !== 0) continue;
      const length = body.charCodeAt(at + 1) === 117 ? 6 : 2;
      if (at + length > end) return at;
      at += length - 1;
    }
    return end;
  }
  function entryOf(id) {
    let entry = parts.get(id);
    if (!entry) {
      entry = { count: 0, raw: [], text: null, rest: '', failed: null, wake: null };
      parts.set(id, entry);
    }
    return entry;
  }
  function part(id, piece) {
    const entry = entryOf(id);
    piece = String(piece);
    entry.count += 1;
    if (entry.count === 1 && piece.startsWith(STRING_HEAD)) {
      entry.text = [];
      piece = piece.slice(STRING_HEAD.length);
    }
    if (entry.text === null) entry.raw.push(piece);
    else if (entry.failed === null) {
      const body = entry.rest + piece;
      const cut = decodable(body);
      try {
        entry.text.push(JSON.parse('"' + body.slice(0, cut) + '"'));
      } catch (err) {
        entry.failed = text(err);
      }
      entry.rest = body.slice(cut);
    }
    if (entry.wake) entry.wake();
  }
  // The answer of a whole part-wise string: its decoded shares and the tail left, joined, or as
  // they are with `pieces` (a join copies the whole string in one task).
  function stringAnswer(entry, pieces) {
    if (entry.failed !== null) throw entry.failed;
    if (!entry.rest.endsWith(STRING_TAIL)) throw 'Réponse illisible';
    entry.text.push(JSON.parse('"' + entry.rest.slice(0, -STRING_TAIL.length) + '"'));
    return { ok: true, value: pieces ? entry.text : entry.text.join('') };
  }
  function whole(reply, pieces) {
    if (!reply.startsWith('{"parts":')) return Promise.resolve(reply).then(JSON.parse);
    const { parts: count, id } = JSON.parse(reply);
    return new Promise((resolve, reject) => {
      const check = () => {
        const entry = entryOf(id);
        if (entry.count < count) {
          entry.wake = check;
          return;
        }
        parts.delete(id);
        try {
          resolve(entry.text === null ? JSON.parse(entry.raw.join('')) : stringAnswer(entry, pieces));
        } catch (err) {
          reject(err);
        }
      };
      check();
    });
  }

  function invoke(cmd, args = {}, options = {}) {
    const pieces = Boolean(options && options.pieces);
    let message;
    try {
      message = JSON.stringify({ token, cmd: String(cmd), args: args == null ? {} : args });
    } catch (err) {
      return Promise.reject(text(err));
    }
    return handler.postMessage(message).then(
      (reply) => whole(reply, pieces).then((answer) => {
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

// Replaces each occurrence of the key, working on its own copy of the text. The key must not be
// empty: find would then succeed at each position it is given, and the loop would not end.
std::string fill(std::string text, std::string_view key, std::string_view value) {
    // The search resumes behind the inserted value, so a value that contains the key is not
    // expanded again and the loop ends. With "@K@" set to "ab", "x@K@y@K@" becomes "xaby@K@" after
    // the match at 1; the search goes on from 3, matches at 4 and leaves "xabyab".
    for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
        text.replace(at, key.size(), value);
    }
    return text;
}

}  // namespace

std::string page_bridge_script(std::string_view handler_name, std::string_view token) {
    // The handler name goes in first, so a "@TOKEN@" inside it would be replaced as well.
    return fill(fill(std::string(kTemplate), "@HANDLER@", handler_name), "@TOKEN@", token);
}

}  // namespace orvanne::runtime
