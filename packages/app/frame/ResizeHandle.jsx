// Kept while the sidebar's search modules move to the shared layers.
export * from '../ui/ResizeHandle.jsx';
