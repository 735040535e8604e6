/** A view's level-1 heading for assistive technology, where the view shows none of its own. */
export function ViewHeading({ children }) {
  return <h1 className="visually-hidden">{children}</h1>;
}
