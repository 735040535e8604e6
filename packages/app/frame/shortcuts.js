// Global keyboard shortcuts: not built yet; useShortcuts installs nothing so far.

/** Installs the frame's keyboard shortcuts on the window. */
export function useShortcuts() {}
