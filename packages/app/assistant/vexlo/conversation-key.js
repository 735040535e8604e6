/** The id of the current conversation, kept in local storage across panels and pages. */
import { readText, writeText } from '../../platform/local-store.js';
import { isConversationId } from './vexlo-client.js';

export const VEXLO_CONVERSATION_KEY = 'orvanne.vexlo.conversation';

/** The stored id, or null when none is stored or it cannot name a conversation. */
export function readConversationId() {
  const id = readText(VEXLO_CONVERSATION_KEY);
  return isConversationId(id) ? id : null;
}

/** Stores the id, or removes the key for null. */
export function writeConversationId(id) {
  writeText(VEXLO_CONVERSATION_KEY, isConversationId(id) ? id : null);
}
