// Parses a piece of a paragraph's text on its own, into the syntax trees of its inline content.

const WHOLE_TEXT = 'LongParagraphPiece';

/**
 * A parser of inline pieces built on `inlineParser`, a Markdown parser with the same inline
 * syntax as the editor's but without its nested-language wrappers (they act on whole documents).
 * `parse(text)` answers the paragraph node of the text, parsed as one paragraph from position 0.
 */
export function pieceParser(inlineParser) {
  let pending = '';
  const parser = inlineParser.configure({
    parseBlock: [
      {
        name: WHOLE_TEXT,
        before: 'IndentedCode',
        parse(cx) {
          while (cx.nextLine());
          cx.addElement(cx.elt('Paragraph', 0, pending.length, cx.parser.parseInline(pending, 0)));
          return true;
        },
      },
    ],
  });
  return {
    nodeSet: parser.nodeSet,
    parse(text) {
      pending = text;
      try {
        return parser.parse(text).topNode.firstChild;
      } finally {
        pending = '';
      }
    },
  };
}
