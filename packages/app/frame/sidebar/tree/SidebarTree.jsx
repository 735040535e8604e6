import { forwardRef } from 'react';
import { TreeViewportContext } from './tree-viewport.js';

/**
 * The scrolling tree area holding the sections or the results, and the marquee while drawn; the
 * windows of rows inside follow `viewport`.
 */
export const SidebarTree = forwardRef(function SidebarTree({ marquee, viewport = null, children }, ref) {
  const { rect } = marquee;
  return (
    <nav ref={ref} className="sidebar-scroll" onPointerDown={marquee.onPointerDown}>
      <TreeViewportContext.Provider value={viewport}>{children}</TreeViewportContext.Provider>
      {rect && <div className="sel-marquee" style={{ left: rect.left, top: rect.top, width: rect.width, height: rect.height }} />}
    </nav>
  );
});
