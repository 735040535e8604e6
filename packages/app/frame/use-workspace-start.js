import { useEffect, useRef } from 'react';
import { getNote, listNotes } from '../workspace/notes/store.js';
import { localHistoryDamage, persistenceFailure, whenSynced } from '../workspace/persistence/persistence.js';
import { seedWorkspace } from '../workspace/notes/first-start.js';
import { alertDialog } from '../ui/dialogs.js';
import { startWithFrame } from './startup.js';

export const STORAGE_FAILURE_TITLE = 'Stockage local indisponible';
export const STORAGE_FAILURE_MESSAGE = 'Vos notes ne pourront pas être conservées après la fermeture de la page.';
export const HISTORY_DAMAGE_TITLE = 'Historique local partiellement illisible';
export const HISTORY_DAMAGE_MESSAGE =
  "Certaines modifications locales récentes n'ont pas pu être relues ; le reste de vos notes a été chargé.";

/** Runs `fn` once per frame when `promise` resolves, also under strict mode's double effects. */
function useOnceOnResolve(promise, fn) {
  const done = useRef(false);
  const latest = useRef(fn);
  latest.current = fn;
  useEffect(() => {
    let mounted = true;
    promise.then((value) => {
      if (!mounted || done.current) return;
      done.current = true;
      latest.current(value);
    });
    return () => {
      mounted = false;
    };
  }, [promise]);
}

/**
 * The frame's start with the workspace: its own start-up step (the history capture), first-start
 * seeding or stale tabs once the local copy has loaded, and one warning when the local database
 * cannot be opened or part of it could not be read.
 */
export function useWorkspaceStart({ showOnly, dropMissingNotes }) {
  const frameStarted = useRef(false);
  useEffect(() => {
    if (frameStarted.current) return;
    frameStarted.current = true;
    startWithFrame();
  }, []);

  useOnceOnResolve(whenSynced, () => {
    if (listNotes().length === 0) showOnly(seedWorkspace());
    else dropMissingNotes((id) => getNote(id) != null);
  });

  useOnceOnResolve(persistenceFailure, (error) => {
    console.error('Stockage local indisponible : les notes ne seront pas conservées.', error);
    alertDialog({ title: STORAGE_FAILURE_TITLE, message: STORAGE_FAILURE_MESSAGE });
  });

  useOnceOnResolve(localHistoryDamage, (count) => {
    console.error(`Historique local : ${count} enregistrement(s) illisible(s) ignoré(s).`);
    alertDialog({ title: HISTORY_DAMAGE_TITLE, message: HISTORY_DAMAGE_MESSAGE });
  });
}
