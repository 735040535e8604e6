import { useCallback, useEffect, useState } from 'react';
import { CONNECTION_TEXT } from '../../workspace/sync/connection.js';
import { AppFrame } from '../AppFrame.jsx';
import { fetchMe } from './auth.js';
import { LoginScreen } from './LoginScreen.jsx';
import { resumeSameOriginSync, startSameOriginSync, useSessionExpiry } from './same-origin-sync.js';

export const SESSION_NOT_RECOGNISED = "Connexion acceptée, mais le serveur ne reconnaît pas la session de ce navigateur (cookies bloqués ?). Réessayez.";

/** The sign-in over the running workspace once the server has ended the page's session. */
function ExpiredSession({ loginEnabled }) {
  const [notice, setNotice] = useState(CONNECTION_TEXT.sessionEnded);
  const onAuthenticated = useCallback(async () => {
    let me;
    try {
      me = await fetchMe();
    } catch {
      me = null;
    }
    if (me?.authenticated) resumeSameOriginSync();
    else setNotice(SESSION_NOT_RECOGNISED);
  }, []);
  return (
    <div className="login-overlay">
      <LoginScreen loginEnabled={loginEnabled} onAuthenticated={onAuthenticated} notice={notice} />
    </div>
  );
}

/** Chooses between the sign-in page and the frame in a plain web page. */
export function AuthGate() {
  const [state, setState] = useState({ loading: true, authed: false, loginEnabled: false, notice: null });
  const expiry = useSessionExpiry();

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
  if (state.authed) {
    return (
      <>
        <AppFrame />
        {expiry && <ExpiredSession loginEnabled={expiry.loginEnabled} />}
      </>
    );
  }
  return <LoginScreen loginEnabled={state.loginEnabled} onAuthenticated={onAuthenticated} notice={state.notice} />;
}
