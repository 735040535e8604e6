import { useCallback, useEffect, useState } from 'react';
import { connectSameOriginWhenLoaded } from '../workspace/sync/start.js';
import { AppFrame } from './AppFrame.jsx';
import { fetchMe } from './auth.js';
import { LoginScreen } from './LoginScreen.jsx';

export const SESSION_NOT_RECOGNISED = "Connexion acceptée, mais le serveur ne reconnaît pas la session de ce navigateur (cookies bloqués ?). Réessayez.";

// The page connects to its own server once, whatever re-renders or re-mounts follow.
let syncStarted = false;

async function renewSession() {
  try {
    return (await fetchMe()).authenticated ? 'renewed' : 'signed-out';
  } catch {
    return 'unreachable';
  }
}

function startSameOriginSync() {
  if (syncStarted) return;
  syncStarted = true;
  connectSameOriginWhenLoaded({ renewSession });
}

/** Chooses between the sign-in page and the frame in a plain web page. */
export function AuthGate() {
  const [state, setState] = useState({ loading: true, authed: false, loginEnabled: false, notice: null });

  // After a sign-in the server said yes: a session it then does not know is a session problem.
  const check = useCallback(async (afterSignIn) => {
    let me;
    try {
      me = await fetchMe();
    } catch {
      me = null;
    }
    if (me?.authenticated) {
      startSameOriginSync();
      setState({ loading: false, authed: true, loginEnabled: me.loginEnabled, notice: null });
    } else if (afterSignIn) {
      setState({ loading: false, authed: false, loginEnabled: true, notice: SESSION_NOT_RECOGNISED });
    } else {
      setState({ loading: false, authed: false, loginEnabled: me?.loginEnabled ?? false, notice: null });
    }
  }, []);

  useEffect(() => {
    check(false);
  }, [check]);

  const onAuthenticated = useCallback(() => check(true), [check]);

  if (state.loading) {
    return (
      <div className="login-page">
        <div className="login-loading" aria-label="Chargement" />
      </div>
    );
  }
  if (state.authed) return <AppFrame />;
  return <LoginScreen loginEnabled={state.loginEnabled} onAuthenticated={onAuthenticated} notice={state.notice} />;
}
