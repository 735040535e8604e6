/**
 * The entrance of a graph node: its circle grows from nothing about its centre (the `graph-pop`
 * keyframes of the stylesheet: radius and stroke from 0, as a scale from 0 would draw them).
 *
 * One animation per circle, of its own radius and stroke: an animation of a value that the circles
 * inherit, run once on the group holding them all, restyled every element of the drawing (groups
 * and labels too) on every frame of the entrance, while one per circle restyles the circles alone.
 * Each animation copies one prepared effect, so the keyframes are read and parsed once, not once
 * per circle.
 *
 * Run through the Web Animations interface rather than a CSS animation: a CSS animation sends an
 * animationstart and an animationend event per element, and with React listening for them at its
 * root, thousands of nodes appearing at once meant thousands of events dispatched through the
 * page in the first frames. Script animations send none.
 */

const POP_KEYFRAMES = [{ offset: 0, r: '0px', strokeWidth: '0px' }];
const POP_TIMING = { duration: 500, easing: 'cubic-bezier(.34, 1.56, .64, 1)', fill: 'backwards' };

/** Per document, the effect that entrances copy, or null where effects cannot be made. */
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

function play(template, element) {
  const view = element.ownerDocument.defaultView;
  const effect = new view.KeyframeEffect(template);
  effect.target = element;
  new view.Animation(effect, element.ownerDocument.timeline).play();
}

/** Runs the entrance once on each circle of the node groups `groups` not yet entered; `entered` remembers them. */
export function enterCircles(groups, entered) {
  let template;
  for (const group of groups) {
    const circle = group.firstElementChild?.firstElementChild;
    if (!circle || entered.has(circle)) continue;
    entered.add(circle);
    if (template === undefined) template = templateFor(circle.ownerDocument);
    if (template) play(template, circle);
    else if (typeof circle.animate === 'function') circle.animate(POP_KEYFRAMES, POP_TIMING);
  }
}
