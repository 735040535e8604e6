// Floating assistant button: not built yet.

/** The floating button that opens the writing assistant; shows nothing so far. */
export function AiBubble() {
  return null;
}
