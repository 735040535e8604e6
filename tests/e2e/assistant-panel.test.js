// The writing-assistant panel in Chromium: a plain web page whose requests go through the page's
// server to a local peer speaking the OpenAI-compatible chat wire format.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { aiSettingsScript, gate, streamOpenAi } from './support/ai-peers.js';
import { localAssistant, startAiPage, stopAiPage } from './support/ai-page.js';
import { importNotes, openWithPalette } from './support/notes.js';
import { exportedMarkdown, focusEditorEnd, openNewNote } from './support/note-editor.js';

const MODEL = 'llama-test';

let browser;
let peer;

before(async () => {
  ({ peer, browser } = await startAiPage());
});
after(() => stopAiPage({ peer, browser }));

/** An app whose assistant is set to the peer as a local provider. */
async function openAssistantApp() {
  const app = await browser.openApp({ init: [aiSettingsScript(localAssistant(peer, MODEL))] });
  return { app, page: app.page };
}

const panelOf = (page) => page.getByRole('dialog', { name: 'Assistant IA' });

async function openPanel(page) {
  await page.keyboard.press('Control+j');
  const panel = panelOf(page);
  await panel.waitFor();
  return panel;
}

/** The prompt of the last chat request the peer received. */
const lastPrompt = () => {
  const chat = peer.posts().filter((r) => r.path === '/v1/chat/completions').at(-1);
  const body = JSON.parse(chat.body);
  assert.equal(body.model, MODEL);
  return body.messages.at(-1).content;
};

describe('the writing-assistant panel', () => {
  it('streams a preset’s answer into the panel, replaces the selection with it, and Ctrl+Z takes it back', async () => {
    const { app, page } = await openAssistantApp();
    await openNewNote(page, 'Reformulation');
    await focusEditorEnd(page);
    await page.keyboard.type('Bonjour le monde');
    for (let i = 0; i < 'le monde'.length; i++) await page.keyboard.press('Shift+ArrowLeft');
    const panel = await openPanel(page);
    assert.equal(await panel.locator('.ai-target').textContent(), 'Sélection · 8 caractères');

    const second = gate();
    peer.handle = streamOpenAi(['la ', 'planète'], { between: [second.opened] });
    await panel.getByRole('button', { name: 'Reformuler' }).click();
    const result = panel.locator('.ai-result');
    await result.filter({ hasText: /^la ▋$/ }).waitFor();
    assert.equal(await panel.getByRole('button', { name: 'Reformuler' }).isDisabled(), true);
    assert.equal(
      lastPrompt(),
      'Reformule ce texte pour le rendre plus clair et plus fluide, sans en changer le sens.\n\nTexte :\n\nle monde',
    );
    second.open();
    await result.filter({ hasText: /^la planète$/ }).waitFor();
    await panel.getByRole('button', { name: 'Remplacer la sélection' }).click();
    await panel.waitFor({ state: 'detached' });
    const content = page.locator('.editor-host .cm-content');
    await content.filter({ hasText: 'Bonjour la planète' }).waitFor();
    assert.equal(await content.evaluate((el) => el.contains(document.activeElement)), true, 'the editor has the focus back');

    await page.keyboard.press('Control+z');
    await content.filter({ hasText: 'Bonjour le monde' }).waitFor();
    assert.equal(await exportedMarkdown(page), 'Bonjour le monde');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('"Note entière" sends only the body and replaces it, the property block kept once', async () => {
    const { app, page } = await openAssistantApp();
    await importNotes(page, { 'Propriétés.md': '---\nstatut: brouillon\n---\nancien corps' });
    await openWithPalette(page, 'Propriétés');
    await page.locator('.editor-host .cm-content').focus();
    const panel = await openPanel(page);
    assert.equal(await panel.locator('.ai-target').textContent(), 'Note entière');

    peer.handle = streamOpenAi(['NOUVEAU ', 'CORPS\n']);
    const field = panel.getByRole('textbox', { name: 'Consigne' });
    assert.equal(await field.evaluate((el) => el === document.activeElement), true, 'the instruction field has the focus');
    await field.fill('Mets en majuscules');
    await field.press('Enter');
    await panel.locator('.ai-result').filter({ hasText: 'NOUVEAU CORPS' }).waitFor();
    assert.equal(lastPrompt(), 'Mets en majuscules\n\nTexte :\n\nancien corps');
    await panel.getByRole('button', { name: 'Remplacer la note' }).click();
    await panel.waitFor({ state: 'detached' });
    assert.equal(await exportedMarkdown(page), '---\nstatut: brouillon\n---\nNOUVEAU CORPS');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('on an empty note says so and offers no preset; "Arrêter" ends a run without an error line', async () => {
    const { app, page } = await openAssistantApp();
    await openNewNote(page, 'Vide');
    await focusEditorEnd(page);
    let panel = await openPanel(page);
    assert.equal(await panel.locator('.empty-hint').textContent(), "La note est vide — écrivez d'abord un peu de texte.");
    for (const label of ['Reformuler', 'Corriger', 'Résumer', 'Développer', 'Traduire en anglais', 'Lancer']) {
      assert.equal(await panel.getByRole('button', { name: label, exact: true }).isDisabled(), true, label);
    }
    await page.keyboard.press('Escape');
    await panel.waitFor({ state: 'detached' });

    await page.keyboard.type('Un texte');
    panel = await openPanel(page);
    const never = gate();
    let upstreamClosed;
    const closed = new Promise((resolve) => { upstreamClosed = resolve; });
    peer.handle = async (request, res) => {
      res.on('close', upstreamClosed);
      await streamOpenAi(['Début', 'jamais'], { between: [never.opened] })(request, res);
    };
    await panel.getByRole('button', { name: 'Corriger' }).click();
    await panel.locator('.ai-result').filter({ hasText: /^Début▋$/ }).waitFor();
    await panel.getByRole('button', { name: 'Arrêter' }).click();
    await panel.getByRole('button', { name: 'Arrêter' }).waitFor({ state: 'detached' });
    await closed;
    never.open();
    assert.equal(await panel.locator('.ai-caret').count(), 0);
    assert.equal(await panel.locator('.ai-error').count(), 0);
    assert.equal(await panel.getByRole('button', { name: 'Corriger' }).isDisabled(), false);
    assert.equal(await panel.locator('.ai-result').textContent(), 'Début');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('the floating button opens the panel, moves when dragged and goes back on a double click', async () => {
    const { app, page } = await openAssistantApp();
    await openNewNote(page, 'Bulle');
    const bubble = page.getByRole('button', { name: "Ouvrir l'assistant IA" });
    await bubble.click();
    const panel = panelOf(page);
    await panel.waitFor();
    await panel.getByRole('button', { name: 'Fermer' }).click();
    await panel.waitFor({ state: 'detached' });

    const box = await bubble.boundingBox();
    await page.mouse.move(box.x + 20, box.y + 20);
    await page.mouse.down();
    await page.mouse.move(box.x - 40, box.y - 30, { steps: 4 });
    await page.mouse.up();
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('orvanne.aiBubble')));
    assert.deepEqual(stored, { right: 82, bottom: 72 });
    assert.equal(await bubble.evaluate((el) => el.style.right), '82px');

    await bubble.dblclick();
    await page.waitForFunction(() => localStorage.getItem('orvanne.aiBubble') === null);
    assert.deepEqual(await bubble.evaluate((el) => [el.style.right, el.style.bottom]), ['22px', '22px']);
    // The double click's first click never opened the panel: it waited for a second one.
    assert.equal(await panel.count(), 0);
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
