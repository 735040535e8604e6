/** The two-way mirror of the workspace to Markdown files in Documents/OrvanneNotes (desktop only). */
export { startMirror } from './mirror/triggers.js';
export { scheduleMirrorSync, syncMirror, syncMirrorNow } from './mirror/schedule.js';
export { ensureFolderChain } from './mirror/folder-chain.js';
export { MIRROR_ROOT } from './mirror/paths.js';
