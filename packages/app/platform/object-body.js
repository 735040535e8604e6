/** Reading a server's answer as hostile input. */

/** The answer's body parsed as a JSON object; an empty object for anything else (no JSON, an array, a text). */
export async function readObjectBody(response) {
  try {
    const body = await response.json();
    return body && typeof body === 'object' && !Array.isArray(body) ? body : {};
  } catch {
    return {};
  }
}
