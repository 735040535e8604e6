// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../../markdown/renderer.js', async (importOriginal) => {
  const original = await importOriginal();
  return { ...original, renderMarkdown: vi.fn(original.renderMarkdown) };
});

const { renderMarkdown } = await import('../../../markdown/renderer.js');
const { RenderedBlockWidget } = await import('./rendered-block-widget.js');

let unique = 0;
const table = (cell) => `| A |\n|---|\n| ${cell} ${(unique += 1)} |`;

describe('drawing a rendered block again', () => {
  beforeEach(() => renderMarkdown.mockClear());

  it('renders a source once and gives each drawing its own equal DOM', () => {
    const source = table('un');
    const first = new RenderedBlockWidget(source, 'table').toDOM();
    const second = new RenderedBlockWidget(source, 'table').toDOM();
    const code = new RenderedBlockWidget('```js\nconst x = 1;\n```', 'code');
    const codeHtml = code.toDOM().innerHTML;
    expect(code.toDOM().innerHTML).toBe(codeHtml);
    expect(renderMarkdown).toHaveBeenCalledTimes(2);
    expect(second).not.toBe(first);
    expect(second.innerHTML).toBe(first.innerHTML);
    expect(second.querySelector('td').textContent).toBe(first.querySelector('td').textContent);
    expect([...second.classList]).toEqual(['cm-lp-block', 'markdown-body', 'cm-lp-table']);
  });

  it.each([
    ['holds an image, whose attachment may come in later', () => table('![plan](assets/plan.png)')],
    ['is very long', () => table('x'.repeat(20_001))],
  ])('renders a source each time when it %s', (_, source) => {
    const text = source();
    new RenderedBlockWidget(text, 'table').toDOM();
    new RenderedBlockWidget(text, 'table').toDOM();
    expect(renderMarkdown).toHaveBeenCalledTimes(2);
  });

  it('keeps a bounded number of renderings, dropping the least recently drawn', () => {
    const kept = table('gardé');
    const dropped = table('oublié');
    new RenderedBlockWidget(dropped, 'table').toDOM();
    new RenderedBlockWidget(kept, 'table').toDOM();
    for (let i = 0; i < 199; i += 1) {
      new RenderedBlockWidget(table('autre'), 'table').toDOM();
      if (i === 100) new RenderedBlockWidget(kept, 'table').toDOM();
    }
    renderMarkdown.mockClear();
    new RenderedBlockWidget(kept, 'table').toDOM();
    expect(renderMarkdown).not.toHaveBeenCalled();
    new RenderedBlockWidget(dropped, 'table').toDOM();
    expect(renderMarkdown).toHaveBeenCalledTimes(1);
  });
});
