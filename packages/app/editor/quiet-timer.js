// A timer that runs once the calls to `touch` have stopped for a while. A run of touches keeps one
// timer, set again for the time left when it fires early: each touch only notes its time instead of
// clearing and setting a timer (a keystroke's cost).

/** `touch(ms)`: run `action` once `ms` have passed without another touch; `cancel()` drops it. */
export function quietTimer(action) {
  let timer = null;
  let due = 0;
  let wait = 0;
  const fire = () => {
    const left = Math.min(due - Date.now(), wait);
    if (left > 0) {
      timer = setTimeout(fire, left);
      return;
    }
    timer = null;
    action();
  };
  return {
    touch(ms) {
      wait = ms;
      due = Date.now() + ms;
      timer ??= setTimeout(fire, ms);
    },
    cancel() {
      clearTimeout(timer);
      timer = null;
    },
  };
}
