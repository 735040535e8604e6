/**
 * Whether the page runs inside the desktop program: its page-side bridge object is on the window.
 * Computed once, when the script is evaluated.
 */
export const BRIDGE_GLOBAL = '__ORVANNE_BRIDGE__';

export const isDesktopShell = typeof window !== 'undefined' && window[BRIDGE_GLOBAL] != null;
