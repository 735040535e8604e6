// Reading how the page is drawn: resolved tokens and computed styles.

/** The colour a token resolves to, as the browser computes a colour. */
export function tokenColour(page, token) {
  return page.evaluate((name) => {
    const probe = document.createElement('span');
    probe.style.color = `var(${name})`;
    document.body.append(probe);
    const colour = getComputedStyle(probe).color;
    probe.remove();
    return colour;
  }, token);
}

/** Some computed properties of a locator's element, as { property: value }. */
export function computedStyle(locator, ...props) {
  return locator.evaluate((el, names) => Object.fromEntries(names.map((name) => [name, getComputedStyle(el)[name]])), props);
}
