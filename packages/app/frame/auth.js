// Web sign-in requests (session check, login, logout, CSRF token): not built yet.
import { isDesktopShell } from '../platform/desktop-shell.js';

/** Whether the page runs as a plain web page, outside the desktop shell. */
export const isWeb = !isDesktopShell;
