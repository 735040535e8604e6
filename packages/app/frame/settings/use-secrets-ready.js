// Whether the secrets have been read into memory: until then a secret field shows nothing that is
// true, so it stays disabled, and saving it empty would delete the stored secret.
import { useEffect, useState } from 'react';
import { startSecrets } from '../../workspace/sync/server-sync.js';

let ready = false;

/** False until the start-up read of the secrets has ended, then true for the page's life. */
export function useSecretsReady() {
  const [isReady, setReady] = useState(ready);
  useEffect(() => {
    if (isReady) return undefined;
    let live = true;
    startSecrets().then(() => {
      ready = true;
      if (live) setReady(true);
    });
    return () => {
      live = false;
    };
  }, [isReady]);
  return isReady;
}
