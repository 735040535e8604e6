// Kept while the AI settings move to server-sync.js: loading this module still starts reading the
// secrets, as it always did; elsewhere the page's start-up does it.
import { secretsLoaded, startSecrets } from './server-sync.js';

startSecrets();

export { secretsLoaded };
