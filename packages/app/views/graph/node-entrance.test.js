import { describe, expect, it } from 'vitest';
import { enterCircles } from './node-entrance.js';

/** A document whose effects and animations record what they were asked to play, on which element. */
function fakeDocument({ effects = true } = {}) {
  const played = [];
  class KeyframeEffect {
    constructor(source, keyframes, timing) {
      if (source instanceof KeyframeEffect) {
        this.keyframes = source.keyframes;
        this.timing = source.timing;
      } else {
        this.target = source;
        this.keyframes = keyframes;
        this.timing = timing;
      }
    }
  }
  class Animation {
    constructor(effect) {
      this.effect = effect;
    }
    play() {
      played.push({ on: this.effect.target.name, keyframes: this.effect.keyframes, duration: this.effect.timing.duration });
    }
  }
  const view = effects ? { KeyframeEffect, Animation } : {};
  return { document: { defaultView: view, timeline: {} }, played };
}

function drawing(document, names, played) {
  const element = (name, child) => ({ name, ownerDocument: document, firstElementChild: child ?? null });
  return names.map((name) => {
    const circle = element(name);
    // Where no effect can be made, the circle's own animate() runs the entrance.
    circle.animate = (keyframes, timing) => played.push({ on: name, keyframes, duration: timing.duration, own: true });
    return element(`${name} placed`, element(`${name} node`, circle));
  });
}

const pop = [{ offset: 0, r: '0px', strokeWidth: '0px' }];

describe('enterCircles', () => {
  it('enters each circle once by its radius and stroke, those shown together and later ones alike', () => {
    const { document, played } = fakeDocument();
    const groups = drawing(document, ['a', 'b'], played);
    const entered = new WeakSet();
    enterCircles(groups, entered);
    const [later] = drawing(document, ['c'], played);
    enterCircles([...groups, later], entered);
    enterCircles([...groups, later], entered);
    expect(played).toEqual(['a', 'b', 'c'].map((on) => ({ on, keyframes: pop, duration: 500 })));
  });

  it('leaves circles already shown alone, and uses the circles’ own animations where effects cannot be made', () => {
    const registered = fakeDocument();
    const shown = drawing(registered.document, ['a', 'b'], registered.played);
    enterCircles(shown, new WeakSet([shown[0].firstElementChild.firstElementChild]));
    expect(registered.played).toEqual([{ on: 'b', keyframes: pop, duration: 500 }]);

    const bare = fakeDocument({ effects: false });
    enterCircles(drawing(bare.document, ['a', 'b'], bare.played), new WeakSet());
    expect(bare.played).toEqual(['a', 'b'].map((on) => ({ on, keyframes: pop, duration: 500, own: true })));
  });
});
