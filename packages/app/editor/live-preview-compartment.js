// The live preview sits in one compartment so that switching the view mode only reconfigures it.
import { Compartment } from '@codemirror/state';
import { livePreview } from './live-preview/index.js';

const NOTHING = [];

/** The compartment, shared by all editors, holding the live preview or nothing. */
export const livePreviewCompartment = new Compartment();

/** What the compartment holds in a view mode: the live preview when `live`, else nothing. */
export function livePreviewContent(live) {
  return live ? livePreview : NOTHING;
}
