// Images written as "assets/<name>" show the stored attachment.
import { resolveAttachmentSrc } from '../workspace/notes/attachments.js';

/** markdown-it plugin resolving image sources through the attachment store. */
export function attachmentImagesPlugin(md) {
  const defaultImageRule = md.renderer.rules.image;
  md.renderer.rules.image = (tokens, idx, options, env, self) => {
    const token = tokens[idx];
    const src = token.attrGet('src');
    if (src !== null) {
      // The parser percent-encodes sources; a stored name is looked up as the note writes it.
      const written = md.normalizeLinkText(src);
      const resolved = resolveAttachmentSrc(written);
      if (resolved !== written) token.attrSet('src', resolved);
    }
    return defaultImageRule(tokens, idx, options, env, self);
  };
}
