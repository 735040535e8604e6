import '../workspace/identity.js';
import '../workspace/persistence.js';
import '../workspace/sync.js';
import '../editor/markdown/renderer.js';
import '../workspace/mirror.js';
import './prefs.js';
import '../assistant/ai-settings.js';
import '../editor/table-copy.js';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { startMirror } from '../workspace/mirror.js';
import { installCodeCopy } from '../editor/markdown/code-copy.js';
import { applyStoredPaneWidths } from '../ui/panes.js';
import { AppRoot } from './AppRoot.jsx';
import '../styles/index.css';

startMirror();
installCodeCopy();
applyStoredPaneWidths();
createRoot(document.getElementById('root')).render(
  <StrictMode>
    <AppRoot />
  </StrictMode>,
);
