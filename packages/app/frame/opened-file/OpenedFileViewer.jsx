// Read-only preview of a Markdown file opened from the desktop program's command line.
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { isDesktopShell } from '../../platform/desktop-shell.js';
import { CloseIcon } from '../../ui/icons.jsx';
import { frontMatterLength } from '../../workspace/notes/frontmatter.js';
import { renderMarkdown } from '../../markdown/renderer.js';
import { listenForOpenedFiles, takeOpenedFile } from './opened-file.js';
import { showProgressively } from './progressive-body.js';

function useOpenedFile() {
  const [file, setFile] = useState(null);
  useEffect(() => {
    if (!isDesktopShell) return undefined;
    let mounted = true;
    let unlisten = null;
    let heard = false;
    // Listening first, then taking: a later launch's file comes by the event once the page listens,
    // and waits for the take until then. A file heard wins over the one taken, which is older.
    const take = () =>
      takeOpenedFile().then((taken) => {
        if (mounted && taken && !heard) setFile(taken);
      });
    listenForOpenedFiles((next) => {
      heard = true;
      if (mounted) setFile(next);
    })
      .then((stop) => {
        if (mounted) unlisten = stop;
        else stop().catch(() => {});
      })
      .catch(() => {})
      .then(take);
    return () => {
      mounted = false;
      unlisten?.().catch(() => {});
    };
  }, []);
  return [file, () => setFile(null)];
}

/** The preview of an opened file over the frame; nothing outside the desktop program or without a file. */
export function OpenedFileViewer() {
  const [file, close] = useOpenedFile();
  const html = useMemo(() => (file ? renderMarkdown(file.content.slice(frontMatterLength(file.content))) : ''), [file]);
  const bodyRef = useRef(null);
  // Filled before the first paint, a long file a slice at a time.
  useLayoutEffect(() => (bodyRef.current ? showProgressively(bodyRef.current, html) : undefined), [html, file]);

  useEffect(() => {
    if (!file) return undefined;
    const onKey = (event) => {
      if (event.key === 'Escape') close();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [file]);

  if (!file) return null;
  return (
    <div className="opened-file-viewer" role="dialog" aria-label={`Aperçu de ${file.name}`}>
      <header className="opened-file-head">
        <div className="opened-file-title">
          <strong>{file.name}</strong>
          <span className="opened-file-badge">lecture seule · non enregistré</span>
        </div>
        <span className="opened-file-path" title={file.path}>
          {file.path}
        </span>
        <button type="button" className="icon-btn" aria-label="Fermer l'aperçu" title="Fermer (Échap)" onClick={close}>
          <CloseIcon />
        </button>
      </header>
      <div className="opened-file-body markdown-body" ref={bodyRef} />
    </div>
  );
}
