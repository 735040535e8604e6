// Reads the "data:" lines of a streamed answer as they arrive.

/**
 * Calls `onPayload` with the trimmed payload of every "data:" line of `body` (a stream of bytes),
 * in order and as soon as the line is complete; a last line without its final "\n" is read too.
 * `onPayload` returns true to stop reading. Resolves with whether it stopped so, and how many
 * data lines were read.
 */
export async function readDataLines(body, onPayload) {
  const reader = body.getReader();
  const decoder = new TextDecoder('utf-8');
  let buffer = '';
  let lines = 0;
  const handle = (line) => {
    const text = line.trim();
    if (!text.startsWith('data:')) return false;
    lines += 1;
    return onPayload(text.slice('data:'.length).trim()) === true;
  };
  try {
    for (;;) {
      const { done, value } = await reader.read();
      buffer += done ? decoder.decode() : decoder.decode(value, { stream: true });
      let start = 0;
      for (let end = buffer.indexOf('\n'); end !== -1; end = buffer.indexOf('\n', start)) {
        const line = buffer.slice(start, end);
        start = end + 1;
        if (handle(line)) return { stopped: true, lines };
      }
      buffer = buffer.slice(start);
      if (done) {
        const stopped = buffer !== '' && handle(buffer);
        return { stopped, lines };
      }
    }
  } finally {
    // The answer is complete or abandoned: release the connection either way.
    reader.cancel().catch(() => {});
  }
}

/** The JSON value of a payload, or undefined when it does not parse. */
export function parsePayload(payload) {
  try {
    return JSON.parse(payload);
  } catch {
    return undefined;
  }
}

/** A text member of a value from a server: used only when it is a non-empty string. */
export function textMember(value, name) {
  const member = value && typeof value === 'object' ? value[name] : undefined;
  return typeof member === 'string' && member !== '' ? member : '';
}
