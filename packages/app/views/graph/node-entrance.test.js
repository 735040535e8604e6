import { describe, expect, it } from 'vitest';
import { enterCircles } from './node-entrance.js';

/** A document whose effects and animations record what they were asked to play, on which element. */
function fakeDocument({ registeredProperties }) {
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
  const view = { KeyframeEffect, Animation, CSS: registeredProperties ? { registerProperty() {} } : {} };
  return { document: { defaultView: view, timeline: {} }, played };
}

function drawing(document, names) {
  const element = (name, child) => ({ name, ownerDocument: document, firstElementChild: child ?? null });
  const holder = element('holder');
  const groups = names.map((name) => element(`${name} placed`, element(`${name} node`, element(name))));
  return { holder, groups };
}

const pop = [{ offset: 0, '--graph-pop': '0' }];
const shape = [{ offset: 0, r: '0px', strokeWidth: '0px' }];

describe('enterCircles', () => {
  it('enters circles that appear together through their holder, and later ones one by one, each once', () => {
    const { document, played } = fakeDocument({ registeredProperties: true });
    const { holder, groups } = drawing(document, ['a', 'b', 'c']);
    const entered = new WeakSet();
    enterCircles(holder, groups, entered);
    expect(played).toEqual([{ on: 'holder', keyframes: pop, duration: 500 }]);

    const [later] = drawing(document, ['d']).groups;
    enterCircles(holder, [...groups, later], entered);
    enterCircles(holder, [...groups, later], entered);
    expect(played.slice(1)).toEqual([{ on: 'd', keyframes: pop, duration: 500 }]);
  });

  it('enters circles one by one beside ones already shown, and by radius and stroke without registered properties', () => {
    const registered = fakeDocument({ registeredProperties: true });
    const shown = drawing(registered.document, ['a', 'b']);
    const entered = new WeakSet([shown.groups[0].firstElementChild.firstElementChild]);
    enterCircles(shown.holder, shown.groups, entered);
    expect(registered.played).toEqual([{ on: 'b', keyframes: pop, duration: 500 }]);

    const bare = fakeDocument({ registeredProperties: false });
    const fresh = drawing(bare.document, ['a', 'b']);
    enterCircles(fresh.holder, fresh.groups, new WeakSet());
    expect(bare.played).toEqual([
      { on: 'a', keyframes: shape, duration: 500 },
      { on: 'b', keyframes: shape, duration: 500 },
    ]);
  });
});
