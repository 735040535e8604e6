import { useEffect, useRef, useState } from 'react';
import { AppIcon, Logo } from '../../ui/Logo.jsx';
import { login } from './auth.js';

export const SIGN_IN_UNREACHABLE = 'Échec de connexion';

function SignInForm({ onAuthenticated }) {
  const [username, setUsername] = useState('');
  const [password, setPassword] = useState('');
  const [error, setError] = useState(null);
  const [busy, setBusy] = useState(false);
  // The state updates only on the next render; a second submission in between must see the first.
  const sending = useRef(false);
  const nameBox = useRef(null);

  useEffect(() => nameBox.current?.focus(), []);

  async function submit(event) {
    event.preventDefault();
    if (sending.current || username === '' || password === '') return;
    sending.current = true;
    setBusy(true);
    setError(null);
    let result;
    try {
      result = await login(username, password);
    } catch {
      result = { ok: false, error: SIGN_IN_UNREACHABLE };
    }
    sending.current = false;
    setBusy(false);
    if (result.ok) onAuthenticated();
    else setError(result.error);
  }

  return (
    <form className="login-form" onSubmit={submit}>
      <label>
        <span>Nom d'utilisateur</span>
        <input ref={nameBox} type="text" autoComplete="username" spellCheck={false} value={username} onChange={(e) => setUsername(e.target.value)} />
      </label>
      <label>
        <span>Mot de passe</span>
        <input type="password" autoComplete="current-password" value={password} onChange={(e) => setPassword(e.target.value)} />
      </label>
      {error && (
        <div className="login-error" role="alert">
          {error}
        </div>
      )}
      <button type="submit" className="primary-btn login-btn" disabled={busy || username === '' || password === ''}>
        {busy ? 'Connexion…' : 'Se connecter'}
      </button>
    </form>
  );
}

/** The sign-in page: the form, or the locked notice when the server refuses sign-ins. */
export function LoginScreen({ loginEnabled, onAuthenticated, notice = null }) {
  return (
    <div className="login-page">
      <div className="login-card">
        <div className="login-brand">
          <AppIcon app="notes" size={76} />
          <div className="login-title">
            <Logo variant="wordmark" size="sm" app="notes" />
          </div>
        </div>
        {loginEnabled ? (
          <>
            {notice && (
              <div className="login-error" role="alert">
                {notice}
              </div>
            )}
            <SignInForm onAuthenticated={onAuthenticated} />
          </>
        ) : (
          <div className="login-locked">
            <strong>Accès verrouillé</strong>
            <p>Les connexions sont désactivées pour le moment. Revenez plus tard.</p>
          </div>
        )}
        <div className="login-foot">Suite Orvanne Homelab · vos notes, chiffrées chez vous.</div>
      </div>
    </div>
  );
}
