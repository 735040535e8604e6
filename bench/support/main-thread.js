// Where the page's main thread spends its time during a phase of a benchmark, read from a Chrome
// trace: script (the page's own measure), then style, layout, pre-paint, paint and layerize as the
// thread's CPU time, which a loaded machine inflates far less than wall time.

const STAGES = {
  style: ['UpdateLayoutTree'],
  layout: ['Layout'],
  prePaint: ['PrePaint'],
  paint: ['Paint'],
  layerize: ['Layerize'],
};

const CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8.execute'].join(',');

/** Starts tracing the page through a CDP session; `stop()` resolves with the totals in ms. */
export async function traceMainThread(page) {
  const cdp = await page.context().newCDPSession(page);
  const events = [];
  cdp.on('Tracing.dataCollected', ({ value }) => events.push(...value));
  await cdp.send('Performance.enable');
  const scriptAt = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ScriptDuration').value;
  const scriptBefore = await scriptAt();
  await cdp.send('Tracing.start', { categories: CATEGORIES, transferMode: 'ReportEvents' });
  return {
    async stop() {
      const scriptAfter = await scriptAt();
      const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
      await cdp.send('Tracing.end');
      await done;
      await cdp.detach();
      return { script: (scriptAfter - scriptBefore) * 1000, ...stageTotals(events) };
    },
  };
}

/** Sums the complete events of each stage on the renderers' main threads, in ms. */
function stageTotals(events) {
  const mainThreads = new Set(
    events.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain').map((e) => `${e.pid}:${e.tid}`),
  );
  const totals = Object.fromEntries(Object.keys(STAGES).map((stage) => [stage, 0]));
  const open = new Map();
  for (const event of events) {
    if (!mainThreads.has(`${event.pid}:${event.tid}`)) continue;
    const stage = Object.keys(STAGES).find((name) => STAGES[name].includes(event.name));
    if (!stage) continue;
    const key = `${event.pid}:${event.tid}:${event.name}`;
    if (event.ph === 'X') totals[stage] += (event.tdur ?? event.dur ?? 0) / 1000;
    else if (event.ph === 'B') open.set(key, event.tts ?? event.ts);
    else if (event.ph === 'E' && open.has(key)) {
      totals[stage] += ((event.tts ?? event.ts) - open.get(key)) / 1000;
      open.delete(key);
    }
  }
  return totals;
}

/** The totals divided by a count of interactions, as "script 1.2 · style 0.3 · …" in ms. */
export function perInteraction(totals, count) {
  return Object.entries(totals)
    .map(([stage, ms]) => `${stage} ${(ms / count).toFixed(1)}`)
    .join(' · ');
}
