// Board generation from pasted text in Chromium: a plain web page whose AI requests go through the
// page's server to a local peer speaking the OpenAI-compatible chat wire format, streaming a fixed
// board in pieces.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { aiSettingsScript, gate, streamOpenAi } from './support/ai-peers.js';
import { localAssistant, startAiPage, stopAiPage } from './support/ai-page.js';
import { selectView } from './support/frame.js';
import { createBoard, openKanban, readBoard, waitForBoard } from './support/kanban.js';

const MODEL = 'llama-test';
const BRIEF = 'Lancement du site : maquettes, textes, intégration, puis mise en ligne.';
const BOARD = {
  name: 'Lancement du site',
  columns: [
    {
      title: 'À faire',
      color: 'gris',
      cards: [
        { title: 'Maquettes', content: '- [ ] accueil\n- [ ] contact', start: '2026-12-01', due: '2026-12-05' },
        { title: 'Rédiger les textes', content: '', start: '2026-12-10', due: '2026-12-03' },
      ],
    },
    { title: 'En cours', color: 'orange', cards: [{ title: 'Intégration', content: '', start: '2026-12-08', due: '2026-02-30' }] },
    { title: 'Terminé', color: 'vert', cards: [{ title: 'Brief validé', content: '', start: '', due: '' }] },
  ],
};
const BOARD_COLUMNS = [
  { title: 'À faire', cards: ['Maquettes', 'Rédiger les textes'] },
  { title: 'En cours', cards: ['Intégration'] },
  { title: 'Terminé', cards: ['Brief validé'] },
];

/** `text` cut into `count` pieces of nearly equal length. */
function piecesOf(text, count) {
  const size = Math.ceil(text.length / count);
  return Array.from({ length: count }, (_, i) => text.slice(i * size, (i + 1) * size)).filter(Boolean);
}

/** The page's fixed clock, so that the date in the request does not hang on the day (or the midnight) of the run. */
const NOW = new Date(2026, 2, 10, 12);

let browser;
let peer;

before(async () => {
  ({ peer, browser } = await startAiPage());
  await browser.context.clock.setFixedTime(NOW);
});
after(() => stopAiPage({ peer, browser }));

async function openGeneratorApp({ configured = true } = {}) {
  const app = await browser.openApp({ init: configured ? [aiSettingsScript(localAssistant(peer, MODEL))] : [] });
  await openKanban(app.page);
  return app;
}

const dialogOf = (page) => page.getByRole('dialog', { name: "Générer un Kanban avec l'IA" });

async function openDialog(page) {
  await page.getByRole('button', { name: "Générer avec l'IA" }).click();
  const dialog = dialogOf(page);
  await dialog.waitFor();
  return dialog;
}

/** The last chat request the peer received: its system text and prompt. */
function lastChat() {
  const chat = peer.posts().filter((r) => r.path === '/v1/chat/completions').at(-1);
  const body = JSON.parse(chat.body);
  assert.equal(body.model, MODEL);
  return { system: body.messages.find((m) => m.role === 'system').content, prompt: body.messages.at(-1).content };
}

