/** The two-way mirror of the workspace to Markdown files in Documents/OrvanneNotes (desktop only). */
export { startMirror } from './triggers.js';
export { scheduleMirrorSync, syncMirror, syncMirrorNow } from './schedule.js';
export { ensureFolderChain } from './folder-chain.js';
export { MIRROR_ROOT } from './paths.js';
