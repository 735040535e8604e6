// Every rendered link opens in a new browsing context without an opener.

/** markdown-it plugin adding target and rel to every link. */
export function linkTargetPlugin(md) {
  const defaultLinkOpenRule =
    md.renderer.rules.link_open ?? ((tokens, idx, options, _env, self) => self.renderToken(tokens, idx, options));
  md.renderer.rules.link_open = (tokens, idx, options, env, self) => {
    tokens[idx].attrSet('target', '_blank');
    tokens[idx].attrSet('rel', 'noopener noreferrer');
    return defaultLinkOpenRule(tokens, idx, options, env, self);
  };
}
