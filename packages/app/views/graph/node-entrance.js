/**
 * The entrance of a graph node: its circle grows from nothing about its centre (the `graph-pop`
 * keyframes of the stylesheet: radius and stroke from 0, as a scale from 0 would draw them).
 *
 * Run through the Web Animations interface rather than a CSS animation: a CSS animation sends an
 * animationstart and an animationend event per element, and with React listening for them at its
 * root, thousands of nodes appearing at once meant thousands of events dispatched through the
 * page in the first frames. Script animations send none.
 *
 * Each entrance copies one prepared effect instead of calling `animate` with the keyframes: the
 * keyframes are then read and parsed once, not once per circle (the most of `animate`'s cost).
 */

const POP_KEYFRAMES = [{ offset: 0, r: '0px', strokeWidth: '0px' }];
const POP_TIMING = { duration: 500, easing: 'cubic-bezier(.34, 1.56, .64, 1)', fill: 'backwards' };

/** Per document, the effect that entrances copy; null where effects cannot be built apart. */
const templates = new WeakMap();

function templateFor(document) {
  if (templates.has(document)) return templates.get(document);
  const view = document.defaultView;
  let template = null;
  if (typeof view?.KeyframeEffect === 'function' && typeof view.Animation === 'function' && document.timeline) {
    try {
      template = new view.KeyframeEffect(null, POP_KEYFRAMES, POP_TIMING);
    } catch {
      template = null;
    }
  }
  templates.set(document, template);
  return template;
}

function enter(circle) {
  const document = circle.ownerDocument;
  const template = templateFor(document);
  if (!template) {
    if (typeof circle.animate === 'function') circle.animate(POP_KEYFRAMES, POP_TIMING);
    return;
  }
  const view = document.defaultView;
  const effect = new view.KeyframeEffect(template);
  effect.target = circle;
  new view.Animation(effect, document.timeline).play();
}

/** Runs the entrance once on each circle not yet entered; `entered` remembers them. */
export function enterCircles(groups, entered) {
  for (const group of groups) {
    const circle = group.firstElementChild?.firstElementChild;
    if (!circle || entered.has(circle)) continue;
    entered.add(circle);
    enter(circle);
  }
}
