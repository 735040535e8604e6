import { describe, expect, it } from 'vitest';
import { enterCircles } from './node-entrance.js';

/** A document whose effects and animations record what they were asked to play, on which element. */
function fakeDocument({ registeredProperties, frames = null, reducedMotion = false }) {
  const played = [];
  const timeline = { currentTime: 1000 };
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
    constructor(effect, animationTimeline) {
      this.effect = effect;
      this.timeline = animationTimeline;
      this.startTime = null;
      this.pending = false;
      this.playState = 'idle';
    }
    play() {
      this.pending = true;
      this.playState = 'running';
      played.push({ on: this.effect.target.name, keyframes: this.effect.keyframes, duration: this.effect.timing.duration, animation: this });
    }
  }
  const view = { KeyframeEffect, Animation, CSS: registeredProperties ? { registerProperty() {} } : {} };
  view.matchMedia = (query) => ({ matches: reducedMotion && query === '(prefers-reduced-motion: reduce)' });
  if (frames) view.requestAnimationFrame = (callback) => frames.push(callback);
  return { document: { defaultView: view, timeline }, played, timeline };
}

function drawing(document, names) {
  const element = (name, child) => ({ name, ownerDocument: document, firstElementChild: child ?? null });
  const holder = element('holder');
  const groups = names.map((name) => element(`${name} placed`, element(`${name} node`, element(name))));
  return { holder, groups };
}

const plays = (played) => played.map(({ animation, ...play }) => play);

const pop = [{ offset: 0, '--graph-pop': '0' }];
const shape = [{ offset: 0, r: '0px', strokeWidth: '0px' }];

describe('enterCircles', () => {
  it('enters circles that appear together through their holder, and later ones one by one, each once', () => {
    const { document, played } = fakeDocument({ registeredProperties: true });
    const { holder, groups } = drawing(document, ['a', 'b', 'c']);
    const entered = new WeakSet();
    enterCircles(holder, groups, entered);
    expect(plays(played)).toEqual([{ on: 'holder', keyframes: pop, duration: 500 }]);

    const [later] = drawing(document, ['d']).groups;
    enterCircles(holder, [...groups, later], entered);
    enterCircles(holder, [...groups, later], entered);
    expect(plays(played.slice(1))).toEqual([{ on: 'd', keyframes: pop, duration: 500 }]);
  });

  it('enters circles one by one beside ones already shown, and by radius and stroke without registered properties', () => {
    const registered = fakeDocument({ registeredProperties: true });
    const shown = drawing(registered.document, ['a', 'b']);
    const entered = new WeakSet([shown.groups[0].firstElementChild.firstElementChild]);
    enterCircles(shown.holder, shown.groups, entered);
    expect(plays(registered.played)).toEqual([{ on: 'b', keyframes: pop, duration: 500 }]);

    const bare = fakeDocument({ registeredProperties: false });
    const fresh = drawing(bare.document, ['a', 'b']);
    enterCircles(fresh.holder, fresh.groups, new WeakSet());
    expect(plays(bare.played)).toEqual([
      { on: 'a', keyframes: shape, duration: 500 },
      { on: 'b', keyframes: shape, duration: 500 },
    ]);
  });

  it('starts the entrances played in one turn at the next frame, without waiting for the compositor', () => {
    const frames = [];
    const { document, played, timeline } = fakeDocument({ registeredProperties: true, frames });
    const { holder, groups } = drawing(document, ['a', 'b', 'c']);
    const entered = new WeakSet();
    enterCircles(holder, groups.slice(0, 1), entered);
    enterCircles(holder, groups, entered);
    expect(frames).toHaveLength(1);
    // Started meanwhile (here by the browser), one keeps its own start; a cancelled one stays idle.
    played[1].animation.pending = false;
    played[1].animation.startTime = 990;
    played[2].animation.playState = 'idle';
    timeline.currentTime = 1016;
    frames.shift()();
    expect(played.map(({ animation }) => animation.startTime)).toEqual([1016, 990, null]);

    enterCircles(holder, [...groups, ...drawing(document, ['d']).groups], entered);
    expect(frames).toHaveLength(1);
  });

  it('plays no entrance under the reduced-motion preference, the circles counting as entered', () => {
    const { document, played } = fakeDocument({ registeredProperties: true, reducedMotion: true });
    const { holder, groups } = drawing(document, ['a', 'b']);
    const entered = new WeakSet();
    enterCircles(holder, groups, entered);
    expect(played).toEqual([]);
    expect(groups.every((group) => entered.has(group.firstElementChild.firstElementChild))).toBe(true);
  });
});
