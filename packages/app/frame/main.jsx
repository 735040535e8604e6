import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { startPage } from './startup.js';
import { AppRoot } from './AppRoot.jsx';
import '../styles/index.css';

startPage();
createRoot(document.getElementById('root')).render(
  <StrictMode>
    <AppRoot />
  </StrictMode>,
);
