// For unit tests: the workspace persistence with its stored state already loaded.
export const whenSynced = Promise.resolve();
export const persistenceFailure = new Promise(() => {});
export const localHistoryDamage = new Promise(() => {});
export const onceSynced = () => () => {};
export const workspacePersistence = null;
export const startPersistence = () => null;