describe('generating a board from text', () => {
  it('makes a new board from a fenced answer after a sentence, its dated cards on the timeline', async () => {
    const app = await openGeneratorApp();
    const { page } = app;
    const dialog = await openDialog(page);
    assert.equal(await dialog.locator('.kanban-ai-mode').count(), 0, 'from the empty view a new board is always made');
    const input = dialog.getByPlaceholder(/^Ex\. « Organiser le lancement du site/);
    assert.equal(await input.evaluate((el) => el === document.activeElement), true);
    await input.fill(BRIEF);

    const answer = `Voici le tableau demandé :\n\`\`\`json\n${JSON.stringify(BOARD, null, 2)}\n\`\`\`\nBon courage !`;
    const pieces = piecesOf(answer, 6);
    const rest = gate();
    peer.handle = streamOpenAi(pieces, { between: [rest.opened] });
    await dialog.getByRole('button', { name: 'Générer' }).click();
    await dialog.locator('.kanban-ai-progress', { hasText: `Génération en cours… ${pieces[0].length} caractères reçus` }).waitFor();
    assert.equal(await input.isDisabled(), true);
    const { system, prompt } = lastChat();
    assert.equal(prompt, `Texte :\n\n${BRIEF}`);
    assert.equal(system.split('\n').length, 10);
    assert.match(system, /la date d'aujourd'hui est 2026-03-10\./);
    rest.open();

    await dialog.waitFor({ state: 'detached' });
    await page.getByRole('tab', { name: 'Lancement du site', selected: true }).waitFor();
    await waitForBoard(page, BOARD_COLUMNS);
    const colours = await page.locator('.kanban-column').evaluateAll((cols) => cols.map((col) => col.querySelector('[data-empty]')?.dataset.empty ?? null));
    assert.equal(colours[1], 'true', 'a colour outside the palette reaches the board as none');

    await selectView(page, 'Diagramme de Gantt');
    await page.locator('.gantt-view .gantt-row').first().waitFor();
    const timeline = await page.locator('.gantt-row:not(.gantt-axis)').evaluateAll((rows) =>
      rows.map((row) => [row.querySelector('.gantt-label').textContent.trim(), row.querySelector('.gantt-bar').title]),
    );
    // Dates swapped when the due date comes first; a 30 February is no date, so the bar is its start alone.
    assert.deepEqual(timeline.sort(), [
      ['Intégration', '8 déc. → 8 déc.'],
      ['Maquettes', '1 déc. → 5 déc.'],
      ['Rédiger les textes', '3 déc. → 10 déc.'],
    ]);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('adds the columns after those of the current board, keeping its name', async () => {
    const app = await openGeneratorApp();
    const { page } = app;
    await createBoard(page, 'Existant');
    const dialog = await openDialog(page);
    await dialog.getByRole('textbox').fill(BRIEF);
    await dialog.getByLabel('Ajouter au tableau courant').check();
    peer.handle = streamOpenAi(piecesOf(JSON.stringify(BOARD), 3));
    await dialog.getByRole('button', { name: 'Générer' }).click();
    await dialog.waitFor({ state: 'detached' });
    const existing = [{ title: 'À faire', cards: [] }, { title: 'En cours', cards: [] }, { title: 'Terminé', cards: [] }];
    await waitForBoard(page, [...existing, ...BOARD_COLUMNS]);
    assert.deepEqual(await page.locator('.kanban-tab').allTextContents(), ['Existant']);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('shows an answer without JSON as an error, and "Arrêter" keeps the pasted text without one', async () => {
    const app = await openGeneratorApp();
    const { page } = app;
    const dialog = await openDialog(page);
    const input = dialog.getByRole('textbox');
    await input.fill(BRIEF);
    peer.handle = streamOpenAi(['Je ne peux pas ', 'faire de tableau.']);
    await dialog.getByRole('button', { name: 'Générer' }).click();
    await dialog.getByRole('alert').filter({ hasText: /^Réponse IA sans JSON exploitable\.$/ }).waitFor();

    const never = gate();
    let upstreamClosed;
    const closed = new Promise((resolve) => { upstreamClosed = resolve; });
    peer.handle = async (request, res) => {
      res.on('close', upstreamClosed);
      await streamOpenAi(['{"name":', '"jamais"}'], { between: [never.opened] })(request, res);
    };
    await dialog.getByRole('button', { name: 'Générer' }).click();
    await dialog.locator('.kanban-ai-progress', { hasText: 'caractères reçus' }).waitFor();
    assert.equal(await dialog.getByRole('alert').count(), 0, 'a new run clears the error');
    await dialog.getByRole('button', { name: 'Arrêter' }).click();
    await dialog.getByRole('button', { name: 'Générer' }).waitFor();
    await closed;
    never.open();
    assert.equal(await input.inputValue(), BRIEF);
    assert.equal(await input.isDisabled(), false);
    assert.equal(await dialog.getByRole('alert').count(), 0);
    assert.equal(await page.locator('.kanban-tab').count(), 0, 'nothing was written');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('says when the assistant is not configured and opens its settings', async () => {
    const app = await openGeneratorApp({ configured: false });
    const { page } = app;
    const dialog = await openDialog(page);
    await dialog
      .locator('.settings-note', {
        hasText: /^L'assistant IA n'est pas configuré\. Il est optionnel \(modèle local ou clé personnelle\) et se règle dans Réglages → Intelligence artificielle\.$/,
      })
      .waitFor();
    await dialog.getByRole('button', { name: 'Ouvrir les réglages IA…' }).click();
    await dialog.waitFor({ state: 'detached' });
    await page.getByRole('dialog', { name: 'Réglages' }).getByRole('tab', { name: 'Intelligence artificielle', selected: true }).waitFor();
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
