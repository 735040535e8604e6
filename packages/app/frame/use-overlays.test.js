import { describe, expect, it } from 'vitest';
import { INITIAL_OVERLAYS, isOverlayOpen, overlayProps, overlaysReducer } from './use-overlays.js';

const run = (...actions) => actions.reduce(overlaysReducer, INITIAL_OVERLAYS);
const open = (kind, props) => ({ type: 'open', kind, props });
const close = (kind) => ({ type: 'close', kind });
const toggle = (kind) => ({ type: 'toggle', kind });

describe('overlaysReducer', () => {
  it.each([
    ['nothing open at first', [], []],
    ['a toggle opens, a second one closes', [toggle('palette'), toggle('palette')], []],
    ['several kinds open at once, in opening order', [open('vexlo'), open('palette'), open('vexlo')], ['vexlo', 'palette']],
    ['closing one leaves the others', [open('assistant'), open('settings'), close('assistant')], ['settings']],
    ['closing a closed kind changes nothing', [close('palette')], []],
  ])('%s', (_, actions, shown) => {
    expect(run(...actions).open).toEqual(shown);
  });

  it('opens the settings on the appearance tab, then on the tab last asked for when none is given', () => {
    expect(overlayProps(run(open('settings')), 'settings')).toEqual({ tab: 'appearance' });
    const state = run(open('settings', { tab: 'ai' }), close('settings'), open('settings'));
    expect(isOverlayOpen(state, 'settings')).toBe(true);
    expect(overlayProps(state, 'settings')).toEqual({ tab: 'ai' });
    expect(overlayProps(run(open('settings', { tab: 'ai' }), open('settings', { tab: 'appearance' })), 'settings')).toEqual({ tab: 'appearance' });
  });

  it('keeps the same state when nothing changes, so the frame does not render again', () => {
    const state = run(open('palette'));
    expect(overlaysReducer(state, open('palette'))).toBe(state);
    expect(overlaysReducer(state, close('vexlo'))).toBe(state);
  });
});
