// The pair the assistant's page tests share: a local AI peer (the test sets its handler) and a
// browser serving the built page.
import { startAiPeer } from './ai-peers.js';
import { launchBrowser } from './browser.js';

/** A local AI peer that answers nothing until the test sets `peer.handle`, and a browser; answers { peer, browser }. */
export async function startAiPage() {
  const peer = await startAiPeer(() => {});
  try {
    return { peer, browser: await launchBrowser() };
  } catch (error) {
    await peer.close();
    throw error;
  }
}

/** Ends what `startAiPage` started, the browser first. */
export async function stopAiPage({ peer, browser } = {}) {
  await browser?.close();
  await peer?.close();
}

/** The assistant, with its bubble, set to `peer` as a local OpenAI-compatible provider serving `model`. */
export const localAssistant = (peer, model) => ({ enabled: true, bubble: true, provider: 'local', baseUrl: `${peer.url}/v1`, model });
