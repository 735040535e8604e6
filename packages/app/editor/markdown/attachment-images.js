// Images written as "assets/<name>" show the stored attachment.
import { resolveAttachmentSrc } from '../../workspace/attachments.js';

/** markdown-it plugin resolving image sources through the attachment store. */
export function attachmentImagesPlugin(md) {
  const defaultImageRule = md.renderer.rules.image;
  md.renderer.rules.image = (tokens, idx, options, env, self) => {
    const token = tokens[idx];
    const src = token.attrGet('src');
    if (src !== null) token.attrSet('src', resolveAttachmentSrc(src));
    return defaultImageRule(tokens, idx, options, env, self);
  };
}
