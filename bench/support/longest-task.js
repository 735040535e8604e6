// The longest task of a Node process while some work runs, as the longest wait of a 5 ms timer.

/** Runs `work`; resolves { took, longest } in ms, a work that never yields counting whole. */
export async function longestTask(work) {
  let last = performance.now();
  let longest = 0;
  const probe = setInterval(() => {
    const now = performance.now();
    longest = Math.max(longest, now - last);
    last = now;
  }, 5);
  try {
    const start = performance.now();
    await work();
    longest = Math.max(longest, performance.now() - last);
    return { took: performance.now() - start, longest };
  } finally {
    clearInterval(probe);
  }
}
