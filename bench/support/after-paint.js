// Timing in benchmark pages: the moment the frame after a change has been painted.

/** Resolves after the next frame has been painted, with the time then. */
export const afterPaint = () =>
  new Promise((resolve) =>
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve(performance.now());
      channel.port2.postMessage(null);
    }),
  );
