import { DialogHost } from '../ui/DialogHost.jsx';
import { ErrorBoundary } from '../ui/ErrorBoundary.jsx';
import { FrameOverlays } from './FrameOverlays.jsx';
import { LeftRail } from './LeftRail.jsx';
import { MobileTopBar } from './MobileTopBar.jsx';
import { OpenedFileViewer } from './opened-file/OpenedFileViewer.jsx';
import { Sidebar } from './sidebar/Sidebar.jsx';
import { IMPORT_ACCEPT } from './import/import-files.js';
import { useShortcuts } from './shortcuts.js';
import { useFrame } from './use-frame.js';
import { NOTES_VIEW, viewById } from './views.js';

function frameClassName(frame) {
  let className = 'app';
  if (!frame.sidebarVisible) className += ' sidebar-collapsed';
  if (frame.drawerOpen) className += ' drawer-open';
  return className;
}

/** The application frame: rail, sidebar, the current view and the overlays, all handed one frame. */
export function AppFrame() {
  const frame = useFrame();
  useShortcuts(frame);
  const view = viewById(frame.view);
  const sidebarShown = frame.isMobile ? frame.view === NOTES_VIEW : frame.sidebarVisible;
  const closingDrawer = (fn) => (...args) => {
    fn(...args);
    frame.setDrawerOpen(false);
  };

  return (
    <div className={frameClassName(frame)}>
      <ErrorBoundary name="aperçu du fichier" paneClass="error-boundary-overlay">
        <OpenedFileViewer />
      </ErrorBoundary>
      <ErrorBoundary name="barre du haut" paneClass="mobile-topbar">
        <MobileTopBar drawerOpen={frame.drawerOpen} onToggleDrawer={() => frame.setDrawerOpen((open) => !open)} />
      </ErrorBoundary>
      {frame.drawerOpen && <div className="drawer-backdrop" onClick={() => frame.setDrawerOpen(false)} />}
      <ErrorBoundary name="rail" paneClass="left-rail">
        <LeftRail
          view={frame.view}
          showBrand={!sidebarShown}
          onSelectView={closingDrawer(frame.setView)}
          onOpenSettings={closingDrawer(() => frame.openOverlay('settings'))}
          onOpenVexlo={closingDrawer(() => frame.openOverlay('vexlo'))}
        />
      </ErrorBoundary>
      {sidebarShown && (
        <ErrorBoundary name="barre latérale" paneClass="sidebar">
          <Sidebar
            activeNoteId={frame.currentNoteId}
            onOpenNote={frame.openNote}
            query={frame.query}
            onQueryChange={frame.setQuery}
            onOpenPalette={() => frame.openOverlay('palette')}
          />
        </ErrorBoundary>
      )}
      <ErrorBoundary name={`vue ${frame.view}`} paneClass="main" resetKey={frame.view}>
        <view.component {...view.props(frame)} />
      </ErrorBoundary>
      <FrameOverlays frame={frame} />
      <ErrorBoundary name="dialogues" paneClass="error-boundary-overlay">
        <DialogHost />
      </ErrorBoundary>
      <input
        ref={frame.importInputRef}
        type="file"
        accept={IMPORT_ACCEPT}
        multiple
        hidden
        onChange={(event) => {
          const files = Array.from(event.target.files ?? []);
          event.target.value = '';
          frame.importFiles(files);
        }}
      />
    </div>
  );
}
