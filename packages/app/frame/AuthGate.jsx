import { useCallback, useEffect, useState, useSyncExternalStore } from 'react';
import { connectSameOrigin, CONNECTION_TEXT } from '../workspace/sync/connection.js';
import { connectSameOriginWhenLoaded } from '../workspace/sync/start.js';
import { setSyncError } from '../workspace/sync/status.js';
import { AppFrame } from './AppFrame.jsx';
import { fetchMe } from './auth.js';
import { LoginScreen } from './LoginScreen.jsx';

export const SESSION_NOT_RECOGNISED = "Connexion acceptée, mais le serveur ne reconnaît pas la session de ce navigateur (cookies bloqués ?). Réessayez.";

// The page connects to its own server once, whatever re-renders or re-mounts follow; again only
// after the server ended its session and the user signed in anew.
let syncStarted = false;
// Set when the server says the page is no longer signed in: { loginEnabled }, or null.
let expired = null;
const expiryListeners = new Set();

function setExpired(next) {
  expired = next;
  for (const listener of [...expiryListeners]) listener();
}

function subscribeExpiry(listener) {
  expiryListeners.add(listener);
  return () => expiryListeners.delete(listener);
}

async function renewSession() {
  try {
    return (await fetchMe()).authenticated ? 'renewed' : 'signed-out';
  } catch {
    return 'unreachable';
  }
}

async function sessionEnded() {
  let loginEnabled = false;
  try {
    ({ loginEnabled } = await fetchMe());
  } catch {
    // a server that cannot be reached now shows the locked page
  }
  setExpired({ loginEnabled });
}

function startSameOriginSync() {
  if (syncStarted) return;
  syncStarted = true;
  connectSameOriginWhenLoaded({ renewSession, onSignedOut: sessionEnded });
}

/** After a new sign-in over the running workspace: the sync starts again from the local copy. */
function resumeSameOriginSync() {
  setExpired(null);
  setSyncError(null);
  connectSameOrigin({ renewSession, onSignedOut: sessionEnded });
}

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
  const expiry = useSyncExternalStore(subscribeExpiry, () => expired);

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
