// Web sign-in gate: not built yet; the frame shows at once.
import { AppFrame } from './AppFrame.jsx';

/** Chooses between the sign-in page and the frame in a plain web page. */
export function AuthGate() {
  return <AppFrame />;
}
