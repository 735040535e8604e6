import { useMemo } from 'react';
import { useWorkspaceVersion } from '../workspace/changes/hooks.js';
import { ErrorBoundary } from '../ui/ErrorBoundary.jsx';
import { onDemand } from '../ui/on-demand.jsx';
import { CommandPalette } from './palette/CommandPalette.jsx';
import { buildPaletteCommands } from './palette/palette-commands.js';
import { isOverlayOpen, overlayProps } from './use-overlays.js';

const SettingsDialog = onDemand(() => import('./settings/SettingsDialog.jsx'), (m) => m.SettingsDialog);
const AssistantPanel = onDemand(() => import('../assistant/panel/AssistantPanel.jsx'), (m) => m.AssistantPanel);
const VexloPanel = onDemand(() => import('../assistant/vexlo/VexloPanel.jsx'), (m) => m.VexloPanel);

/** The palette with the frame's commands, made afresh as notes and templates change while it is open. */
function FramePalette({ frame, onClose }) {
  const version = useWorkspaceVersion();
  const commands = useMemo(() => buildPaletteCommands(frame), [frame, version]);
  return <CommandPalette commands={commands} onOpenNote={frame.openNote} onClose={onClose} />;
}

/**
 * The overlays in the order they stack: `kind` (as opened through the frame), the name its error
 * pane gives, `shown` when an open overlay also waits for something (the writing assistant for a
 * note), and what it renders.
 */
const OVERLAYS = [
  { kind: 'palette', name: 'palette', render: (frame, props, onClose) => <FramePalette frame={frame} onClose={onClose} /> },
  { kind: 'settings', name: 'réglages', render: (frame, props, onClose) => <SettingsDialog initialTab={props.tab} onClose={onClose} /> },
  {
    kind: 'assistant',
    name: "assistant d'écriture",
    shown: (frame) => frame.currentNoteExists,
    render: (frame, props, onClose) => (
      <AssistantPanel
        key={frame.currentNoteId}
        noteId={frame.currentNoteId}
        getView={frame.getEditorView}
        onClose={onClose}
        onOpenSettings={() => {
          onClose();
          frame.openSettings('ai');
        }}
      />
    ),
  },
  { kind: 'vexlo', name: 'assistant Vexlo', render: (frame, props, onClose) => <VexloPanel getView={frame.getEditorView} onClose={onClose} /> },
];

/** The open overlays of the frame, each behind its own error pane. */
export function FrameOverlays({ frame }) {
  return OVERLAYS.filter(({ kind, shown }) => isOverlayOpen(frame.overlays, kind) && (shown?.(frame) ?? true)).map(({ kind, name, render }) => {
    const onClose = () => frame.closeOverlay(kind);
    return (
      <ErrorBoundary key={kind} name={name} paneClass="error-boundary-overlay" onClose={onClose}>
        {render(frame, overlayProps(frame.overlays, kind), onClose)}
      </ErrorBoundary>
    );
  });
}
