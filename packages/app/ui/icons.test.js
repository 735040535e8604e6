// @vitest-environment jsdom
import { act, createElement as h, useState } from 'react';
import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { NOTE_ICON_CATALOGUE } from './note-icon-catalogue.js';
import { mountForTest } from './test-mount.js';
import * as icons from './icons.jsx';

function svgOf(element) {
  const host = document.createElement('div');
  host.innerHTML = renderToStaticMarkup(element);
  return host.firstElementChild;
}

const NAMED_ICONS = [
  'PlusIcon', 'MinusIcon', 'TargetIcon', 'TypeIcon', 'HashIcon', 'ListIcon', 'FileTextIcon', 'FolderIcon',
  'FolderPlusIcon', 'StarIcon', 'PinIcon', 'ArchiveIcon', 'TrashIcon', 'SearchIcon', 'WaypointsIcon',
  'SettingsIcon', 'SunIcon', 'MoonIcon', 'PanelLeftIcon', 'PanelRightIcon', 'CloseIcon', 'LinkIcon',
  'EllipsisIcon', 'DownloadIcon', 'UploadIcon', 'CommandIcon', 'EyeIcon', 'CodeIcon', 'TagIcon',
  'PencilIcon', 'FolderInputIcon', 'SparklesIcon', 'ImageIcon', 'PrinterIcon', 'KanbanIcon', 'MicIcon',
  'GripIcon', 'CheckIcon', 'GanttIcon', 'ChartColumnIcon', 'HouseIcon', 'ClockIcon', 'HistoryIcon',
  'LogOutIcon', 'MenuIcon', 'CalendarIcon', 'ChevronIcon', 'VexloEyeIcon', 'VexloPanelIcon',
];

describe('interface icons', () => {
  it.each(NAMED_ICONS)('%s draws a hidden svg in the current colour', (name) => {
    const svg = svgOf(h(icons[name]));
    expect(svg.tagName).toBe('svg');
    expect(svg.getAttribute('aria-hidden')).toBe('true');
    expect(svg.getAttribute('stroke')).toBe('currentColor');
    expect(svg.children.length).toBeGreaterThan(0);
  });

  it.each([
    [{}, '16', '1.8'],
    [{ width: 24 }, '24', '1.6'],
    [{ width: 23 }, '23', '1.8'],
    [{ height: 30 }, '30', '1.6'],
    [{ width: 12, height: 40 }, '12', '1.8'],
    [{ width: '32' }, '32', '1.6'],
  ])('size and stroke for %o', (props, size, stroke) => {
    const svg = svgOf(h(icons.PlusIcon, props));
    expect(svg.getAttribute('width')).toBe(size);
    expect(svg.getAttribute('height')).toBe(size);
    expect(svg.getAttribute('stroke-width')).toBe(stroke);
  });

  it('fills only when filled, and passes other props on last', () => {
    expect(svgOf(h(icons.StarIcon)).getAttribute('fill')).toBe('none');
    expect(svgOf(h(icons.StarIcon, { filled: true })).getAttribute('fill')).toBe('currentColor');
    const svg = svgOf(h(icons.StarIcon, { strokeWidth: 3, className: 'x', 'data-k': 'v' }));
    expect(svg.getAttribute('stroke-width')).toBe('3');
    expect(svg.getAttribute('class')).toContain('x');
    expect(svg.getAttribute('data-k')).toBe('v');
  });

  it('turns the chevron down when open and keeps the caller style', () => {
    const closed = svgOf(h(icons.ChevronIcon));
    const open = svgOf(h(icons.ChevronIcon, { open: true, style: { opacity: 0.5 } }));
    expect(closed.style.transform).toBe('none');
    expect(closed.style.transition).toBe('transform .15s');
    expect(open.style.transform).toBe('rotate(90deg)');
    expect(open.style.transition).toBe('transform .15s');
    expect(open.style.opacity).toBe('0.5');
  });

  it('draws the assistant-service eyes with and without a pupil', () => {
    const eye = svgOf(h(icons.VexloEyeIcon));
    const panel = svgOf(h(icons.VexloPanelIcon));
    expect(eye.getAttribute('width')).toBe('18');
    expect(eye.getAttribute('stroke-width')).toBe('1.7');
    expect([...eye.querySelectorAll('circle')].map((c) => c.getAttribute('r'))).toEqual(['3.2', '0.9']);
    expect([...panel.querySelectorAll('circle')].map((c) => c.getAttribute('r'))).toEqual(['2.8']);
  });
});

describe('icons drawn again', () => {
  /** Mounts `elements` side by side; resolves with each one's markup and unmounts them. */
  function drawn(elements) {
    const mounted = mountForTest(h('div', null, ...elements));
    const markup = [...mounted.container.firstElementChild.children].map((svg) => svg.outerHTML);
    mounted.unmount();
    return markup;
  }

  // The lucide icons drawn as they are: the chevron passes its style on (lucide draws it every
  // time), the assistant-service eyes are drawn by hand.
  const PLAIN = NAMED_ICONS.filter((name) => !['ChevronIcon', 'VexloEyeIcon', 'VexloPanelIcon'].includes(name));

  const ICONS = [
    ...PLAIN.map((name) => [name, icons[name]]),
    ...NOTE_ICON_CATALOGUE.map(({ name, Icon }) => [`note icon ${name}`, Icon]),
  ];

  it.each(ICONS)('%s is drawn again as lucide draws it, at each size and fill', (_, Icon) => {
    for (const props of [{}, { width: 24 }, { filled: true }, { className: 'x' }]) {
      const expected = renderToStaticMarkup(h(Icon, props));
      // The first mount draws it; a later one and two beside each other copy it.
      expect(drawn([h(Icon, props)])).toEqual([expected]);
      expect(drawn([h(Icon, props), h(Icon, props)])).toEqual([expected, expected]);
    }
  });

  it('an icon whose size changes is drawn at its new size', () => {
    // Both sizes drawn once before, so that the icon below is a copy at either size.
    drawn([h(icons.CheckIcon), h(icons.CheckIcon, { width: 24 })]);
    let resize;
    function Sized() {
      const [size, setSize] = useState(16);
      resize = setSize;
      return h(icons.CheckIcon, { width: size });
    }
    const mounted = mountForTest(h(Sized));
    act(() => resize(24));
    expect(mounted.container.innerHTML).toBe(renderToStaticMarkup(h(icons.CheckIcon, { width: 24 })));
    mounted.unmount();
  });
});
