/** Line ends as the workspace stores them: "\r\n" and lone "\r" become "\n". */
export function normalizeLineEnds(text) {
  return text.indexOf('\r') === -1 ? text : text.replace(/\r\n?/g, '\n');
}
