/**
 * The page's start-up, in its order. Modules that set up their own state when they load (the
 * renderer, the mirror's records, the preferences on the root element) load through the imports
 * below, in the order of the steps; the work that reaches outside (the native user-name request,
 * the database, the secrets, the mirror, the code-copy handler) is started by the functions here.
 */
import { fetchOsUserName } from '../workspace/account/identity.js';
import { workspaceDoc } from '../workspace/document/doc.js';
import { persistenceFailure, startPersistence, whenSynced } from '../workspace/persistence/persistence.js';
import { startServerSync } from '../workspace/sync/server-sync.js';
import '../markdown/renderer.js';
import { startMirror } from '../workspace/mirror/mirror.js';
import './prefs.js';
import '../assistant/ai/ai-settings.js';
import { installCodeCopy } from '../markdown/code-copy.js';
import { applyStoredPaneWidths } from '../ui/panes.js';
import { startHistoryCapture } from '../workspace/history/history.js';
import { preloadOnDemand } from '../ui/on-demand.jsx';
import { nextPaint } from '../platform/after-next-paint.js';

/**
 * Runs once when the page's script is evaluated, before the first render. By then the renderer is
 * built, the mirror's records are read and the preferences are applied to the root element.
 */
export function startPage() {
  // The system's user name; its answer arrives later and nothing waits for it.
  fetchOsUserName();
  startPersistence();
  // The secrets, then the stored sync settings; the steps below do not wait.
  startServerSync(workspaceDoc);
  startMirror();
  installCodeCopy();
  applyStoredPaneWidths();
}

/** Runs once when the frame first mounts. */
export function startWithFrame() {
  startHistoryCapture();
  // The views, the editor and the dialogs left out of the first bundle load once the stored notes
  // are listed, which they would otherwise hold back, and before anyone opens them.
  Promise.race([whenSynced, persistenceFailure]).then(nextPaint).then(preloadOnDemand);
}
