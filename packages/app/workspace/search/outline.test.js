import { describe, expect, it } from 'vitest';
import { extractOutline } from './outline.js';

describe('extractOutline', () => {
  it('reads every heading with its level and line, skipping fenced blocks', () => {
    const text = ['# Un', 'texte', '```', '## Titre', '```', '### Trois', '####### x', '#sans', '## Voir [[Note|ici]]'].join('\n');
    expect(extractOutline(text)).toEqual([
      { level: 1, text: 'Un', line: 0 },
      { level: 3, text: 'Trois', line: 5 },
      { level: 2, text: 'Voir Note', line: 8 },
    ]);
  });

  it('counts lines from the start of the text, front matter included', () => {
    expect(extractOutline('---\ntitle: x\n---\n# Corps')).toEqual([{ level: 1, text: 'Corps', line: 3 }]);
    expect(extractOutline('---\n# Dans le bloc\n---')).toEqual([{ level: 1, text: 'Dans le bloc', line: 1 }]);
  });

  it('reads CRLF text without the carriage return', () => {
    expect(extractOutline('# Un\r\ntexte\r\n```\r\n# Non\r\n```\r\n## Deux\r\n')).toEqual([
      { level: 1, text: 'Un', line: 0 },
      { level: 2, text: 'Deux', line: 5 },
    ]);
  });

  it('takes a fence line indented or with a language word as a toggle', () => {
    expect(extractOutline('  ```js\n# a\n  ```\n# b').map((h) => h.text)).toEqual(['b']);
  });

  it('needs a blank after the hashes and text after it', () => {
    expect(extractOutline('#\n##\n#titre\n#\tTab')).toEqual([{ level: 1, text: 'Tab', line: 3 }]);
  });
});
