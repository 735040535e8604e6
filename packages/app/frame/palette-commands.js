// Palette commands: not built yet; the list is empty so far.

/** The commands the palette offers, built from the frame's operations. */
export function buildPaletteCommands() {
  return [];
}
