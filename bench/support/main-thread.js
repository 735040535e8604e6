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

/** Starts a trace of the page through a CDP session; `end()` stops it once its events are in. */
async function startTrace(page, categories = CATEGORIES) {
  const cdp = await page.context().newCDPSession(page);
  const events = [];
  cdp.on('Tracing.dataCollected', ({ value }) => events.push(...value));
  await cdp.send('Tracing.start', { categories, transferMode: 'ReportEvents' });
  return {
    cdp,
    events,
    async end() {
      const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
      await cdp.send('Tracing.end');
      await done;
      await cdp.detach();
    },
  };
}

/** Starts tracing the page through a CDP session; `stop()` resolves with the totals in ms. */
export async function traceMainThread(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const scriptAt = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ScriptDuration').value;
  const scriptBefore = await scriptAt();
  const trace = await startTrace(page);
  return {
    async stop() {
      const scriptAfter = await scriptAt();
      await trace.end();
      await cdp.detach();
      return { script: (scriptAfter - scriptBefore) * 1000, ...stageTotals(trace.events) };
    },
  };
}

/**
 * Starts tracing the page's keys; `stop()` resolves with, for each key, the ms from its keydown
 * on the main thread to the end of the next frame's commit there (the frame showing the key).
 */
export async function traceKeyFrames(page) {
  const trace = await startTrace(page);
  return {
    async stop() {
      await trace.end();
      const main = mainThreads(trace.events);
      const onMain = trace.events.filter((e) => e.ph === 'X' && main.has(`${e.pid}:${e.tid}`)).sort((a, b) => a.ts - b.ts);
      const commitEnds = onMain.filter((e) => e.name === 'Commit').map((e) => e.ts + e.dur);
      const keys = onMain.filter((e) => e.name === 'EventDispatch' && e.args?.data?.type === 'keydown');
      const times = [];
      for (const key of keys) {
        const end = commitEnds.find((at) => at > key.ts + key.dur);
        if (end !== undefined) times.push((end - key.ts) / 1000);
      }
      return times;
    },
  };
}

/**
 * Starts tracing the page's tasks; `stop()` resolves with, for each interaction the page marked
 * with `performance.mark('<name>:start')` and a later `'<name>:end'`, the ms its main thread was
 * busy in between: the work of an interaction whose end mark is set once its frame is painted,
 * without the time the thread waited idle for that frame to begin.
 */
export async function traceBusyTime(page) {
  const trace = await startTrace(page, ['toplevel', 'blink.user_timing'].join(','));
  return {
    async stop() {
      await trace.end();
      const main = mainThreads(trace.events);
      const tasks = mergedSpans(
        trace.events.filter((e) => e.ph === 'X' && TASKS.has(e.name) && main.has(`${e.pid}:${e.tid}`)).map((e) => [e.ts, e.ts + (e.dur ?? 0)]),
      );
      const marks = trace.events.filter((e) => e.cat?.includes('blink.user_timing') && /:(start|end)$/.test(e.name)).sort((a, b) => a.ts - b.ts);
      const busy = {};
      const open = new Map();
      for (const mark of marks) {
        const [name, edge] = mark.name.split(':');
        if (edge === 'start') open.set(name, mark.ts);
        else if (open.has(name)) {
          (busy[name] ??= []).push(overlap(tasks, open.get(name), mark.ts) / 1000);
          open.delete(name);
        }
      }
      return busy;
    },
  };
}

const TASKS = new Set(['RunTask', 'ThreadControllerImpl::RunTask']);

/** Sorted [start, end] spans with the overlapping ones joined. */
function mergedSpans(spans) {
  const merged = [];
  for (const [start, end] of spans.sort((a, b) => a[0] - b[0])) {
    const last = merged[merged.length - 1];
    if (last && start <= last[1]) last[1] = Math.max(last[1], end);
    else merged.push([start, end]);
  }
  return merged;
}

const overlap = (spans, from, to) => spans.reduce((sum, [start, end]) => sum + Math.max(0, Math.min(end, to) - Math.max(start, from)), 0);

const mainThreads = (events) =>
  new Set(events.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain').map((e) => `${e.pid}:${e.tid}`));

/** Sums the complete events of each stage on the renderers' main threads, in ms. */
function stageTotals(events) {
  const main = mainThreads(events);
  const totals = Object.fromEntries(Object.keys(STAGES).map((stage) => [stage, 0]));
  const open = new Map();
  // Chromium nests some stages in an event of the same name (a Paint inside a Paint): only the
  // outermost one of a thread counts.
  const outerEnd = new Map();
  const complete = events.filter((e) => e.ph === 'X').sort((a, b) => a.ts - b.ts || (b.dur ?? 0) - (a.dur ?? 0));
  for (const event of [...complete, ...events.filter((e) => e.ph !== 'X')]) {
    if (!main.has(`${event.pid}:${event.tid}`)) continue;
    const stage = Object.keys(STAGES).find((name) => STAGES[name].includes(event.name));
    if (!stage) continue;
    const key = `${event.pid}:${event.tid}:${event.name}`;
    if (event.ph === 'X') {
      const end = event.ts + (event.dur ?? 0);
      if (event.ts < (outerEnd.get(key) ?? -Infinity)) continue;
      outerEnd.set(key, end);
      totals[stage] += (event.tdur ?? event.dur ?? 0) / 1000;
    } else if (event.ph === 'B') open.set(key, event.tts ?? event.ts);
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
