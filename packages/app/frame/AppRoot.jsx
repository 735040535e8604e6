import { AppFrame } from './AppFrame.jsx';
import { AuthGate } from './auth/AuthGate.jsx';
import { isWeb } from './auth/auth.js';

/** The root: the sign-in gate in a plain web page, the frame at once inside the desktop shell. */
export function AppRoot() {
  return isWeb ? <AuthGate /> : <AppFrame />;
}
