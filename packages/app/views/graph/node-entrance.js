/**
 * The entrance of a graph node: its circle grows from nothing about its centre (the `graph-pop`
 * keyframes of the stylesheet: radius and stroke from 0, as a scale from 0 would draw them).
 *
 * The stylesheet draws each circle's radius and stroke times `--graph-pop` (1 when unset), and the
 * entrance animates that number from 0. When a drawing's circles all appear at once, the number is
 * animated once on the group holding them rather than once per circle: thousands of animations
 * cost more to start and to style than the drawing itself. Circles coming later get their own.
 * Where the number cannot be animated smoothly (no registered custom properties), each circle's
 * radius and stroke are animated themselves.
 *
 * Run through the Web Animations interface rather than a CSS animation: a CSS animation sends an
 * animationstart and an animationend event per element, and with React listening for them at its
 * root, thousands of nodes appearing at once meant thousands of events dispatched through the
 * page in the first frames. Script animations send none. Each one copies a prepared effect, so
 * the keyframes are read and parsed once, not once per circle. Under the reduced-motion
 * preference no entrance runs: the stylesheet's `animation: none` does not reach script animations.
 */

const POP_KEYFRAMES = [{ offset: 0, '--graph-pop': '0' }];
const SHAPE_KEYFRAMES = [{ offset: 0, r: '0px', strokeWidth: '0px' }];
const POP_TIMING = { duration: 500, easing: 'cubic-bezier(.34, 1.56, .64, 1)', fill: 'backwards' };

/** Per document, the effect that entrances copy and whether it animates `--graph-pop`. */
const templates = new WeakMap();

function templateFor(document) {
  if (templates.has(document)) return templates.get(document);
  const view = document.defaultView;
  let template = null;
  if (typeof view?.KeyframeEffect === 'function' && typeof view.Animation === 'function' && document.timeline) {
    const popped = typeof view.CSS?.registerProperty === 'function';
    try {
      template = { effect: new view.KeyframeEffect(null, popped ? POP_KEYFRAMES : SHAPE_KEYFRAMES, POP_TIMING), popped };
    } catch {
      template = null;
    }
  }
  templates.set(document, template);
  return template;
}

/** Per window, the entrances played since its last animation frame, still waiting for a start time. */
const waiting = new WeakMap();

/**
 * Gives the entrances played in this turn the time of the next frame as their start. Left to
 * itself, a played animation waits for the compositor to confirm the frame that holds it: after a
 * long frame, for several painted frames, in which the circles are held at their first keyframe
 * (radius 0) and not drawn.
 */
function startOnNextFrame(view, animation) {
  if (typeof view?.requestAnimationFrame !== 'function') return;
  if (waiting.has(view)) {
    waiting.get(view).push(animation);
    return;
  }
  waiting.set(view, [animation]);
  view.requestAnimationFrame(() => {
    const animations = waiting.get(view);
    waiting.delete(view);
    for (const each of animations) {
      if (each.pending && each.playState === 'running') each.startTime = each.timeline.currentTime;
    }
  });
}

function play(template, element) {
  const view = element.ownerDocument.defaultView;
  const effect = new view.KeyframeEffect(template.effect);
  effect.target = element;
  const animation = new view.Animation(effect, element.ownerDocument.timeline);
  animation.play();
  startOnNextFrame(view, animation);
}

function reducesMotion(document) {
  return document?.defaultView?.matchMedia?.('(prefers-reduced-motion: reduce)')?.matches === true;
}

/**
 * Runs the entrance once on each circle of the node groups `groups` (the children of `holder`)
 * not yet entered; `entered` remembers the circles and holders.
 */
export function enterCircles(holder, groups, entered) {
  const fresh = [];
  for (const group of groups) {
    const circle = group.firstElementChild?.firstElementChild;
    if (!circle || entered.has(circle)) continue;
    entered.add(circle);
    fresh.push(circle);
  }
  if (fresh.length === 0 || reducesMotion(fresh[0].ownerDocument)) return;
  const template = templateFor(fresh[0].ownerDocument);
  if (!template) {
    for (const circle of fresh) {
      if (typeof circle.animate === 'function') startOnNextFrame(circle.ownerDocument.defaultView, circle.animate(SHAPE_KEYFRAMES, POP_TIMING));
    }
    return;
  }
  if (template.popped && holder && !entered.has(holder) && fresh.length === groups.length) {
    entered.add(holder);
    play(template, holder);
    return;
  }
  if (holder) entered.add(holder);
  for (const circle of fresh) play(template, circle);
}
