// The floor of the note graph's drawing: a bare page (no React, no app code) holding the same SVG
// as the graph view under the app's own stylesheet, taken from a graph just shown (its node
// groups with their circles and labels, its link paths, classes, zoom and size), whose nodes all
// move a little every frame along precomputed places while every link path is written again.

/** How many precomputed frames of places the reference cycles through. */
const CYCLE = 24;

/** In the app's page: the graph as drawn now, with what the reference needs to draw it again. */
export function snapshotDrawing() {
  const svg = document.querySelector('.graph-svg');
  const zoom = svg.firstElementChild;
  const rect = svg.getBoundingClientRect();
  const nodes = [...svg.querySelectorAll('.graph-nodes > g')].map((placed) => {
    const node = placed.firstElementChild;
    const { e, f } = placed.transform.baseVal.consolidate()?.matrix ?? { e: 0, f: 0 };
    const label = node.querySelector('text');
    return { x: e, y: f, className: node.getAttribute('class'), r: node.querySelector('circle').getAttribute('r'), circleStyle: node.querySelector('circle').getAttribute('style'), dy: label.getAttribute('dy'), title: label.textContent };
  });
  return {
    width: rect.width,
    height: rect.height,
    root: [...document.documentElement.attributes].map(({ name, value }) => [name, value]),
    bodyClass: document.body.className,
    stylesheets: [...document.querySelectorAll('link[rel="stylesheet"]')].map((link) => link.href),
    zoom: { transform: zoom.getAttribute('transform'), style: zoom.getAttribute('style'), className: zoom.getAttribute('class') },
    paths: [...svg.querySelectorAll('.graph-edges > path')].map((path) => ({ className: path.getAttribute('class'), links: (path.getAttribute('d').match(/M/g) ?? []).length })),
    nodes,
  };
}

/** The reference's page, loading the app's stylesheets. */
export function referenceHtml(snapshot) {
  const links = snapshot.stylesheets.map((href) => `<link rel="stylesheet" href="${href}">`).join('');
  return `<!DOCTYPE html><html><head><meta charset="UTF-8"><title>Référence du graphe</title>${links}</head><body></body></html>`;
}

/**
 * In the reference page: draws the snapshot; node i links to the nodes `steps` ahead of it (the
 * bench's workspace), gathered into paths of the snapshot's sizes in order.
 */
export function buildReference({ snapshot, steps, cycle }) {
  const NS = 'http://www.w3.org/2000/svg';
  const element = (name, attributes = {}) => {
    const el = document.createElementNS(NS, name);
    for (const [key, value] of Object.entries(attributes)) if (value !== null && value !== undefined) el.setAttribute(key, value);
    return el;
  };
  for (const [name, value] of snapshot.root) document.documentElement.setAttribute(name, value);
  document.body.className = snapshot.bodyClass;
  document.body.style.margin = '0';
  const main = document.createElement('main');
  main.className = 'main graph-page';
  main.style.cssText = `width:${snapshot.width}px;height:${snapshot.height}px;flex:none`;
  const svg = element('svg', { class: 'graph-svg' });
  const zoom = element('g', { transform: snapshot.zoom.transform, style: snapshot.zoom.style, class: snapshot.zoom.className });
  const edges = element('g', { class: 'graph-edges' });
  const paths = snapshot.paths.map((p) => edges.appendChild(element('path', { class: p.className })));
  const nodes = element('g', { class: 'graph-nodes' });
  const placed = snapshot.nodes.map((node) => {
    const outer = element('g');
    const inner = element('g', { class: node.className });
    inner.append(element('circle', { r: node.r, style: node.circleStyle }));
    const text = element('text', { dy: node.dy });
    text.textContent = node.title;
    inner.append(text);
    outer.append(inner);
    return nodes.appendChild(outer);
  });
  zoom.append(edges, nodes);
  svg.append(zoom);
  main.append(svg);
  document.body.append(main);

  // Every node drifts on a small circle of its own, a frame a step.
  const count = snapshot.nodes.length;
  const frames = [];
  const t = (v) => Math.round(v * 10) / 10;
  for (let f = 0; f < cycle; f += 1) {
    const xs = new Float64Array(count);
    const ys = new Float64Array(count);
    for (let i = 0; i < count; i += 1) {
      const angle = (2 * Math.PI * f) / cycle + i;
      xs[i] = t(snapshot.nodes[i].x + 3 * Math.cos(angle));
      ys[i] = t(snapshot.nodes[i].y + 3 * Math.sin(angle));
    }
    const ds = [];
    let link = 0;
    for (const p of snapshot.paths) {
      let d = '';
      for (let n = 0; n < p.links; n += 1, link += 1) {
        const source = Math.floor(link / steps.length);
        const target = (source + steps[link % steps.length]) % count;
        d += `M${xs[source]} ${ys[source]}L${xs[target]} ${ys[target]}`;
      }
      ds.push(d);
    }
    frames.push({ xs, ys, ds });
  }
  window.__reference = { placed, paths, frames };
  return placed.length;
}

/** In the reference page: moves everything every frame for `watch` ms; the gaps between frames. */
export function referenceFrames(watch) {
  const { placed, paths, frames } = window.__reference;
  const owner = placed[0].ownerSVGElement;
  for (const group of placed) group.transform.baseVal.appendItem(owner.createSVGTransform());
  return new Promise((resolve) => {
    const stamps = [];
    let f = 0;
    const frame = (now) => {
      stamps.push(now);
      if (now - stamps[0] > watch) {
        resolve(stamps.slice(1).map((s, i) => s - stamps[i]));
        return;
      }
      const { xs, ys, ds } = frames[f++ % frames.length];
      for (let i = 0; i < placed.length; i += 1) placed[i].transform.baseVal.getItem(0).setTranslate(xs[i], ys[i]);
      for (let i = 0; i < paths.length; i += 1) paths[i].setAttribute('d', ds[i]);
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
}

/** Opens the reference of `snapshot` in a new page of `context`, served at `url`; `close()` ends it. */
export async function openReference(context, url, snapshot, steps) {
  const page = await context.newPage();
  const address = `${url}__graph-reference.html`;
  await page.route(address, (route) => route.fulfill({ body: referenceHtml(snapshot), contentType: 'text/html' }));
  await page.goto(address);
  const drawn = await page.evaluate(buildReference, { snapshot, steps, cycle: CYCLE });
  if (drawn !== snapshot.nodes.length) throw new Error(`the reference drew ${drawn} nodes of ${snapshot.nodes.length}`);
  return {
    page,
    // In front, as a page in the background gets one frame a second.
    frames: async (watch) => {
      await page.bringToFront();
      return page.evaluate(referenceFrames, watch);
    },
    close: () => page.close(),
  };
}
