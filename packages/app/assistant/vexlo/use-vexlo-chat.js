/**
 * The chat panel's state: the service's status, the current conversation read at once and then
 * every `VEXLO_POLL_MS` while the service works on it, sending, and the conversation's actions.
 */
import { useEffect, useState } from 'react';
import { useSyncStatus } from '../../workspace/sync/status.js';
import { readConversationId, writeConversationId } from './conversation-key.js';
import { isVexloReachable, vexloApi } from './vexlo-client.js';

export const VEXLO_POLL_MS = 1500;
export const VEXLO_INSERTED_TEXT = 'Réponse insérée dans la note.';

const messageOf = (err) => (typeof err?.message === 'string' && err.message !== '' ? err.message : String(err));
const isMissing = (err) => err?.status === 404;

/** Reachability, re-read whenever the sync status changes (a login gives or drops the session). */
function useVexloReachable() {
  useSyncStatus();
  return isVexloReachable();
}

/** The panel's state and actions; `getView` gives the live editor of the open note or null. */
export function useVexloChat(getView) {
  const reachable = useVexloReachable();
  const [conversationId, setConversationId] = useState(readConversationId);
  const [messages, setMessages] = useState([]);
  const [progress, setProgress] = useState(null);
  const [draft, setDraft] = useState('');
  const [sending, setSending] = useState(false);
  const [error, setError] = useState(null);
  const [info, setInfo] = useState(null);
  const [notesOffered, setNotesOffered] = useState(false);

  const forget = () => {
    writeConversationId(null);
    setConversationId(null);
    setProgress(null);
  };

  useEffect(() => {
    if (!reachable) return undefined;
    let stale = false;
    vexloApi.status().then(
      (status) => !stale && setNotesOffered(status.notes),
      (err) => !stale && setError(messageOf(err)),
    );
    return () => {
      stale = true;
    };
  }, [reachable]);

  // One read pending or scheduled at a time: a new trigger cancels the timer and makes a late answer stale.
  useEffect(() => {
    if (!conversationId || !reachable) return undefined;
    let stale = false;
    let timer = null;
    const read = async () => {
      try {
        const conversation = await vexloApi.get(conversationId);
        if (stale) return;
        setMessages(conversation.messages);
        setProgress(conversation.progress);
        if (conversation.progress) timer = setTimeout(read, VEXLO_POLL_MS);
      } catch (err) {
        if (stale) return;
        if (isMissing(err)) {
          forget();
          return;
        }
        // The reads stop: a progress left behind would keep the field locked on "Vexlo répond…".
        setProgress(null);
        setError(messageOf(err));
      }
    };
    read();
    return () => {
      stale = true;
      clearTimeout(timer);
    };
  }, [conversationId, reachable, sending]);

  const send = async () => {
    const text = draft.trim();
    if (!text || sending || progress) return;
    setSending(true);
    setError(null);
    setInfo(null);
    try {
      if (conversationId) {
        await vexloApi.post(conversationId, text);
      } else {
        const { conversationId: started } = await vexloApi.start(text);
        writeConversationId(started);
        setConversationId(started);
      }
      setDraft('');
    } catch (err) {
      // A conversation deleted on the server is forgotten; the question stays, to start a new one.
      if (conversationId && isMissing(err)) forget();
      setError(messageOf(err));
    } finally {
      setSending(false);
    }
  };

  const newConversation = () => {
    forget();
    setMessages([]);
    setInfo(null);
  };

  const insertAnswer = (content) => {
    const view = getView?.() ?? null;
    if (!view) return;
    const at = view.state.selection.main.head;
    view.dispatch({ changes: { from: at, insert: `\n${content}\n` } });
    setInfo(VEXLO_INSERTED_TEXT);
  };

  const saveToNotes = async () => {
    if (!conversationId) return;
    try {
      const { folder } = await vexloApi.saveToNotes(conversationId);
      setInfo(`Conversation enregistrée dans « ${folder} ».`);
    } catch (err) {
      setError(messageOf(err));
    }
  };

  return {
    reachable,
    conversationId,
    messages,
    progress,
    draft,
    setDraft,
    sending,
    error,
    info,
    notesOffered,
    send,
    newConversation,
    insertAnswer,
    saveToNotes,
  };
}
