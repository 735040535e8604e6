import { forwardRef } from 'react';

/** The scrolling tree area holding the sections or the results, and the marquee while drawn. */
export const SidebarTree = forwardRef(function SidebarTree({ marquee, children }, ref) {
  const { rect } = marquee;
  return (
    <nav ref={ref} className="sidebar-scroll" onPointerDown={marquee.onPointerDown}>
      {children}
      {rect && <div className="sel-marquee" style={{ left: rect.left, top: rect.top, width: rect.width, height: rect.height }} />}
    </nav>
  );
});
