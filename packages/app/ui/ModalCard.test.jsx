// @vitest-environment jsdom
import { act, createElement as h } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { mountForTest } from './test-mount.js';
import { ModalCard } from './ModalCard.jsx';

let mounted;
afterEach(() => mounted?.unmount());

function open() {
  const onClose = vi.fn();
  mounted = mountForTest(h(ModalCard, { className: 'box', label: 'Boîte', onClose }, h('button', { type: 'button' }, 'Dedans')));
  return onClose;
}
const escape = (target) => act(() => target.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
const mouse = (type, target) => act(() => target.dispatchEvent(new MouseEvent(type, { bubbles: true })));

describe('ModalCard', () => {
  it('closes on Escape inside the box without letting the page behind see it', () => {
    const onClose = open();
    const behind = vi.fn();
    window.addEventListener('keydown', behind);
    const inside = document.querySelector('.box button');
    inside.focus();
    escape(inside);
    window.removeEventListener('keydown', behind);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(behind).not.toHaveBeenCalled();
  });

  it('still closes on Escape once the focused control went away and the focus fell to the body', () => {
    const onClose = open();
    document.activeElement?.blur();
    escape(document.body);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('closes on a click of the backdrop, not on one that started in the box', () => {
    const onClose = open();
    const backdrop = document.querySelector('.modal-backdrop');
    mouse('mousedown', document.querySelector('.box'));
    mouse('click', backdrop);
    expect(onClose).not.toHaveBeenCalled();
    mouse('mousedown', backdrop);
    mouse('click', backdrop);
    mouse('click', document.querySelector('.box'));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(document.querySelector('[role=dialog]').getAttribute('aria-label')).toBe('Boîte');
  });
});
